// Painting: update regions, WM_PAINT's order, device contexts bound to a window's visible area,
// scrolling, and showing the screen through the driver.
#include <algorithm>
#include <map>
#include <set>

#include "a11y/a11y.h"
#include "gdi/surface.h"
#include "user/look/look.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

namespace {
// DCs from BeginPaint are not listed here: EndPaint deletes those, and ReleaseDC refuses a DC that
// is not in this set.
std::set<HDC> window_dcs;        // DCs handed out by GetDC and GetWindowDC
std::map<HDC, HWND> client_dcs;  // DCs of windows' client areas (BeginPaint, GetDC) and their windows
constexpr size_t kMaxUpdatePieces = 32;
HWND locked = 0;  // LockWindowUpdate: this window and its children draw nowhere
bool first_frame_shown = false;

bool IsLocked(const Window* w) { return locked && (w->hwnd == locked || IsChild(locked, w->hwnd)); }

// What a DC of the window may draw on: nothing while its updates are locked.
RectList DrawableRegion(const Window* w, bool whole) { return IsLocked(w) ? RectList() : VisibleRegion(w, whole); }

// origin is the screen point that becomes 0,0 in the DC; clip stays in screen coordinates.
HDC NewDC(POINT origin, const RectList& clip) {
    HDC hdc = gdi::CreateSurfaceDC(&gdi::Screen(), origin, clip.Rects());
    if (hdc) window_dcs.insert(hdc);
    return hdc;
}

RECT ClientArea(const Window* w) {
    return MakeRect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
}

// Such a window gets no WM_PAINT from the queue: AddUpdate turns its invalidations into a frame
// paint, and PrepareNextPaint drops its update region.
bool PaintsAsIcon(const Window* w) { return (w->style & WS_MINIMIZE) && HasClassIcon(w); }

// client_area is in client coordinates. The erase flag is only ever set here, so a later
// invalidation without erasing does not cancel an earlier one that asked for it.
void AddUpdate(Window* w, const RectList& client_area, bool erase) {
    if (client_area.Empty()) return;
    if (PaintsAsIcon(w)) {
        w->ncpaint = true;
        return;
    }
    w->update.Add(client_area);
    // Many small invalidations would split the region into ever more pieces: past a few dozen, the
    // bounding box serves (painting a little more of one's own client area is harmless).
    if (w->update.Rects().size() > kMaxUpdatePieces) {
        RECT box = w->update.Bounds();
        w->update.Clear();
        w->update.Add(box);
    }
    if (erase) w->erase = true;
}

// area is in screen coordinates and goes down the tree unchanged; each window takes the visible
// part that falls on it. A window that is not showing ends the walk for its children too.
void InvalidateInTree(Window* w, const RectList& area) {
    if (!IsShowing(w)) return;
    RectList client = VisibleRegion(w, false);
    client.Intersect(area);
    if (!client.Empty() && w->parent) {
        POINT o = ClientOriginOnScreen(w);
        client.Offset(-o.x, -o.y);
        AddUpdate(w, client, true);
    } else if (!client.Empty()) {
        w->update.Add(client);  // the desktop: screen coordinates are its client coordinates
    }
    if (w->parent) {
        RectList frame = VisibleRegion(w, true);
        frame.Subtract(ClientRectOnScreen(w));
        frame.Intersect(area);
        // The frame has no update region of its own, only this flag, so touching a visible piece
        // of it repaints the whole frame.
        if (!frame.Empty()) w->ncpaint = true;
    }
    for (HWND c : std::vector<HWND>(w->children)) {
        if (Window* child = Find(c)) InvalidateInTree(child, area);
    }
}

// A parent comes before its children, and children are taken from the end of the list. The desktop
// has no parent and is never returned; PaintDesktopIfNeeded paints it.
HWND FirstToPaint(Window* w) {
    if (!IsShowing(w)) return 0;
    if (w->parent && (w->ncpaint || !w->update.Empty())) return w->hwnd;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Find(*it);
        if (!c) continue;
        if (HWND h = FirstToPaint(c)) return h;
    }
    return 0;
}

void SendPaintNow(Window* w) {
    HWND h = w->hwnd;
    if (!PrepareNextPaint(w)) return;
    // PrepareNextPaint may have sent WM_NCPAINT, whose handler can destroy the window, hence the
    // new lookup.
    if ((w = Find(h))) SendTo(w, WM_PAINT, 0, 0);
}
}  // namespace

bool HasClassIcon(const Window* w) { return w->cls && w->cls->icon; }

void ForgetPaintState() {
    for (HDC hdc : window_dcs) DeleteDC(hdc);  // DCs a program never gave back
    client_dcs.clear();
    window_dcs.clear();
    locked = 0;
    first_frame_shown = false;
}

