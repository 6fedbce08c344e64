// Showing, hiding, minimizing, maximizing, moving and stacking windows.
#include <algorithm>

#include "a11y/a11y.h"
#include "gdi/surface.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
// WM_WINDOWPOSCHANGING or WM_WINDOWPOSCHANGED for a change of visibility or stacking only.
bool TellPosition(Window* w, UINT message, HWND after, UINT flags) {
    HWND h = w->hwnd;
    // The present rectangle is given for information only: the flags rule out a move or resize,
    // and what a handler writes into this structure is not read back.
    WINDOWPOS pos{h,
                  after,
                  w->rect.left,
                  w->rect.top,
                  int16_t(w->rect.right - w->rect.left),
                  int16_t(w->rect.bottom - w->rect.top),
                  UINT(flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)};
    SendTo(w, message, 0, LPARAM(&pos));
    // False tells the caller that its pointer is dead and it has to stop.
    return Find(h) == w;
}

// Sends WM_SHOWWINDOW and WM_WINDOWPOSCHANGING while the window is still hidden,
// WM_WINDOWPOSCHANGED once the bit is set, and then invalidates it. A visible window gets no
// messages at all. Activation is left to the callers, as some show commands must not activate.
void ShowInternal(Window* w) {
    if (w->style & WS_VISIBLE) return;
    HWND h = w->hwnd;
    SendTo(w, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(h)) || !TellPosition(w, WM_WINDOWPOSCHANGING, 0, SWP_SHOWWINDOW | SWP_NOZORDER)) return;
    w->style |= WS_VISIBLE;
    if (!TellPosition(w, WM_WINDOWPOSCHANGED, 0, SWP_SHOWWINDOW | SWP_NOZORDER)) return;
    InvalidateWholeWindow(w, true);
    NoteTitle(w);
    a11y::Shown(h, true);
}

void HideInternal(Window* w) {
    if (!(w->style & WS_VISIBLE)) return;
    HWND h = w->hwnd;
    SendTo(w, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = Find(h)) || !TellPosition(w, WM_WINDOWPOSCHANGING, 0, SWP_HIDEWINDOW | SWP_NOZORDER)) return;
    // Taken after the last message that precedes hiding, since a handler may have moved the
    // window, and before the bit is cleared. A window that is not showing uncovers nothing.
    RectList area = IsShowing(w) ? AreaOnScreen(w) : RectList();
    w->style &= ~WS_VISIBLE;
    InvalidateScreen(area);
    a11y::Shown(h, false);
    if (!TellPosition(w, WM_WINDOWPOSCHANGED, 0, SWP_HIDEWINDOW | SWP_NOZORDER)) return;
    LeaveWindow(w);
}

// Gives the icon's cell in a row along the parent's bottom edge, counted from the left. With cells
// of 75 by 72 and a height of 480, slot 2 covers x 150 to 225 and y 408 to 480.
RECT IconRect(Window* w) {
    int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
    Window* p = Find(w->parent);
    int bottom = p ? p->client.bottom - p->client.top : gdi::Screen().height;
    int x = w->icon_slot * sx;
    return MakeRect(x, bottom - sy, x + sx, bottom);
}

// Owned popups go away while their owner is an icon, and come back with it.
void ShowOwnedPopups(Window* owner, bool show) {
    if (!IsTopLevel(owner)) return;
    for (HWND t : TopLevelWindows()) {
        Window* o = Find(t);
        if (!o || o->owner != owner->hwnd) continue;
        if (!show && (o->style & WS_VISIBLE)) {
            // Marks just the popups hidden here, so one the program had hidden itself stays hidden
            // when the owner comes back.
            o->hidden_with_owner = true;
            HideInternal(o);
        } else if (show && o->hidden_with_owner) {
            o->hidden_with_owner = false;
            ShowInternal(o);
        }
    }
}

void Minimize(Window* w) {
    if (w->style & WS_MINIMIZE) return;
    ShowOwnedPopups(w, false);
    if (!(w = Find(w->hwnd))) return;
    // Remembers which state the icon opens to. The normal rectangle is saved only from a window
    // that was not maximized; otherwise it would be overwritten with the maximized one and the way
    // back to normal size lost.
    w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
    if (!w->restore_maximized) w->normal = w->rect;
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    ArrangeIcon(w);
    HWND focus = GetFocus();
    if (focus && (focus == w->hwnd || IsChild(w->hwnd, focus))) SetFocus(0);
    PlaceWindow(w, IconRect(w), SIZE_MINIMIZED, true);
    if ((w = Find(w->hwnd))) InvalidateWholeWindow(w, true);
}

