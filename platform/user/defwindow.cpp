// DefWindowProc: what a window does with the messages its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "a11y/a11y.h"
#include "user/look/look.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {
namespace {

// Gives the brush to erase with, or 0 when the class has none. A background of COLOR_WINDOW + 1,
// as the dialog class registers, comes back as the system brush for COLOR_WINDOW; a larger value
// is taken as a real brush handle.
HBRUSH ClassBrush(const Window* w) {
    if (!w->cls || !w->cls->background) return 0;
    HBRUSH b = w->cls->background;
    // COLOR_x + 1 names a system colour.
    if (b <= COLOR_COUNT) return GetSysColorBrush(int(b) - 1);
    return b;
}

// The answer tells BeginPaint whether the background is done: 0 leaves erasing to the program. The
// client rectangle is kept in the parent's coordinates, so it is shifted to start at 0,0 for the
// DC: left 10, right 110 becomes 0 to 100.
LRESULT EraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = ClassBrush(w);
    if (!brush) return 0;
    RECT r = MakeRect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
    // Reported as erased but left unfilled; WM_PAINT draws the icon on top of what is there.
    if (w->style & WS_MINIMIZE) return 1;
    FillRect(hdc, &r, brush);
    return 1;
}

// The size counts the terminating zero: with size 5, "Untitled" is cut to "Unti" and 4 is
// returned. Size 0 must be turned away first, or size - 1 would wrap round to a huge count.
LRESULT CopyText(Window* w, WPARAM size, LPARAM lp) {
    char* buffer = reinterpret_cast<char*>(lp);
    if (!buffer || size == 0) return 0;
    size_t n = std::min(size_t(size) - 1, w->text.size());
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = 0;
    return LRESULT(n);
}

HWND RootOwner(Window* w) {
    Window* top = TopLevelOf(w);
    return top ? top->hwnd : w->hwnd;
}

LRESULT SysCommand(Window* w, WPARAM wp, LPARAM lp) {
    HWND h = w->hwnd;
    // The low four bits are not part of the command; for SC_SIZE they carry the edge being
    // dragged.
    switch (wp & 0xFFF0) {
    case SC_CLOSE:
        if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
        return SendTo(w, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(h, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
    case SC_MOVE:
    case SC_SIZE: {
        // Screen coordinates can be negative, so each half is sign-extended: 0xFFFF is -1, not
        // 65535.
        POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        int hit = int(wp & 0x000F);
        // Must be worked out before hit is replaced below: no low bits means the command came from
        // the menu or keyboard, without a mouse drag.
        bool by_keyboard = hit == 0;
        if ((wp & 0xFFF0) == SC_MOVE) {
            hit = HTCAPTION;
        } else if (hit) {
            // WMSZ_LEFT (1) gives HTLEFT (10), and WMSZ_BOTTOMRIGHT (8) gives HTBOTTOMRIGHT (17).
            hit = hit - 1 + HTLEFT;  // WMSZ_LEFT .. WMSZ_BOTTOMRIGHT follow HTLEFT's order
        } else {
            hit = HTBOTTOMRIGHT;
        }
        TrackMoveOrSize(w, hit, pt, by_keyboard);
        return 0;
    }
    case SC_KEYMENU:
        if (LOWORD(lp) == ' ') {
            TrackSystemMenu(h, true);
        } else {
            TrackMenuBarByKey(h, char(LOWORD(lp)));
        }
        return 0;
    case SC_MOUSEMENU: TrackMenuBar(h, POINT{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))}); return 0;
    default: return 0;
    }
}

