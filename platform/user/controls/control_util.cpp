// Helpers the standard controls share, and the registration of their classes.
#include "user/controls/control_util.h"

#include <cstring>

#include "win16/kernel.h"

namespace controls {

HWND NotifyTarget(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) parent = GetWindow(hwnd, GW_OWNER);
    return parent;
}

void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = NotifyTarget(hwnd);
    if (!parent) return;
    // The handle fills the low word and the code the high word, where ComboBoxProc reads it with
    // HIWORD. The send is synchronous, so the parent may destroy the control before it returns; a
    // caller that goes on must fetch its state again, as Drop does after CBN_DROPDOWN.
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, code));
}

HBRUSH ControlColor(HWND hwnd, HDC hdc, int kind) {
    HWND parent = NotifyTarget(hwnd);
    HBRUSH brush = 0;
    if (parent) brush = HBRUSH(SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, kind)));
    // Colours the parent set in hdc stay only if it also returned a brush; with 0 they are
    // overwritten here.
    if (!brush) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    return brush;
}

HFONT FontOrSystem(HFONT font) { return font ? font : HFONT(GetStockObject(SYSTEM_FONT)); }

namespace {
bool MetricsOf(HFONT font, TEXTMETRIC* tm) {
    HDC hdc = CreateCompatibleDC(0);
    if (!hdc) return false;
    HGDIOBJ old = SelectObject(hdc, FontOrSystem(font));
    bool ok = GetTextMetrics(hdc, tm) != 0;
    // A font still selected into a DC can't be deleted, so the old one goes back before the DC is
    // destroyed.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return ok;
}
}  // namespace

int FontHeight(HFONT font) {
    TEXTMETRIC tm{};
    // The result must stay positive: Drop divides by it to count the entries that fit.
    if (!MetricsOf(font, &tm) || tm.tmHeight <= 0) return 16;
    return tm.tmHeight;
}

int FontAveWidth(HFONT font) {
    TEXTMETRIC tm{};
    if (!MetricsOf(font, &tm) || tm.tmAveCharWidth <= 0) return 8;
    return tm.tmAveCharWidth;
}

POINT MousePoint(LPARAM lparam) {
    POINT pt;
    // The words are signed, since a captured mouse can lie left of or above the client area:
    // 0xFFFF means -1, not 65535.
    pt.x = int16_t(LOWORD(lparam));
    pt.y = int16_t(HIWORD(lparam));
    return pt;
}

// The high bit of the 16-bit state marks a key held down, which makes the value negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

std::string WindowTextOf(HWND hwnd) {
    int len = GetWindowTextLength(hwnd);
    if (len <= 0) return std::string();
    // The extra byte takes the terminating NUL; the resize below drops it and anything not filled.
    std::string text(size_t(len) + 1, '\0');
    int got = GetWindowText(hwnd, &text[0], len + 1);
    text.resize(got > 0 ? size_t(got) : 0);
    return text;
}

int CopyOut(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    size_t n = text.size();
    // Longer text is cut to leave room for the NUL: with size 15, 20 characters become 14 and the
    // NUL goes to index 14.
    if (n > size_t(size - 1)) n = size_t(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

void ExcludeOverlappingSiblings(HWND hwnd, HDC hdc) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    RECT mine;
    GetWindowRect(hwnd, &mine);
    for (HWND sib = GetWindow(hwnd, GW_HWNDFIRST); sib; sib = GetWindow(sib, GW_HWNDNEXT)) {
        if (sib == hwnd || !IsWindowVisible(sib)) continue;
        RECT theirs, overlap;
        GetWindowRect(sib, &theirs);
        if (!IntersectRect(&overlap, &mine, &theirs)) continue;
        // A sibling that covers the whole control is the control's container, not a control on it.
        if (EqualRect(&overlap, &mine)) continue;
        POINT tl{overlap.left, overlap.top}, br{overlap.right, overlap.bottom};
        // Both window rectangles are in screen coordinates, while clipping takes those of hdc,
        // here the client area's.
        ScreenToClient(hwnd, &tl);
        ScreenToClient(hwnd, &br);
        ExcludeClipRect(hdc, tl.x, tl.y, br.x, br.y);
    }
}

void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor) {
    WNDCLASS wc{};
    wc.style = UINT(style | CS_GLOBALCLASS);
    wc.lpfnWndProc = proc;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, cursor ? cursor : IDC_ARROW);
    // With no class brush, default erasing fills nothing; the background is left to the control's
    // procedure.
    wc.hbrBackground = 0;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace controls

namespace user {

// Must run before a combo box is created, because its WM_CREATE makes LISTBOX and EDIT windows by
// class name.
void RegisterControlClasses() {
    using namespace controls;
    RegisterControlClass("STATIC", StaticProc, 0, nullptr);
    RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS, nullptr);
    RegisterControlClass("EDIT", EditProc, CS_DBLCLKS, IDC_IBEAM);
    RegisterControlClass("LISTBOX", ListBoxProc, CS_DBLCLKS, nullptr);
    RegisterControlClass("COMBOBOX", ComboBoxProc, CS_DBLCLKS, nullptr);
    RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS, nullptr);
}

}  // namespace user