void Maximize(Window* w) {
    if (w->style & WS_MAXIMIZE) return;
    bool was_minimized = (w->style & WS_MINIMIZE) != 0;
    // The rectangle of an icon is its cell, so the one saved by Minimize is kept: a window of 200
    // by 100 that is minimized, maximized and then restored is 200 by 100 again.
    if (!was_minimized) w->normal = w->rect;
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    w->icon_slot = -1;
    PlaceWindow(w, MaximizedRect(w), SIZE_MAXIMIZED, true);
    if (!(w = Find(w->hwnd))) return;
    InvalidateWholeWindow(w, true);
    if (was_minimized) ShowOwnedPopups(w, true);
}

// Returns false when the window refused to open from its icon.
bool Restore(Window* w) {
    HWND h = w->hwnd;
    if (w->style & WS_MINIMIZE) {
        // A zero answer keeps the window an icon, and ShowWindow then neither shows nor activates
        // it.
        if (!SendTo(w, WM_QUERYOPEN, 0, 0)) return false;
        if (!(w = Find(h))) return false;
        w->icon_slot = -1;
        // An icon that was maximized before goes back to maximized; it takes a second restore to
        // reach the normal rectangle.
        if (w->restore_maximized) {
            w->style &= ~WS_MINIMIZE;
            w->style |= WS_MAXIMIZE;
            PlaceWindow(w, MaximizedRect(w), SIZE_MAXIMIZED, true);
        } else {
            w->style &= ~WS_MINIMIZE;
            PlaceWindow(w, w->normal, SIZE_RESTORED, true);
        }
    } else if (w->style & WS_MAXIMIZE) {
        w->style &= ~WS_MAXIMIZE;
        PlaceWindow(w, w->normal, SIZE_RESTORED, true);
    } else {
        // Nothing to restore still counts as success, so that ShowWindow goes on to show a hidden
        // window.
        return true;
    }
    if (!(w = Find(h))) return false;
    InvalidateWholeWindow(w, true);
    ShowOwnedPopups(w, true);
    return true;
}

// Accepts null, so callers can pass the result of Find directly. Children and disabled windows are
// passed over.
void ActivateIfTopLevel(Window* w) {
    if (w && IsTopLevel(w) && !(w->style & WS_DISABLED)) ActivateWindow(w->hwnd, WA_ACTIVE);
}

// An icon holds no focus, and a window that was already active when it left its icon gets no new
// activation to take it; so the active window opened from its icon takes the focus itself.
void FocusIfOpenedFromIcon(HWND hwnd, bool was_minimized) {
    Window* w = Find(hwnd);
    if (!was_minimized || !w || (w->style & WS_MINIMIZE) || GetActiveWindow() != hwnd) return;
    HWND focus = GetFocus();
    // Focus already inside the window stays with the control that has it.
    if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
}

// Puts a window at the top of its siblings, its owned windows above it.
void Raise(Window* w, bool topmost_band) {
    Window* p = Find(w->parent);
    if (!p) return;
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
    auto pos = list.begin();
    // Topmost windows and children go to the very front, other top-level windows behind the
    // leading topmost ones.
    if (!topmost_band && IsTopLevel(w)) {
        while (pos != list.end()) {
            Window* o = Find(*pos);
            if (!o || !(o->exstyle & WS_EX_TOPMOST)) break;
            ++pos;
        }
    }
    list.insert(pos, w->hwnd);
    if (IsTopLevel(w)) {
        // Each owned window is raised after its owner and so lands above it: raising W in A, P, W,
        // where W owns P, gives W, A, P and then P, W, A. The walk uses a copy because each call
        // reorders the list.
        for (HWND t : std::vector<HWND>(list)) {
            Window* o = Find(t);
            if (o && o->owner == w->hwnd && o != w) Raise(o, (o->exstyle & WS_EX_TOPMOST) != 0);
        }
    }
}

void Restack(Window* w, HWND after) {
    if (!TellPosition(w, WM_WINDOWPOSCHANGING, after, 0)) return;
    // Children included: raising a window uncovers its controls too.
    RectList before = ShownRegion(w);
    Window* p = Find(w->parent);
    if (!p) return;
    auto& list = p->children;
    if (after == HWND_TOP) {
        Raise(w, (w->exstyle & WS_EX_TOPMOST) != 0);
    } else if (after == HWND_BOTTOM) {
        list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
        list.push_back(w->hwnd);
    } else if (Find(after) && Find(after)->parent == w->parent && after != w->hwnd) {
        list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
        // Searched after the erase, which invalidates earlier iterators. A handle that is no
        // sibling never gets here and leaves the order as it was.
        auto it = std::find(list.begin(), list.end(), after);
        list.insert(it == list.end() ? it : it + 1, w->hwnd);
    }
    if (IsShowing(w)) {
        // Comparing the regions before and after limits repainting to what changed. If a sibling
        // now covers the left 40 of 100 columns, the uncovered part is those 40 and the exposed
        // part is empty.
        RectList now = ShownRegion(w);
        RectList uncovered = before;
        uncovered.Subtract(now);
        InvalidateScreen(uncovered);  // windows below see what the lowered window showed
        RectList exposed = now;
        exposed.Subtract(before);
        InvalidateScreen(exposed);  // the raised window sees what covered it
    }
    TellPosition(w, WM_WINDOWPOSCHANGED, after, 0);
}
}  // namespace