LRESULT NcButtonDoubleClick(Window* w, WPARAM hit) {
    HWND h = w->hwnd;
    // Tested before the hit code, so a double click on any part of a minimized window restores it.
    // The commands go through WM_SYSCOMMAND to let the window's own procedure step in.
    if (w->style & WS_MINIMIZE) return SendTo(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && !(w->style & WS_CHILD)) {
        return SendTo(w, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, 0);
    }
    if (hit == HTSYSMENU && (w->style & WS_SYSMENU)) return SendTo(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

LRESULT SetCursorFor(Window* w, WPARAM wp, LPARAM lp) {
    HWND h = w->hwnd;
    // A child first lets its parent decide.
    if ((w->style & WS_CHILD) && HWND(wp) == h) {
        if (Window* p = Find(w->parent)) {
            if (SendTo(p, WM_SETCURSOR, wp, lp)) return TRUE;
        }
    }
    // Signed, because HTERROR is negative; it ends in the default case.
    int hit = int(int16_t(LOWORD(lp)));
    switch (hit) {
    case HTCLIENT:
        if (w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursor(0, IDC_SIZEWE)); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursor(0, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursor(0, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursor(0, IDC_SIZENESW)); return TRUE;
    default: SetCursor(LoadCursor(0, IDC_ARROW)); return FALSE;
    }
}
}  // namespace
}  // namespace user

using namespace user;

// Mouse and key messages are mostly turned into WM_SYSCOMMAND and sent back through the window's
// procedure, which may act on it before it returns here. Those calls can run program code that
// destroys the window, so w must be looked up again before it is used after one.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        if (cs && cs->lpszName) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lparam);
        // The rectangle comes in as the window's and goes out, in place, as the client area's.
        if (r) *r = DefaultClientRect(w, *r);
        return 0;
    }
    case WM_NCHITTEST: return HitTest(w, POINT{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))});
    case WM_NCPAINT: PaintNonClient(w, GetActiveWindow() == hwnd, 0); return 0;
    case WM_NCACTIVATE:
        // A frame already due for painting (a window being shown) gets its state then, painted once.
        if (IsShowing(w) && !w->ncpaint) PaintNonClient(w, wparam != 0, 0);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD) {
            if (Window* p = Find(w->parent)) {
                LRESULT r = SendTo(p, WM_MOUSEACTIVATE, wparam, lparam);
                // A nonzero answer from the parent wins, so a parent returning MA_NOACTIVATE keeps
                // a click in its child from activating the window.
                if (r) return r;
            }
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorFor(w, wparam, lparam);
    case WM_NCLBUTTONDOWN:
        TrackNonClientPress(w, int(int16_t(wparam)), POINT{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))});
        return 0;
    case WM_NCLBUTTONDBLCLK: return NcButtonDoubleClick(w, wparam);
    case WM_SYSCOMMAND: return SysCommand(w, wparam, lparam);
    case WM_SYSKEYDOWN:
        // Child windows hand system keys up one parent at a time, through each parent's procedure,
        // until a window without WS_CHILD acts on them.
        if ((w->style & WS_CHILD) && Find(w->parent)) return SendTo(Find(w->parent), message, wparam, lparam);
        // Bit 29 is set while Alt is held. The close is posted, so the window is not destroyed
        // while this key message is still being handled.
        if ((lparam & (1 << 29)) && wparam == VK_F4) {
            PostMessage(RootOwner(w), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        if ((w->style & WS_CHILD) && Find(w->parent)) return SendTo(Find(w->parent), message, wparam, lparam);
        if ((wparam == VK_MENU && AltReleasedAlone()) || wparam == VK_F10) {
            // With lParam 0 no letter is given, so SysCommand goes to the menu bar rather than the
            // system menu.
            SendTo(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        if ((w->style & WS_CHILD) && Find(w->parent)) return SendTo(Find(w->parent), message, wparam, lparam);
        if (lparam & (1 << 29)) {
            if (wparam == VK_TAB || wparam == VK_ESCAPE) return 0;
            // Alt+F arrives in SysCommand as the letter for the menu bar, Alt+Space as ' ', which
            // opens the system menu.
            SendTo(w, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(BYTE(wparam)));
        }
        return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return EraseBackground(w, HDC(wparam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even when nothing is drawn: they validate the update region,
        // without which WM_PAINT would keep coming.
        HDC hdc = BeginPaint(hwnd, &ps);
        // BeginPaint can send messages to the program, so the window is looked up afresh before
        // its style is read.
        if (hdc && (w = Find(hwnd)) && (w->style & WS_MINIMIZE)) {
            HICON icon = HasClassIcon(w) ? w->cls->icon : LoadIcon(0, IDI_APPLICATION);
            int width = w->client.right - w->client.left;
            // Centred across, 2 pixels from the top: a 72 pixel client area and a 32 pixel icon
            // give x = 20.
            DrawIcon(hdc, (width - GetSystemMetrics(SM_CXICON)) / 2, 2, icon);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lparam);
        // Stored before the calls below, so that the redrawn frame shows the new text. A null
        // pointer clears it.
        w->text = text ? text : "";
        NoteTitle(w);
        a11y::TextChanged(hwnd);
        // WS_CAPTION is made of two bits, one of them WS_BORDER; comparing with the whole mask
        // keeps a merely bordered window from counting as captioned.
        if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_MINIMIZE)) RedrawFrame(hwnd);
        return TRUE;
    }
    case WM_GETTEXT: return CopyText(w, wparam, lparam);
    // Without the terminating zero, so a WM_GETTEXT buffer needs one byte more.
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CTLCOLOR: {
        HDC hdc = HDC(wparam);
        // The high word holds the kind of control. The colours set in its DC serve its text, and
        // the returned brush fills its background.
        int kind = HIWORD(lparam);
        if (kind == CTLCOLOR_SCROLLBAR) {
            SetBkColor(hdc, RGB(255, 255, 255));
            SetTextColor(hdc, RGB(0, 0, 0));
            return LRESULT(GetSysColorBrush(COLOR_SCROLLBAR));
        }
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    case WM_CANCELMODE:
        // Capture held by another window is left alone.
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    // The limits stay as the sender filled them in.
    case WM_GETMINMAXINFO:
    default: return 0;
    }
}
