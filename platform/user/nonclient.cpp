// The non-client area: hit-testing, painting the frame, and what a press on it starts (moving, sizing,
// the caption boxes, menus and scroll bars).
#include <algorithm>
#include <functional>

#include "user/look/look.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
// Window coordinates: 0,0 is the window's top left corner. HitTest compares its x and y with
// rectangles in these coordinates, and the DC from GetWindowDC draws in them.
RECT Local(const Window* w) { return MakeRect(0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top); }

// x and y count from the window's top left. HTNOWHERE means the point is not on the sizing frame,
// and HitTest then goes on with the inner parts. With a frame of 4 and a caption box 18 wide,
// corner is 22: (10, 2) is on the top edge and near the left, so HTTOPLEFT, and (2, 10) gives
// HTTOPLEFT too.
int ThickFrameHit(const Window* w, int x, int y) {
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    int f = look::FrameWidth(w->style, w->exstyle);
    bool left = x < f, right = x >= width - f, top = y < f, bottom = y >= height - f;
    if (!(left || right || top || bottom)) return HTNOWHERE;
    // The corners reach along the frame as far as a caption box is wide.
    int corner = f + GetSystemMetrics(SM_CXSIZE);
    bool near_left = x < corner, near_right = x >= width - corner;
    bool near_top = y < corner, near_bottom = y >= height - corner;
    if (top) return near_left ? HTTOPLEFT : near_right ? HTTOPRIGHT : HTTOP;
    if (bottom) return near_left ? HTBOTTOMLEFT : near_right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return near_top ? HTTOPLEFT : near_bottom ? HTBOTTOMLEFT : HTLEFT;
    return near_top ? HTTOPRIGHT : near_bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

// Follows the mouse with the capture until the left button is released. step gets the screen point;
// Escape cancels (false), Enter or the release ends (true). Arrow keys move the point by 8 pixels.
bool FollowMouse(HWND hwnd, POINT start, const std::function<void(POINT)>& step) {
    // The capture keeps mouse messages coming here while the pointer is outside the window.
    SetCapture(hwnd);
    POINT pt = start;
    bool accepted = true;
    MSG msg;
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // This loop has taken the WM_QUIT meant for the program's own loop, so it is posted
            // again, and the operation counts as cancelled.
            PostQuitMessage(int(msg.wParam));
            accepted = false;
            break;
        }
        // A message dispatched in an earlier turn, or the step itself, may have destroyed the
        // window. Callers therefore look the window up again whatever the result is.
        if (!IsWindow(hwnd)) return false;
        if (msg.message == WM_MOUSEMOVE) {
            pt = msg.pt;
            step(pt);
        } else if (msg.message == WM_LBUTTONUP) {
            pt = msg.pt;
            // The release point is stepped too, so the final state matches the place of the
            // release even when no mouse move came just before it.
            step(pt);
            break;
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            int vk = msg.wParam;
            if (vk == VK_ESCAPE) {
                accepted = false;
                break;
            }
            if (vk == VK_RETURN) break;
            int dx = vk == VK_LEFT ? -8 : vk == VK_RIGHT ? 8 : 0;
            int dy = vk == VK_UP ? -8 : vk == VK_DOWN ? 8 : 0;
            if (dx || dy) {
                // Keys move only this point, not the mouse pointer, so the next mouse move
                // replaces it with the real position. The casts are there because POINT holds
                // 16-bit coordinates.
                pt = POINT{int16_t(pt.x + dx), int16_t(pt.y + dy)};
                step(pt);
            }
        } else if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                   (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMOUSEMOVE + 9) ||
                   (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) {
            // Other input waits for the move or size to end.
        } else {
            // Painting, timers and posted messages go on during the drag. This is also where
            // program code can run and destroy or change windows.
            DispatchMessage(&msg);
        }
    }
    // A step or a dispatched message may have given the capture to another window, which must keep
    // it.
    if (GetCapture() == hwnd) ReleaseCapture();
    return accepted;
}

