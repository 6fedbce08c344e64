// The window class that shows an open popup menu. The window only draws its menu; the tracking loop
// reads all input itself (it holds the mouse capture), so the window needs no input handling.
#include "user/look/look.h"
#include "user/menus/menu_internal.h"
#include "user/user_internal.h"

namespace menus {
namespace {

constexpr char kPopupClassName[] = "MenuPopup";

struct PopupData : user::WindowState {
    HMENU menu = 0;
    PopupLayout layout;
};

void PaintPopup(HWND hwnd, HDC hdc) {
    auto* data = user::StateOf<PopupData>(hwnd);
    Menu* menu = data ? FindMenu(data->menu) : nullptr;
    if (!menu) return;
    RECT all;
    SetRect(&all, 0, 0, data->layout.width, data->layout.height);
    look::DrawPopupFrame(hdc, all);
    const int frame = look::GetMenuMetrics().popup_frame;
    for (int x : data->layout.column_lines) look::DrawPopupColumnLine(hdc, x, frame, data->layout.height - frame);
    for (size_t i = 0; i < menu->items.size() && i < data->layout.items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        look::DrawPopupItem(hdc, data->layout.items[i], item.text.c_str(), (item.flags & MF_HILITE) != 0,
                            item.IsGrayed(), (item.flags & MF_CHECKED) != 0, item.IsSeparator(), item.IsPopup());
    }
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) PaintPopup(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;                 // the paint covers every pixel
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // the activation stays where it is
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

HWND OpenPopupWindow(HWND owner, HMENU menu, int x, int y, const PopupLayout& layout) {
    // Kept on the screen: pushed back from the right and bottom edges, never past the top left.
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    if (x + layout.width > screen_w) x = screen_w - layout.width;
    if (y + layout.height > screen_h) y = screen_h - layout.height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kPopupClassName, "", WS_POPUP, x, y, layout.width, layout.height, owner,
                               0, GetWindowInstance(owner), nullptr);
    if (!hwnd) return 0;
    if (PopupData* data = user::Attach<PopupData>(hwnd)) {
        data->menu = menu;
        data->layout = layout;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd);
    return hwnd;
}

void RedrawPopupWindow(HWND popup) {
    InvalidateRect(popup, nullptr, FALSE);
    UpdateWindow(popup);
}

}  // namespace menus

namespace user {

void RegisterMenuClasses() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = menus::PopupProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = menus::kPopupClassName;
    RegisterClass(&wc);
}

}  // namespace user
