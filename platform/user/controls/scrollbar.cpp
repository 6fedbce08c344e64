// The SCROLLBAR control: SBS_HORZ or SBS_VERT, mouse and keyboard, notifying its parent with
// WM_HSCROLL / WM_VSCROLL (lParam = MAKELONG(pos, hwnd)). With the focus its thumb flashes.
#include "user/controls/scrollbar_control.h"

#include "user/controls/control_util.h"
#include "user/look/look.h"

namespace controls {

namespace {

constexpr UINT kFlashTimer = 0xFF5F;

// Attached at WM_NCCREATE. While a press is tracked, the redraw callback writes pressed and
// drag_pos, and Paint reads them back.
struct ScrollBarData : user::WindowState {
    ScrollState state;
    bool flash = false;  // the focused bar's thumb is shown inverted now
    int pressed = -1;    // the part held, for drawing
    int drag_pos = 0;    // where the thumb is drawn while dragged
    int key_down = 0;    // the key whose release sends SB_ENDSCROLL
};

bool IsVertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

void Paint(HWND hwnd, HDC hdc, const ScrollBarData& d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Tracking never writes state.pos. It changes when the notified window sets it, so a dragged
    // thumb is drawn from drag_pos instead.
    int pos = d.pressed == SB_THUMBTRACK ? d.drag_pos : d.state.pos;
    // A parent may give the shaft a brush of its own; the system's scroll bar colour is the dotted shaft.
    HBRUSH brush = HBRUSH(
        SendMessage(NotifyTarget(hwnd), WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, CTLCOLOR_SCROLLBAR)));
    if (brush == GetSysColorBrush(COLOR_SCROLLBAR)) brush = 0;
    look::DrawScrollBar(hdc, rc, IsVertical(hwnd), pos, d.state.min, d.state.max, d.pressed, IsWindowEnabled(hwnd) != 0,
                        brush);
    if (d.flash) {
        RECT thumb = look::ScrollThumbRect(rc, IsVertical(hwnd), pos, d.state.min, d.state.max);
        // The inset leaves the thumb's outer line as it is, and the empty test covers a bar
        // without a thumb.
        InflateRect(&thumb, -1, -1);
        if (!IsRectEmpty(&thumb)) InvertRect(hdc, &thumb);
    }
}

void RedrawNow(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    // Painting at once keeps the bar in step with a drag, as WM_PAINT otherwise waits until the
    // queue has no other messages.
    UpdateWindow(hwnd);
}

// Does not return until the press ends, because TrackScrollPress runs its own message loop. The
// bar may be destroyed meanwhile, so d is not used after that call.
void Press(HWND hwnd, ScrollBarData* d, POINT client_pt) {
    if (StyleOf(hwnd) & WS_TABSTOP) SetFocus(hwnd);
    ScrollTrack t;
    t.capture = hwnd;
    t.notify = NotifyTarget(hwnd);
    t.vertical = IsVertical(hwnd);
    t.control = hwnd;
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
    ClientToScreen(hwnd, &tl);
    ClientToScreen(hwnd, &br);
    // The client rectangle is turned into screen coordinates because the tracking loop compares it
    // with screen points.
    t.bar = RECT{tl.x, tl.y, br.x, br.y};
    t.state = d->state;
    // Both callbacks hold the window handle rather than d and look the state up each time, so they
    // can cope with a bar that goes away during the press.
    t.redraw = [hwnd](int pressed, int pos) {
        ScrollBarData* now = StateOf<ScrollBarData>(hwnd);
        if (!now) return;
        now->pressed = pressed;
        now->drag_pos = pos;
        RedrawNow(hwnd);
    };
    t.current = [hwnd]() {
        ScrollBarData* now = StateOf<ScrollBarData>(hwnd);
        return now ? now->state : ScrollState{};
    };
    POINT pt = client_pt;
    ClientToScreen(hwnd, &pt);
    TrackScrollPress(t, pt);
}

}  // namespace

ScrollState* ScrollBarControlState(HWND hwnd) {
    char name[16];
    // The class is checked before the window's state is taken for ScrollBarData. A longer class
    // name is cut to 15 characters, which still cannot match.
    if (!GetClassName(hwnd, name, sizeof name) || lstrcmpi(name, "SCROLLBAR") != 0) return nullptr;
    ScrollBarData* d = StateOf<ScrollBarData>(hwnd);
    return d ? &d->state : nullptr;
}

void RedrawScrollBarControl(HWND hwnd) { RedrawNow(hwnd); }

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    // Read before the switch, so WM_NCCREATE has to use the pointer Attach returns, and the other
    // cases test d for null.
    ScrollBarData* d = StateOf<ScrollBarData>(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        // A scroll bar control starts with an empty range.
        if (ScrollBarData* data = Attach<ScrollBarData>(hwnd)) data->state.max = 0;
        break;
    }
    case WM_PAINT:
        PaintWindow(hwnd, [&](HDC hdc) {
            if (d) Paint(hwnd, hdc, *d);
        });
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must scroll like the first.
    case WM_LBUTTONDBLCLK:
        if (d) Press(hwnd, d, MousePoint(lparam));
        return 0;
    case WM_KEYDOWN: {
        int code;
        if (d && ScrollCodeForKey(wparam, &code)) {
            // Each WM_KEYDOWN, auto-repeats included, sends its code again, and only the latest
            // key is remembered. If Down and then Up are pressed, releasing Down sends nothing and
            // releasing Up sends SB_ENDSCROLL.
            d->key_down = wparam;
            SendMessage(NotifyTarget(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, WPARAM(code),
                        MAKELPARAM(0, hwnd));
            return 0;
        }
        break;
    }
    case WM_KEYUP:
        if (d && d->key_down && int(wparam) == d->key_down) {
            d->key_down = 0;
            SendMessage(NotifyTarget(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL,
                        MAKELPARAM(0, hwnd));
            return 0;
        }
        break;
    // Makes a dialog leave the arrow keys to the bar instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: SetTimer(hwnd, kFlashTimer, GetCaretBlinkTime(), nullptr); return 0;
    case WM_KILLFOCUS:
        KillTimer(hwnd, kFlashTimer);
        // Cleared so that the repaint below does not leave the thumb inverted on a bar without the
        // focus.
        if (d) d->flash = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        // Each tick flips the flag, so one full flash takes two caret blink times.
        if (wparam == kFlashTimer && d) {
            d->flash = !d->flash;
            RedrawNow(hwnd);
            return 0;
        }
        break;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