bool FirstFrameShown() { return first_frame_shown; }

void InvalidateScreen(const RectList& area) {
    if (area.Empty()) return;
    if (Window* d = Desktop()) InvalidateInTree(d, area);
}

// Accepts null, so the result of Find can be passed straight in. For the desktop the whole screen
// is invalidated, windows included, whatever children says.
void InvalidateWholeWindow(Window* w, bool children) {
    if (!w) return;
    if (!w->parent) {
        InvalidateScreen(RectList(w->rect));
        return;
    }
    w->ncpaint = true;
    AddUpdate(w, RectList(ClientArea(w)), true);
    if (!children) return;
    for (HWND c : w->children) InvalidateWholeWindow(Find(c), true);
}

HWND NextWindowToPaint() {
    Window* d = Desktop();
    return d ? FirstToPaint(d) : 0;
}

// Sends a pending WM_NCPAINT itself and returns whether a WM_PAINT is still due. Retrieve relies
// on false meaning "look again", either because only the frame needed painting or because the
// window is gone.
bool PrepareNextPaint(Window* w) {
    if (!w) return false;
    HWND h = w->hwnd;
    if (w->ncpaint) {
        // Cleared before the message is sent, so a frame invalidated during WM_NCPAINT stays
        // marked for another round.
        w->ncpaint = false;
        SendTo(w, WM_NCPAINT, 0, 0);
        if (!(w = Find(h))) return false;
    }
    if (PaintsAsIcon(w)) {
        w->update.Clear();
        return false;
    }
    return !w->update.Empty();
}

void PaintDesktopIfNeeded() {
    Window* d = Desktop();
    if (!d || d->update.Empty()) return;
    RectList clip = VisibleRegion(d, false);
    clip.Intersect(d->update);
    // Cleared even when nothing of it is visible; otherwise AllPainted would stay false and
    // PresentIfAllPainted would hold the picture back.
    d->update.Clear();
    if (clip.Empty()) return;
    HDC hdc = gdi::CreateSurfaceDC(&gdi::Screen(), POINT{0, 0}, clip.Rects());
    if (!hdc) return;
    RECT all = clip.Bounds();
    FillRect(hdc, &all, GetSysColorBrush(COLOR_BACKGROUND));
    DeleteDC(hdc);
}

void PresentScreen() {
    display::DisplayDriver* driver = display::Current();
    RECT bounds;
    // The damage is taken before the driver is checked. Without a driver it is used up all the
    // same and the first frame counts as shown, so the queue stops holding back the host's events.
    if (!gdi::TakeScreenDamage(&bounds)) return;
    if (driver && driver->present) driver->present(gdi::Screen(), &bounds);
    first_frame_shown = true;
}

bool AllPainted() {
    Window* d = Desktop();
    // FirstToPaint skips the desktop itself, so its update region is tested separately.
    return !d || (d->update.Empty() && !FirstToPaint(d));
}

void PresentIfAllPainted() {
    // Waiting for the last window keeps half-painted states off the screen.
    if (gdi::HasScreenDamage() && AllPainted()) PresentScreen();
}

void NoteTitle(Window* w) {
    display::DisplayDriver* driver = display::Current();
    // The host window has one title, so it follows a program's main window: top-level, visible,
    // without an owner and, by the loop below, the sole one of its kind.
    if (!w || !driver || !driver->set_title || !IsTopLevel(w) || w->owner || !(w->style & WS_VISIBLE)) return;
    for (HWND t : TopLevelWindows()) {
        Window* o = Find(t);
        if (o && o != w && !o->owner && (o->style & WS_VISIBLE) && !o->destroying) return;  // another main window
    }
    // One ANSI character can need three UTF-8 bytes, as the euro sign does, and the ending zero
    // needs one more: 10 characters get 31 bytes.
    std::vector<char> utf8(w->text.size() * 3 + 1);  // the host wants UTF-8
    if (AnsiToUtf8(w->text.c_str(), utf8.data(), utf8.size())) driver->set_title(utf8.data());
}

void DrawMinimizedWindow(Window* w, HDC hdc) {
    int width = w->rect.right - w->rect.left;
    RECT all = MakeRect(0, 0, width, w->rect.bottom - w->rect.top);
    FillRect(hdc, &all, GetSysColorBrush(COLOR_BACKGROUND));
    HICON icon = HasClassIcon(w) ? w->cls->icon : LoadIcon(0, IDI_APPLICATION);
    // The icon is centred across the width: 72 pixels with a 32 pixel icon put it at x = 20. The
    // title is drawn as active or not by the active window at this moment.
    look::DrawMinimized(hdc, (width - GetSystemMetrics(SM_CXICON)) / 2, 2, icon, w->text.c_str(),
                        GetActiveWindow() == w->hwnd);
}

