// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, and the scroll bar calls (SetScrollPos and
// its kin) for them and for SCROLLBAR controls (SB_CTL).
#include <map>

#include "user/controls/control_util.h"
#include "user/controls/scrollbar_control.h"
#include "user/look/look.h"

namespace controls {
namespace {

// A new entry has the ScrollState defaults: range 0 to 100, position 0.
struct WindowBars {
    ScrollState vert, horz;
};

// Created on first use for a window; the window core forgets them when the window goes.
std::map<HWND, WindowBars>& AllBars() {
    static std::map<HWND, WindowBars> bars;
    return bars;
}

// The pointer for a window bar leads into the map. It stays good while other windows are added,
// but not after ForgetWindowScrollBars for this one. SB_BOTH gives null, as it names no single
// bar.
ScrollState* BarState(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) return nullptr;
    if (bar == SB_CTL) return ScrollBarControlState(hwnd);
    if (bar != SB_VERT && bar != SB_HORZ) return nullptr;
    // Indexing adds the entry if there is none, so the IsWindow test above keeps dead handles out
    // of the map.
    WindowBars& bars = AllBars()[hwnd];
    return bar == SB_VERT ? &bars.vert : &bars.horz;
}

DWORD BarStyle(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The client area in window coordinates.
RECT ClientInWindow(HWND hwnd) {
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // With the window's left edge at 100 and the client area starting at 104, the rectangle moves
    // right by 4.
    OffsetRect(&cr, origin.x - wr.left, origin.y - wr.top);
    return cr;
}

void DrawBar(HWND hwnd, HDC windowdc, int bar, int pressed, int pos) {
    RECT r;
    ScrollState* s = BarState(hwnd, bar);
    if (!s || !user::GetWindowScrollBarRect(hwnd, bar, &r)) return;
    // pos counts only while the thumb is held; otherwise the stored position is drawn. An empty
    // range draws the bar disabled.
    look::DrawScrollBar(windowdc, r, bar == SB_VERT, pressed == SB_THUMBTRACK ? pos : s->pos, s->min, s->max, pressed,
                        s->max > s->min);
}

void RedrawBar(HWND hwnd, int bar, int pressed, int pos) {
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    DrawBar(hwnd, hdc, bar, pressed, pos);
    ReleaseDC(hwnd, hdc);
}

void RedrawAny(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        RedrawScrollBarControl(hwnd);
    } else if (StyleOf(hwnd) & BarStyle(bar)) {
        RedrawBar(hwnd, bar, -1, 0);
    }
}

}  // namespace

// Changes the stored range and leaves the style bits alone, whereas SetScrollRange goes through
// ShowScrollBar when the range becomes empty or stops being so. SB_CTL is ignored.
void SetScrollRangeKeepingBar(HWND hwnd, int bar, int min, int max) {
    ScrollState* s = BarState(hwnd, bar);
    if (!s || bar == SB_CTL) return;
    s->min = min;
    s->max = max < min ? min : max;
    ClampScroll(s);
    RedrawAny(hwnd, bar);
}

}  // namespace controls