// hit is HTMINBUTTON or HTMAXBUTTON. The box is drawn pressed at once and redrawn only when the
// pointer crosses its edge. The command is sent only if the button is released inside the box.
void TrackBox(Window* w, int hit) {
    HWND h = w->hwnd;
    RECT local = Local(w);
    RECT box = hit == HTMINBUTTON ? look::MinBoxRect(local, w->style, w->exstyle)
                                  : look::MaxBoxRect(local, w->style, w->exstyle);
    // FollowMouse reports screen points, so the box is moved from window to screen coordinates
    // once, before the tracking.
    RECT screen_box = OffsetBy(box, WindowRectOnScreen(w).left, WindowRectOnScreen(w).top);
    bool inside = true;
    PaintNonClient(w, GetActiveWindow() == h, hit);
    bool accepted = FollowMouse(h, POINT{screen_box.left, screen_box.top}, [&](POINT pt) {
        bool now = RectContains(screen_box, pt.x, pt.y);
        if (now == inside) return;
        inside = now;
        // The window is found again by its handle, since w may have become invalid while
        // FollowMouse dispatched messages.
        if (Window* cur = Find(h)) PaintNonClient(cur, GetActiveWindow() == h, inside ? hit : 0);
    });
    if (!(w = Find(h))) return;
    // The box is drawn released before the command goes out, and also after a cancel or a release
    // outside it.
    PaintNonClient(w, GetActiveWindow() == h, 0);
    if (!accepted || !inside) return;
    // The maximize box doubles as the restore box, so the window's state at the release decides
    // which command it sends.
    UINT cmd = hit == HTMINBUTTON ? SC_MINIMIZE : (IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE);
    SendTo(w, WM_SYSCOMMAND, cmd, 0);
}
}  // namespace

// The order of the tests matters, as the areas nest: a minimized window is all caption, then come
// client area, frame, caption and its boxes, menu bar and scroll bars. Answering HTCAPTION for an
// icon is what leads a press on it to TrackIconPress.
LRESULT HitTest(Window* w, POINT pt) {
    RECT wr = WindowRectOnScreen(w);
    if (!RectContains(wr, pt.x, pt.y)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    RECT cr = ClientRectOnScreen(w);
    if (RectContains(cr, pt.x, pt.y)) return HTCLIENT;
    int x = pt.x - wr.left, y = pt.y - wr.top;
    // A maximized window cannot be sized, so its thick frame falls through to the plain HTBORDER
    // test below.
    if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        int hit = ThickFrameHit(w, x, y);
        if (hit != HTNOWHERE) return hit;
    }
    int f = look::FrameWidth(w->style, w->exstyle);
    RECT local = Local(w);
    if (x < f || y < f || x >= local.right - f || y >= local.bottom - f) return HTBORDER;
    RECT caption;
    if (GetCaptionRect(w->hwnd, &caption) && RectContains(caption, x, y)) {
        if (w->style & WS_SYSMENU) {
            if (RectContains(look::SysMenuBoxRect(local, w->style, w->exstyle), x, y)) return HTSYSMENU;
        }
        if (RectContains(look::MinBoxRect(local, w->style, w->exstyle), x, y)) return HTMINBUTTON;
        if (RectContains(look::MaxBoxRect(local, w->style, w->exstyle), x, y)) return HTMAXBUTTON;
        return HTCAPTION;
    }
    RECT bar;
    if (GetMenuBarRect(w->hwnd, &bar) && RectContains(bar, x, y)) return HTMENU;
    // The scroll bars lie just outside the client area. If the client area ends at x = 196 and a
    // bar is 16 wide, the vertical bar starts at 196 and ends at 212.
    RECT client = OffsetBy(w->client, -w->rect.left, -w->rect.top);
    int sv = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
    if ((w->style & WS_VSCROLL) &&
        RectContains(MakeRect(client.right, client.top, client.right + sv, client.bottom), x, y)) {
        return HTVSCROLL;
    }
    if ((w->style & WS_HSCROLL) &&
        RectContains(MakeRect(client.left, client.bottom, client.right, client.bottom + sh), x, y)) {
        return HTHSCROLL;
    }
    // What is left over, such as the corner between two scroll bars, does nothing when pressed.
    return HTBORDER;
}

