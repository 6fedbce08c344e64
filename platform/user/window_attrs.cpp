// A window's own attributes: text, styles, ids, window words and longs, the procedure, enabling.
#include <cstring>

#include "a11y/a11y.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

// Reads and changes the attributes kept in a Window record. The handle is looked up on each call,
// so a dead one gives 0, null, FALSE or no action. Text travels as WM_GETTEXT, WM_GETTEXTLENGTH
// and WM_SETTEXT, which lets the window's procedure decide what its text is, while styles, words,
// longs and the procedure are read and written straight in the record. EnableWindow and SetMenu
// also set off messages or a new placement, during which the window may go away.
void AttachWindowState(HWND hwnd, std::unique_ptr<WindowState> state) {
    if (Window* w = Find(hwnd)) w->state = std::move(state);
}

WindowState* WindowStateOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->state.get() : nullptr;
}

void SetOwnTask(HWND hwnd) {
    if (Window* w = Find(hwnd)) w->own_task = true;
}

// Only the flag of the top-level window counts, so a control answers for the window it sits in;
// the desktop has no top-level window and gives false.
bool InOwnTask(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w) w = TopLevelOf(w);
    return w && w->own_task;
}

}  // namespace user

using namespace user;

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || !Find(hwnd)) return 0;
    // Leaves the caller an empty string when the procedure does not fill the buffer.
    buffer[0] = 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) return;
    SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

namespace {
// The sign is tested before the cast, which would turn -1 into a huge offset. With 6 extra bytes,
// 4 bytes fit at index 2 (2 + 4 <= 6) but not at 3.
bool ExtraRange(const Window* w, int index, size_t bytes) {
    return index >= 0 && size_t(index) + bytes <= w->extra.size();
}

// Puts the low byte first whatever the host's byte order: bytes 34 12 (hex) read as 0x1234. The
// caller checks ExtraRange beforehand.
uint32_t ReadExtra(const Window* w, int index, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v |= uint32_t(w->extra[size_t(index) + i]) << (8 * i);
    return v;
}

void WriteExtra(Window* w, int index, size_t bytes, uint32_t v) {
    for (size_t i = 0; i < bytes; ++i) w->extra[size_t(index) + i] = BYTE(v >> (8 * i));
}
}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return LONG(w->style);
    case GWL_EXSTYLE: return LONG(w->exstyle);
    case GWL_WNDPROC: return 0;  // a procedure does not fit 32 bits here: GetWindowProc
    default: return ExtraRange(w, index, 4) ? LONG(ReadExtra(w, index, 4)) : 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Read before the write, as it is the return value; an old value of 0 looks the same as a
    // failure.
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->exstyle = DWORD(value); break;
    case GWL_WNDPROC: return 0;
    default:
        if (!ExtraRange(w, index, 4)) return 0;
        WriteExtra(w, index, 4, uint32_t(value));
        break;
    }
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWW_ID: return WORD(w->id);
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    default: return ExtraRange(w, index, 2) ? WORD(ReadExtra(w, index, 2)) : 0;
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_ID: w->id = value; break;
    case GWW_HINSTANCE: w->instance = value; break;
    case GWW_HWNDPARENT:
        // A child keeps its parent here, since moving it also means changing two child lists
        // (SetParent). The owner stored is a top-level window: given a button in a dialog, it is
        // the dialog. A dead handle, the desktop or the window itself leaves the owner 0.
        if (!(w->style & WS_CHILD)) {
            Window* o = Find(value);
            Window* top = o ? TopLevelOf(o) : nullptr;
            w->owner = top && top != w ? top->hwnd : 0;
        }
        break;
    default:
        if (!ExtraRange(w, index, 2)) return 0;
        WriteExtra(w, index, 2, value);
        break;
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* w = Find(hwnd);
    if (!w || !proc) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

HINSTANCE GetWindowInstance(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->instance : 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_CHILD) ? int(w->id) : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Enabling an enabled window compares true with true and ends here, so WM_ENABLE goes out on a
    // real change only.
    if (bool(enable) == !was_disabled) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        HWND focus = GetFocus();
        if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(0);
        // A mouse action under way in the window (a held button) is cancelled first.
        HWND capture = GetCapture();
        if (capture == hwnd || IsChild(hwnd, capture)) {
            SendMessage(capture, WM_CANCELMODE, 0, 0);
            // The WM_CANCELMODE handler may have released the capture or passed it on; another
            // window's capture is left alone.
            if (GetCapture() == capture) ReleaseCapture();
        }
        // The focus and cancel messages can run code that destroys this window.
        if (!(w = Find(hwnd))) return was_disabled;
    }
    SendTo(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    a11y::StateChanged(hwnd);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Find(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    w->menu = menu;  // the menu the window had is the caller's again
    // Position, size and stacking stay; SWP_FRAMECHANGED places the window again on its own
    // rectangle and invalidates all of it, so the new menu comes into view.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}