void RaiseWindow(Window* w) { Restack(w, HWND_TOP); }

}  // namespace user

using namespace user;

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return FALSE;
    // The result is the visibility before the call, not whether the command worked.
    BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    // Taken now, because Maximize and Restore clear the bit before FocusIfOpenedFromIcon needs it.
    bool was_minimized = (w->style & WS_MINIMIZE) != 0;
    switch (cmd) {
    case SW_HIDE: HideInternal(w); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Minimized before it is shown, so a hidden window appears as an icon straight away.
        Minimize(w);
        if (!(w = Find(hwnd))) break;
        ShowInternal(w);
        if (!(w = Find(hwnd))) break;
        // The three commands differ only here: SW_SHOWMINIMIZED activates the icon, SW_MINIMIZE
        // makes an active window give way, and SW_SHOWMINNOACTIVE leaves activation alone.
        if (cmd == SW_SHOWMINIMIZED) {
            ActivateIfTopLevel(w);
        } else if (cmd == SW_MINIMIZE && GetActiveWindow() == hwnd) {
            LeaveWindow(w);
        }
        break;
    case SW_SHOWMAXIMIZED:
        Maximize(w);
        if (!(w = Find(hwnd))) break;
        ShowInternal(w);
        ActivateIfTopLevel(Find(hwnd));
        FocusIfOpenedFromIcon(hwnd, was_minimized);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        if (!Restore(w) || !(w = Find(hwnd))) break;
        ShowInternal(w);
        if (cmd != SW_SHOWNOACTIVATE) ActivateIfTopLevel(Find(hwnd));
        FocusIfOpenedFromIcon(hwnd, was_minimized);
        break;
    case SW_SHOW:
    case SW_SHOWNA:
        // The minimized or maximized state is left as it is, so an icon stays an icon.
        ShowInternal(w);
        if (cmd == SW_SHOW) ActivateIfTopLevel(Find(hwnd));
        break;
    default: return was_visible;
    }
    return was_visible;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return;
    int type = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    PlaceWindow(w, PlacementRect(x, y, width, height), type, repaint != 0);
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        // Both special values become a change of the style bit plus a plain raise; Raise then
        // picks the band by that bit, so the bit has to be set first.
        if (after == HWND_TOPMOST) {
            w->exstyle |= WS_EX_TOPMOST;
            after = HWND_TOP;
        } else if (after == HWND_NOTOPMOST) {
            w->exstyle &= ~WS_EX_TOPMOST;
            after = HWND_TOP;
        }
        Restack(w, after);
    }
    // Entered when a move or a resize is wanted; the half that is not wanted is filled in from the
    // present rectangle. Negative sizes count as 0.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        RECT r = w->rect;
        int nx = (flags & SWP_NOMOVE) ? r.left : x;
        int ny = (flags & SWP_NOMOVE) ? r.top : y;
        int nw = (flags & SWP_NOSIZE) ? r.right - r.left : std::max(cx, 0);
        int nh = (flags & SWP_NOSIZE) ? r.bottom - r.top : std::max(cy, 0);
        int type = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                   : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                              : SIZE_RESTORED;
        PlaceWindow(w, PlacementRect(nx, ny, nw, nh), type, !(flags & SWP_NOREDRAW));
        if (!(w = Find(hwnd))) return TRUE;
    }
    if (flags & SWP_FRAMECHANGED) {
        int type = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                   : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                              : SIZE_RESTORED;
        // The rectangle stays the same; placing the window again lets its frame and client area be
        // worked out anew.
        PlaceWindow(w, w->rect, type, false);
        if (!(w = Find(hwnd))) return TRUE;
        InvalidateWholeWindow(w, true);
    }
    if (flags & SWP_SHOWWINDOW) ShowInternal(w);
    if ((w = Find(hwnd)) && (flags & SWP_HIDEWINDOW)) HideInternal(w);
    // Activation comes only with a change of stacking, so SWP_NOZORDER prevents it just as
    // SWP_NOACTIVATE does.
    if ((w = Find(hwnd)) && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (w->style & WS_VISIBLE) &&
        !(flags & SWP_NOZORDER)) {
        ActivateIfTopLevel(w);
    }
    return TRUE;
}

// SWP_NOACTIVATE is left out, so a visible, enabled top-level window is activated as well as
// raised.
void BringWindowToTop(HWND hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w != Desktop() && IsShowing(w) ? TRUE : FALSE;
}