void RedrawFrame(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->parent || !IsShowing(w)) return;
    // This immediate paint also serves one that was pending, so the flag goes first and the frame
    // is not painted twice.
    w->ncpaint = false;
    SendTo(w, WM_NCPAINT, 0, 0);
}

// Gives 0 for DCs of whole windows or of the screen, since only client area DCs are recorded.
HWND WindowOfClientDC(HDC hdc) {
    auto it = client_dcs.find(hdc);
    return it == client_dcs.end() ? 0 : it->second;
}

}  // namespace user

using namespace user;

// The order is frame, update region, DC, background. The frame comes first because its handler may
// destroy the window or change its update region, which is read only afterwards.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    if (!w || !ps || w == Desktop()) return 0;
    *ps = PAINTSTRUCT{};
    HideCaretForPaint(hwnd);
    if (w->ncpaint) {
        w->ncpaint = false;
        SendTo(w, WM_NCPAINT, 0, 0);
        if (!(w = Find(hwnd))) return 0;
    }
    RectList area = w->update;
    // Emptied before the program draws, so what it invalidates while painting leads to another
    // WM_PAINT instead of being lost.
    w->update.Clear();
    // The window may have become smaller since the region was recorded.
    area.Intersect(ClientArea(w));
    POINT origin = ClientOriginOnScreen(w);
    RectList clip = area;
    clip.Offset(origin.x, origin.y);
    // The clip is in screen coordinates, rcPaint in client ones: with the client area at 50,80, an
    // update of 0,0 to 100,20 clips to 50,80 to 150,100. While updates are locked the clip is
    // empty, but rcPaint still names the area, and unlocking invalidates the window again.
    clip.Intersect(DrawableRegion(w, false));
    HDC hdc = gdi::CreateSurfaceDC(&gdi::Screen(), origin, clip.Rects());
    ps->hdc = hdc;
    ps->rcPaint = area.Bounds();
    w->painting = true;
    if (hdc) client_dcs[hdc] = hwnd;
    a11y::PaintBegun(hwnd);
    if (w->erase) {
        w->erase = false;
        LRESULT erased = SendTo(w, WM_ERASEBKGND, hdc, 0);
        // fErase tells the program that WM_ERASEBKGND returned 0 and the background is still to be
        // drawn.
        ps->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

// The DC is deleted before the window is looked up, so it is freed even when the window was
// destroyed during its own paint.
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) {
        client_dcs.erase(ps->hdc);
        DeleteDC(ps->hdc);
    }
    if (Window* w = Find(hwnd)) w->painting = false;
    ShowCaretAfterPaint(hwnd);
}

HDC GetDC(HWND hwnd) {
    // The screen DC is not clipped by any window and is not entered in client_dcs.
    if (hwnd == 0) return NewDC(POINT{0, 0}, RectList(Desktop()->rect));
    Window* w = Find(hwnd);
    if (!w) return 0;
    HDC hdc = NewDC(ClientOriginOnScreen(w), DrawableRegion(w, false));
    if (hdc) client_dcs[hdc] = hwnd;
    return hdc;
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd == 0) return GetDC(0);
    Window* w = Find(hwnd);
    if (!w) return 0;
    RECT r = WindowRectOnScreen(w);
    return NewDC(POINT{r.left, r.top}, DrawableRegion(w, true));
}

int ReleaseDC(HWND, HDC hdc) {
    auto it = window_dcs.find(hdc);
    // An unknown DC, or one already released, is left alone, so a second release does not delete
    // it twice.
    if (it == window_dcs.end()) return 0;
    window_dcs.erase(it);
    client_dcs.erase(hdc);
    DeleteDC(hdc);
    return 1;
}

// A null window means the whole screen, a null rect the whole client area. Nothing is painted
// here; the area waits for the queue or UpdateWindow.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == 0) {
        InvalidateWholeWindow(Desktop(), true);
        return;
    }
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return;
    RectList area(rect ? IntersectionOf(*rect, ClientArea(w)) : ClientArea(w));
    AddUpdate(w, area, erase != 0);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    RECT box;
    // The region is widened to its bounding box. A null region, or one GetRgnBox fails on,
    // invalidates the whole client area.
    if (rgn && GetRgnBox(rgn, &box) != 0) {
        InvalidateRect(hwnd, &box, erase);
    } else {
        InvalidateRect(hwnd, nullptr, erase);
    }
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (rect) {
        w->update.Subtract(*rect);
    } else {
        w->update.Clear();
    }
    // With nothing left to paint, a kept flag would erase the background at a later invalidation
    // that did not ask for it.
    if (w->update.Empty()) w->erase = false;
}

