// The scroll bar behaviour shared by the SCROLLBAR control and the window scroll bars.
#include "user/controls/scroll_core.h"

#include <algorithm>

#include "user/controls/control_util.h"
#include "user/look/look.h"

namespace controls {

namespace {

constexpr UINT kRepeatTimer = 0xFF5C;
// One timer serves both delays: it is armed with this one at the press, and the first tick re-arms
// it with kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

int Along(POINT pt, bool vertical) { return vertical ? pt.y : pt.x; }

// The shaft's first pixel and its length along the bar, as look draws it.
void ShaftSpan(const RECT& bar, bool vertical, int* start, int* length) {
    int total = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // Capping each arrow at half the bar keeps the shaft length from going negative. With arrows
    // of 16, a bar 20 long gets two arrows of 10 and a shaft of 0.
    int arrow = std::min(look::ScrollArrowSize(), total / 2);
    *start = (vertical ? bar.top : bar.left) + arrow;
    *length = total - 2 * arrow;
}

}  // namespace

void ClampScroll(ScrollState* s) {
    // The inverted range has to be mended before the clamp, which needs min <= max. Min 5, max 3,
    // pos 9 ends as 5, 5, 5.
    if (s->max < s->min) s->max = s->min;
    s->pos = std::max(s->min, std::min(s->max, s->pos));
}

int ScrollHitTest(const RECT& bar, bool vertical, const ScrollState& s, POINT pt) {
    if (!PtInRect(&bar, pt)) return -1;
    int start, length;
    ShaftSpan(bar, vertical, &start, &length);
    int a = Along(pt, vertical);
    // The arrows are tested before the thumb, so they still answer when the range is empty. The
    // tests are half-open: the pixel at thumb_end already belongs to the page area.
    if (a < start) return SB_LINEUP;
    if (a >= start + length) return SB_LINEDOWN;
    RECT thumb = look::ScrollThumbRect(bar, vertical, s.pos, s.min, s.max);
    if (IsRectEmpty(&thumb)) return -1;  // no range: the shaft does nothing
    int thumb_start = vertical ? thumb.top : thumb.left;
    int thumb_end = vertical ? thumb.bottom : thumb.right;
    if (a < thumb_start) return SB_PAGEUP;
    if (a >= thumb_end) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

int ScrollPosFromThumb(const RECT& bar, bool vertical, const ScrollState& s, int along) {
    int start, length;
    ShaftSpan(bar, vertical, &start, &length);
    // The thumb counts as one arrow size long, so its start can travel only the rest of the shaft.
    int travel = length - look::ScrollArrowSize();
    if (travel <= 0 || s.max <= s.min) return s.min;
    along = std::max(0, std::min(travel, along));
    // Adding half the travel rounds to the nearest position: with range 0 to 10 and travel 100,
    // along 44 gives 4 and along 47 gives 5. The full travel gives exactly max.
    return s.min + int((long(along) * (s.max - s.min) + travel / 2) / travel);
}

namespace {

void Send(const ScrollTrack& t, int code, int pos) {
    UINT msg = t.vertical ? WM_VSCROLL : WM_HSCROLL;
    // SendMessage returns after the receiver has handled the code, so callers read current()
    // afterwards to draw the position it may have set.
    SendMessage(t.notify, msg, WPARAM(code), MAKELPARAM(WORD(pos), t.control));
}

POINT ScreenPointOf(const MSG& msg) {
    POINT pt = MousePoint(msg.lParam);
    ClientToScreen(msg.hwnd, &pt);
    return pt;
}

}  // namespace

void TrackScrollPress(const ScrollTrack& t, POINT pt) {
    int part = ScrollHitTest(t.bar, t.vertical, t.state, pt);
    // Nothing has been captured or sent yet, so a press that hits no part ends without even
    // SB_ENDSCROLL.
    if (part < 0 || !t.notify) return;
    SetCapture(t.capture);

    bool dragging = part == SB_THUMBTRACK;
    int grab = 0;  // where in the thumb the press caught it
    int drag_pos = t.state.pos;
    if (dragging) {
        RECT thumb = look::ScrollThumbRect(t.bar, t.vertical, t.state.pos, t.state.min, t.state.max);
        grab = Along(pt, t.vertical) - (t.vertical ? thumb.top : thumb.left);
        t.redraw(SB_THUMBTRACK, drag_pos);
    } else {
        Send(t, part, 0);
        t.redraw(part, t.current().pos);
        SetTimer(t.capture, kRepeatTimer, kFirstRepeatMs, nullptr);
    }

    POINT last = pt;
    bool quit = false;
    int quit_code = 0;
    MSG msg;
    for (;;) {
        // GetMessage returns 0 for WM_QUIT, which this loop has then consumed. The code is kept
        // and posted again after the cleanup, so that the caller's message loop ends too.
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit = true;
            quit_code = msg.wParam;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            last = ScreenPointOf(msg);
            if (dragging) {
                int start, length;
                ShaftSpan(t.bar, t.vertical, &start, &length);
                // Taking off grab keeps the thumb from jumping to the pointer. With the shaft at
                // 80, the thumb at 100 and a press at 105, grab is 5, and moving to 125 gives
                // along 40. The range is the one at the press, so the scale holds throughout the
                // drag.
                int pos = ScrollPosFromThumb(t.bar, t.vertical, t.state, Along(last, t.vertical) - grab - start);
                if (pos != drag_pos) {
                    drag_pos = pos;
                    Send(t, SB_THUMBTRACK, drag_pos);
                    t.redraw(SB_THUMBTRACK, drag_pos);
                }
            } else {
                int now = ScrollHitTest(t.bar, t.vertical, t.current(), last);
                t.redraw(now == part ? part : -1, t.current().pos);
            }
            // Tested after the move is handled, so the release point still counts as the last drag
            // position.
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == t.capture && msg.wParam == kRepeatTimer) {
            SetTimer(t.capture, kRepeatTimer, kRepeatMs, nullptr);
            // Repeats only while the pointer stays on the part pressed (a page area ends at the thumb).
            if (ScrollHitTest(t.bar, t.vertical, t.current(), last) == part) {
                Send(t, part, 0);
                t.redraw(part, t.current().pos);
            }
            continue;
        }
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
            (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)) {
            continue;  // the press owns the input until it ends
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Reached only after a dispatched message, since the input and repeat timer branches
        // continue before it.
        if (GetCapture() != t.capture) break;  // someone took the mouse away (a message box)
    }

    KillTimer(t.capture, kRepeatTimer);
    // Released only if still held here, or the window that took the mouse would lose it.
    if (GetCapture() == t.capture) ReleaseCapture();
    if (dragging) Send(t, SB_THUMBPOSITION, drag_pos);
    Send(t, SB_ENDSCROLL, 0);
    t.redraw(-1, t.current().pos);
    if (quit) PostQuitMessage(quit_code);
}

// For any other key *code is left unset, so it may be read only after true.
bool ScrollCodeForKey(int vk, int* code) {
    switch (vk) {
    case VK_UP:
    case VK_LEFT: *code = SB_LINEUP; return true;
    case VK_DOWN:
    case VK_RIGHT: *code = SB_LINEDOWN; return true;
    case VK_PRIOR: *code = SB_PAGEUP; return true;
    case VK_NEXT: *code = SB_PAGEDOWN; return true;
    case VK_HOME: *code = SB_TOP; return true;
    case VK_END: *code = SB_BOTTOM; return true;
    default: return false;
    }
}

}  // namespace controls