// pressed is the hit code of the caption box to draw pushed in, or 0 for none. TrackBox switches
// between the two during a press.
void PaintNonClient(Window* w, bool active, int pressed) {
    HWND h = w->hwnd;
    HDC hdc = GetWindowDC(h);
    if (!hdc) return;
    if (w->style & WS_MINIMIZE) {
        DrawMinimizedWindow(w, hdc);
        ReleaseDC(h, hdc);
        return;
    }
    // The frame paints only outside the client area, which keeps its pixels.
    RECT client = OffsetBy(w->client, -w->rect.left, -w->rect.top);
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    look::DrawWindowFrame(hdc, Local(w), w->style, w->exstyle, active, (w->style & WS_MAXIMIZE) != 0, w->text.c_str(),
                          pressed);
    RECT bar;
    if (GetMenuBarRect(h, &bar)) PaintMenuBar(w->menu, hdc, bar, -1);
    // The window is looked up again after the menu bar was painted. The DC is released through h,
    // so it is given back even if the window is gone.
    if ((w = Find(h)) && (w->style & (WS_VSCROLL | WS_HSCROLL))) PaintWindowScrollBars(h, hdc);
    ReleaseDC(h, hdc);
}

// HTCAPTION moves the window, another hit code sizes it by that edge or corner. Each step starts
// from the original rectangle and the whole distance from start, so limits do not add up: an edge
// dragged past the smallest size meets the pointer again on the way back.
void TrackMoveOrSize(Window* w, int hit, POINT start, bool by_keyboard) {
    HWND h = w->hwnd;
    if (w->style & WS_MAXIMIZE) return;
    bool moving = hit == HTCAPTION;
    if (!moving && !(w->style & WS_THICKFRAME)) return;
    RECT original = w->rect;
    if (by_keyboard) {
        RECT wr = WindowRectOnScreen(w);
        // A move from the keyboard starts in the middle of the caption, sizing at the middle of
        // the bottom edge. The pointer is put there so that mouse moves carry on from the same
        // point.
        start = POINT{int16_t((wr.left + wr.right) / 2),
                      int16_t(moving ? wr.top + GetSystemMetrics(SM_CYCAPTION) / 2 : wr.bottom)};
        SetCursorPos(start.x, start.y);
    }
    MINMAXINFO mmi = MinMaxInfo(w);
    // Asking for the size limits can run the program's window procedure, which may destroy the
    // window.
    if (!(w = Find(h))) return;
    int min_w = mmi.ptMinTrackSize.x, min_h = mmi.ptMinTrackSize.y;
    int max_w = mmi.ptMaxTrackSize.x, max_h = mmi.ptMaxTrackSize.y;
    // Sizing from the keyboard: the first arrow key chooses the edge, the next ones move it.
    if (by_keyboard && !moving) hit = HTNOWHERE;
    bool accepted = FollowMouse(h, start, [&](POINT pt) {
        Window* cur = Find(h);
        if (!cur) return;
        int dx = pt.x - start.x, dy = pt.y - start.y;
        if (hit == HTNOWHERE) {
            // The first step only chooses the edge, and start moves to that point so the choice
            // itself changes no size. Left gives dx = -8 and picks HTLEFT; a second Left then
            // moves the left edge by 8 pixels.
            hit = dx < 0 ? HTLEFT : dx > 0 ? HTRIGHT : dy < 0 ? HTTOP : HTBOTTOM;
            start = pt;
            return;
        }
        RECT r = original;
        if (moving) {
            r = OffsetBy(original, dx, dy);
        } else {
            if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
                r.left = int16_t(std::min(original.left + dx, original.right - min_w));
            if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
                r.right = int16_t(std::max(original.right + dx, original.left + min_w));
            if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT)
                r.top = int16_t(std::min(original.top + dy, original.bottom - min_h));
            if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
                r.bottom = int16_t(std::max(original.bottom + dy, original.top + min_h));
            // The largest size WM_GETMINMAXINFO allows, keeping the edge that does not move.
            if (r.right - r.left > max_w) {
                // A changed left edge means the right one is fixed. From 100 to 300 with max_w
                // 400, dragging left by 250 gives -150, which is pulled back to 300 - 400 = -100.
                if (r.left != original.left) r.left = int16_t(r.right - max_w);
                else r.right = int16_t(r.left + max_w);
            }
            if (r.bottom - r.top > max_h) {
                if (r.top != original.top) r.top = int16_t(r.bottom - max_h);
                else r.bottom = int16_t(r.top + max_h);
            }
        }
        // At a limit many steps give the same rectangle; skipping those avoids needless moves and
        // repaints.
        if (r.left == cur->rect.left && r.top == cur->rect.top && r.right == cur->rect.right &&
            r.bottom == cur->rect.bottom) {
            return;
        }
        MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    });
    // The window really moved during the drag, so a cancel has to put it back.
    if (!accepted && (w = Find(h))) {
        MoveWindow(h, original.left, original.top, original.right - original.left, original.bottom - original.top,
                   TRUE);
    }
}

