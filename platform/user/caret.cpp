// The caret: one for the system, drawn by inverting its rectangle, blinking on the driver's clock.
#include "a11y/a11y.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
// An owner of 0 means there is no caret. The caret shows only while hide_count is 0, and
// next_blink is a time on the Now() clock.
struct Caret {
    HWND owner = 0;
    int width = 0, height = 0;
    bool grey = false;
    POINT pos{0, 0};
    int hide_count = 1;  // a new caret is hidden until ShowCaret
    bool drawn = false;  // inverted on the screen now
    UINT blink_ms = 530;
    uint32_t next_blink = 0;
} caret;

// Inverting twice restores the pixels, so the same call draws and erases. Position, size and grey
// must therefore not change while drawn is true; callers go through Erase first. Without a DC
// nothing is drawn and the flag stays as it was.
void Invert() {
    HDC hdc = GetDC(caret.owner);
    if (!hdc) return;
    RECT r = MakeRect(caret.pos.x, caret.pos.y, caret.pos.x + caret.width, caret.pos.y + caret.height);
    if (caret.grey) {
        HBRUSH brush = GetStockObject(GRAY_BRUSH);
        HBRUSH old = SelectObject(hdc, brush);
        PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
        SelectObject(hdc, old);
    } else {
        InvertRect(hdc, &r);
    }
    ReleaseDC(caret.owner, hdc);
    caret.drawn = !caret.drawn;
}

// Tells the host's input method where text is typed, so its composition window stands at the caret.
void PlaceTextInput() {
    display::DisplayDriver* driver = display::Current();
    if (!driver || !driver->set_text_input_place || !caret.owner) return;
    POINT at = caret.pos;
    ClientToScreen(caret.owner, &at);
    driver->set_text_input_place(at.x, at.y, caret.height);
}

// The flag is cleared even when the owner is gone, as there are no pixels left to restore.
void Erase() {
    if (caret.drawn && caret.owner && Find(caret.owner)) Invert();
    caret.drawn = false;
}

// Gives the caret a full period from now, and shows it at once unless it is hidden.
void Restart() {
    caret.next_blink = Now() + caret.blink_ms;
    if (caret.owner && caret.hide_count == 0 && !caret.drawn) Invert();
}
}  // namespace

void RunSystemTimers() {
    if (!caret.owner || caret.hide_count > 0) return;
    uint32_t now = Now();
    // The signed difference survives the clock's wrap: with now 0xFFFFFFF0 and next_blink 0x10 it
    // is -32, so not yet due.
    if (int32_t(now - caret.next_blink) < 0) return;
    Invert();
    caret.next_blink = now + caret.blink_ms;
}

// Returns the milliseconds until the next blink: 0 when it is overdue, -1 when no blink is to be
// waited for.
int CaretBlinkDue() {
    if (!caret.owner || caret.hide_count > 0) return -1;
    int32_t wait = int32_t(caret.next_blink - Now());
    return wait < 0 ? 0 : wait;
}

// Pairs with ShowCaretAfterPaint. The caret is taken off before the window paints, or a later
// inversion would leave a mark on the new pixels. A caret the program hid goes from 1 to 2 and
// back to 1, so it stays hidden.
void HideCaretForPaint(HWND hwnd) {
    if (caret.owner && caret.owner == hwnd) {
        Erase();
        caret.hide_count++;
    }
}

void ShowCaretAfterPaint(HWND hwnd) {
    if (caret.owner && caret.owner == hwnd && caret.hide_count > 0) {
        caret.hide_count--;
        if (caret.hide_count == 0) Restart();
    }
}

void CaretWindowGone(HWND hwnd) {
    if (caret.owner == hwnd) {
        caret.drawn = false;
        caret.owner = 0;
    }
}

// Resets the blink time too, which DestroyCaret keeps.
void ClearCaret() { caret = Caret{}; }

}  // namespace user

using namespace user;

void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!Find(hwnd)) return;
    // The old caret is erased with its old owner and size, so this has to come before the fields
    // are set.
    DestroyCaret();
    caret.owner = hwnd;
    caret.grey = bitmap == 1;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    caret.hide_count = 1;
    caret.drawn = false;
    caret.pos = POINT{0, 0};
}

void DestroyCaret() {
    Erase();
    UINT blink = caret.blink_ms;
    caret = Caret{};
    caret.blink_ms = blink;
}

// A window of 0 stands for whichever window owns the caret. Calls add up: two hides need two
// shows.
void HideCaret(HWND hwnd) {
    if (!caret.owner || (hwnd && hwnd != caret.owner)) return;
    Erase();
    caret.hide_count++;
}

void ShowCaret(HWND hwnd) {
    if (!caret.owner || (hwnd && hwnd != caret.owner) || caret.hide_count == 0) return;
    caret.hide_count--;
    if (caret.hide_count == 0) {
        Restart();
        PlaceTextInput();
    }
}

void SetCaretPos(int x, int y) {
    if (!caret.owner) return;
    // Read before Erase clears it.
    bool was_drawn = caret.drawn;
    Erase();
    // Coordinates are cut to 16 bits, so 40000 becomes -25536.
    caret.pos = POINT{int16_t(x), int16_t(y)};
    if (was_drawn || caret.hide_count == 0) Restart();
    if (caret.hide_count == 0) PlaceTextInput();
    a11y::CaretMoved(caret.owner);
}

void GetCaretPos(POINT* pt) {
    if (pt) *pt = caret.pos;
}

// A time of 0 becomes 1. The blink already scheduled keeps its time; the new period counts from
// the one after.
void SetCaretBlinkTime(UINT ms) { caret.blink_ms = ms ? ms : 1; }

UINT GetCaretBlinkTime() { return caret.blink_ms; }