namespace user {

using namespace controls;

// The rectangle is in window coordinates, ready for a window DC; TrackWindowScrollBar shifts it to
// the screen. On false, *rect is left untouched.
bool GetWindowScrollBarRect(HWND hwnd, int bar, RECT* rect) {
    if (!rect || !IsWindow(hwnd) || (bar != SB_VERT && bar != SB_HORZ)) return false;
    DWORD style = StyleOf(hwnd);
    if (!(style & BarStyle(bar))) return false;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int width = wr.right - wr.left, height = wr.bottom - wr.top;
    RECT c = ClientInWindow(hwnd);
    // With both bars present, neither is stretched into the corner square, which
    // PaintWindowScrollBars fills.
    bool both = (style & WS_VSCROLL) && (style & WS_HSCROLL);
    RECT r;
    // Each bar lies beside the client area and shares its outer lines with the window's border.
    if (bar == SB_VERT) {
        // With the client area's right edge at 200 and bars 16 wide, the bar runs from 200 to 216.
        // It grows to 217 if the window is wider than 216, so that it covers the border line.
        r = RECT{c.right, c.top, int16_t(c.right + GetSystemMetrics(SM_CXVSCROLL)), c.bottom};
        if (r.top > 0) r.top = int16_t(r.top - 1);
        if (r.right < width) r.right = int16_t(r.right + 1);
        if (!both && r.bottom < height) r.bottom = int16_t(r.bottom + 1);
    } else {
        r = RECT{c.left, c.bottom, c.right, int16_t(c.bottom + GetSystemMetrics(SM_CYHSCROLL))};
        if (r.left > 0) r.left = int16_t(r.left - 1);
        if (r.bottom < height) r.bottom = int16_t(r.bottom + 1);
        if (!both && r.right < width) r.right = int16_t(r.right + 1);
    }
    *rect = r;
    return true;
}

void PaintWindowScrollBars(HWND hwnd, HDC windowdc) {
    DWORD style = StyleOf(hwnd);
    if (style & WS_VSCROLL) DrawBar(hwnd, windowdc, SB_VERT, -1, 0);
    if (style & WS_HSCROLL) DrawBar(hwnd, windowdc, SB_HORZ, -1, 0);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        // The square where the two bars meet.
        RECT c = ClientInWindow(hwnd);
        // Starts at the client area's bottom right corner, where both bars end, and is as wide as
        // one and as high as the other.
        RECT corner{c.right, c.bottom, int16_t(c.right + GetSystemMetrics(SM_CXVSCROLL)),
                    int16_t(c.bottom + GetSystemMetrics(SM_CYHSCROLL))};
        FillRect(windowdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen_pt) {
    RECT r;
    ScrollState* s = BarState(hwnd, bar);
    if (!s || !GetWindowScrollBarRect(hwnd, bar, &r)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // TrackScrollPress compares the bar with screen points, so the window's origin has to be added
    // first.
    OffsetRect(&r, wr.left, wr.top);
    ScrollTrack t;
    t.capture = hwnd;
    t.notify = hwnd;
    t.vertical = bar == SB_VERT;
    t.control = 0;
    t.bar = r;
    // A copy, because s points into the map and the window may be gone before the press ends. The
    // callbacks below look the window and its bar up again for the same reason.
    t.state = *s;
    t.redraw = [hwnd, bar](int pressed, int pos) {
        if (IsWindow(hwnd)) RedrawBar(hwnd, bar, pressed, pos);
    };
    t.current = [hwnd, bar]() {
        ScrollState* now = BarState(hwnd, bar);
        return now ? *now : ScrollState{};
    };
    TrackScrollPress(t, screen_pt);
}

// Without this, a later window given the same handle would start with the old range and position.
// Erasing a window that never had an entry does nothing.
void ForgetWindowScrollBars(HWND hwnd) { AllBars().erase(hwnd); }

}  // namespace user

// ---- The public scroll bar calls ---------------------------------------------------------------------------

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    using namespace controls;
    ScrollState* s = BarState(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    s->pos = pos;
    // Clamped after storing, so a position out of range lands on the nearer end. With range 0 to
    // 10 and position 4, asking for 25 stores 10 and returns 4.
    ClampScroll(s);
    // Compares the clamped position, so asking for a place beyond the end the thumb is already at
    // draws nothing.
    if (redraw && s->pos != old) RedrawAny(hwnd, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    controls::ScrollState* s = controls::BarState(hwnd, bar);
    // During a thumb drag this is still the stored position, not the one the thumb is drawn at. 0
    // also stands for a missing bar.
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    using namespace controls;
    ScrollState* s = BarState(hwnd, bar);
    if (!s) return;
    // The range may span at most 32767 positions.
    if (max < min) max = min;
    // The difference is taken in long, and the upper end gives way: -100 to 40000 becomes -100 to
    // 32667.
    if (long(max) - long(min) > 32767) max = min + 32767;
    s->min = min;
    s->max = max;
    ClampScroll(s);
    if (bar != SB_CTL) {
        // An empty range hides a window's scroll bar; a real one shows it again.
        bool want = max > min;
        bool has = (StyleOf(hwnd) & BarStyle(bar)) != 0;
        if (want != has) {
            ShowScrollBar(hwnd, bar, want);
            // ShowScrollBar has the frame repainted itself, whatever redraw says, so drawing the
            // bar again here would be wasted.
            return;
        }
    }
    if (redraw) RedrawAny(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    controls::ScrollState* s = controls::BarState(hwnd, bar);
    // Either pointer may be null if the caller wants only the other end. Without a bar both ends
    // read 0.
    if (min) *min = s ? s->min : 0;
    if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    using namespace controls;
    if (!IsWindow(hwnd)) return;
    if (bar == SB_CTL) {
        // For SB_CTL hwnd is the control itself, so the whole window is shown or hidden.
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    DWORD bits = bar == SB_BOTH   ? (WS_VSCROLL | WS_HSCROLL)
                 : bar == SB_VERT ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                                  : 0;
    DWORD style = StyleOf(hwnd);
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    // An unknown bar has no bits and ends here too, as does a bar already in the wanted state,
    // which spares the frame a needless repaint.
    if (wanted == style) return;
    // The style has to be written before SetWindowPos, because SWP_FRAMECHANGED makes the frame be
    // worked out anew from it.
    SetWindowLong(hwnd, GWL_STYLE, LONG(wanted));
    // The frame changed: the window core moves the client area and repaints the frame.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