// A press on an icon drags it; a click that does not move it opens its system menu, and a second click
// on the icon while that menu is open (within the double-click time) restores the window.
void TrackIconPress(Window* w, POINT pt) {
    HWND h = w->hwnd;
    RECT before = w->rect;
    // Read before anything is tracked: the loops below retrieve messages, and each one retrieved
    // changes what GetMessageTime returns.
    DWORD pressed_at = DWORD(GetMessageTime());
    SendTo(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, MAKELPARAM(pt.x, pt.y));
    // An unchanged rectangle is how a click is told from a drag.
    if (!(w = Find(h)) || !EqualRect(&before, &w->rect)) return;
    TrackSystemMenu(h, false);
    // A command from the menu may have closed or restored the window, and then there is no icon
    // left to click.
    if (!(w = Find(h)) || !(w->style & WS_MINIMIZE)) return;
    DWORD closed_at = DWORD(GetMessageTime());
    DWORD pos = GetMessagePos();
    POINT last{int16_t(LOWORD(pos)), int16_t(HIWORD(pos))};
    RECT icon = WindowRectOnScreen(w);
    // The menu ended with the button held down on the icon: that press was the second click.
    bool pressed_again = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds.
    if (pressed_again && closed_at - pressed_at <= DWORD(GetDoubleClickTime()) && PtInRect(&icon, last))
        SendTo(w, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Moving, sizing and the menu bar go through WM_SYSCOMMAND, so the window procedure sees the
// command first and can act on it or ignore it.
void TrackNonClientPress(Window* w, int hit, POINT pt) {
    HWND h = w->hwnd;
    LPARAM lp = MAKELPARAM(pt.x, pt.y);
    switch (hit) {
    case HTCAPTION:
        if (w->style & WS_MINIMIZE) {
            TrackIconPress(w, pt);
            break;
        }
        SendTo(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The size command carries the edge as 1 to 8, in the order of the hit codes: HTLEFT gives
        // SC_SIZE + 1, HTBOTTOMRIGHT SC_SIZE + 8.
        if (w->style & WS_THICKFRAME) SendTo(w, WM_SYSCOMMAND, WPARAM(SC_SIZE + (hit - HTLEFT + 1)), lp);
        break;
    case HTSYSMENU:
        if (w->style & WS_SYSMENU) TrackSystemMenu(h, false);
        break;
    case HTMENU: SendTo(w, WM_SYSCOMMAND, SC_MOUSEMENU, lp); break;
    case HTMINBUTTON:
    case HTMAXBUTTON: TrackBox(w, hit); break;
    case HTVSCROLL: TrackWindowScrollBar(h, SB_VERT, pt); break;
    case HTHSCROLL: TrackWindowScrollBar(h, SB_HORZ, pt); break;
    default: break;
    }
}

}  // namespace user