// The update region is left as it is, so WM_PAINT still follows. If the background is erased here
// the flag is cleared, and BeginPaint does not erase a second time.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT bounds = w->update.Bounds();
    if (rect) *rect = bounds;
    if (w->update.Empty()) return FALSE;
    if (erase && w->erase) {
        w->erase = false;
        POINT origin = ClientOriginOnScreen(w);
        RectList clip = w->update;
        clip.Offset(origin.x, origin.y);
        clip.Intersect(VisibleRegion(w, false));
        HDC hdc = gdi::CreateSurfaceDC(&gdi::Screen(), origin, clip.Rects());
        SendTo(w, WM_ERASEBKGND, hdc, 0);
        DeleteDC(hdc);
    }
    return TRUE;
}

void UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsShowing(w)) return;
    if (w->ncpaint || !w->update.Empty()) SendPaintNow(w);
    if (!(w = Find(hwnd))) return;
    // The list is copied because painting a child can create or destroy others; the lookup at the
    // top skips those that are gone.
    for (HWND c : std::vector<HWND>(w->children)) UpdateWindow(c);
}

BOOL LockWindowUpdate(HWND hwnd) {
    if (hwnd) {
        if (locked || !Find(hwnd)) return FALSE;  // one window at a time
        locked = hwnd;
        return TRUE;
    }
    // Unlocked: what could not be drawn meanwhile is painted now.
    Window* w = Find(locked);
    // If the locked window was destroyed meanwhile, only the lock is lifted.
    locked = 0;
    if (w) InvalidateWholeWindow(w, true);
    return TRUE;
}

// Copies pixels on the screen and invalidates the rest. For an area of 0,0 to 100,100 and dy =
// -10, the copy fills 0,0 to 100,90, and the strip from y = 90 to 100 is exposed.
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = Find(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    HideCaretForPaint(hwnd);
    RECT area = scroll ? IntersectionOf(*scroll, ClientArea(w)) : ClientArea(w);
    if (clip) area = IntersectionOf(area, *clip);
    POINT o = ClientOriginOnScreen(w);
    RectList visible = VisibleRegion(w, false);
    visible.Offset(-o.x, -o.y);  // client coordinates from here on
    RectList source(area);
    // Where another window covers this one, the screen holds the other's pixels, so those places
    // cannot serve as a source.
    source.Intersect(visible);
    RectList moved = source;
    moved.Offset(dx, dy);
    moved.Intersect(area);
    moved.Intersect(visible);
    // Copy through a snapshot so overlapping source and target do not smear.
    gdi::Surface& screen = gdi::Screen();
    std::vector<uint32_t> snapshot(screen.Row(0), screen.End());
    for (const RECT& r : moved.Rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            int sy = y - dy + o.y, ty = y + o.y;
            if (sy < 0 || sy >= screen.height || ty < 0 || ty >= screen.height) continue;
            for (int x = r.left; x < r.right; ++x) {
                int sx = x - dx + o.x, tx = x + o.x;
                if (sx < 0 || sx >= screen.width || tx < 0 || tx >= screen.width) continue;
                // The snapshot holds the rows one after another, so the pixel at sx, sy is at sy *
                // width + sx.
                screen.Row(ty)[tx] = snapshot[size_t(sy) * size_t(screen.width) + size_t(sx)];
            }
        }
        gdi::AddScreenDamage(OffsetBy(r, o.x, o.y));
    }
    // What was invalid moves with the contents; what the copy could not fill becomes invalid.
    RectList pending = w->update;
    // An invalid strip at y = 50 to 60 scrolled by -10 becomes 40 to 50. Invalid parts outside the
    // area stay where they are, and parts pushed out of it are dropped.
    pending.Intersect(area);
    w->update.Subtract(area);
    pending.Offset(dx, dy);
    pending.Intersect(area);
    w->update.Add(pending);
    RectList exposed(area);
    exposed.Subtract(moved);
    // This also takes in places whose source was covered or off the area, as moved leaves them
    // out.
    AddUpdate(w, exposed, true);
    // Children move along only when the whole client area scrolls. Their rectangles are changed
    // directly, with no message sent from here, and each child is repainted in full.
    if (!scroll) {
        for (HWND c : std::vector<HWND>(w->children)) {
            Window* child = Find(c);
            if (!child) continue;
            child->rect = OffsetBy(child->rect, dx, dy);
            child->client = OffsetBy(child->client, dx, dy);
            InvalidateWholeWindow(child, true);
        }
    }
    ShowCaretAfterPaint(hwnd);
}
