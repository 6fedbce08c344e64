// A small program for the end-to-end menu tests: a window with the fixture's menu, a message loop
// with its accelerators, and a log of what the window procedure was told.
#pragma once

#include <vector>

#include "automation/harness.h"
#include "menus_fixture.h"
#include "user/user_internal.h"

namespace menutest {

struct Logged {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool menu_was_open;  // a popup or the bar was still being tracked when the message came
};

inline std::vector<Logged> g_log;
inline bool g_gray_edit_on_initmenu = false;  // the window grays Edit whenever its menu is about to be used
inline std::vector<DWORD> g_extra_styles;     // more windows to make (hidden), for the system menu tests
inline std::vector<HWND> g_extra_windows;
inline RECT g_main_place = {40, 30, 640, 430};  // where the main window starts
inline bool g_cascade = false;                  // Options gets a submenu "&More" with Deep and Deeper
inline UINT g_popup_flags = TPM_LEFTALIGN;      // how a right click runs TrackPopupMenu on the Options menu
inline bool g_no_bar = false;                   // the main window drops its menu bar
inline bool g_columns = false;                  // Cards gets a second column: Wide and Narrow
enum : UINT { kWide = 160, kNarrow = 161 };
enum : UINT { kDeep = 150, kDeeper = 151 };
inline constexpr char kTitle[] = "Menu Test";

// A menu is open or the bar is being used: something shows selected, or the menu loop holds the mouse.
inline bool MenuBusy(HWND hwnd) {
    if (GetCapture() == hwnd) return true;
    HMENU bar = GetMenu(hwnd);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        if (GetMenuState(bar, UINT(i), MF_BYPOSITION) & MF_HILITE) return true;
    }
    return user::OpenPopupMenu() != 0;
}

inline LRESULT TestWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITMENU:
        if (g_gray_edit_on_initmenu) EnableMenuItem(HMENU(wparam), kEdit, MF_BYCOMMAND | MF_GRAYED);
        [[fallthrough]];
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_CHAR:
        g_log.push_back({message, wparam, lparam, MenuBusy(hwnd)});
        if (message == WM_SYSCOMMAND) break;
        if (message == WM_COMMAND && wparam == kRandom) {
            // Random grays the whole Cards menu, as a program may, and shows it at once.
            EnableMenuItem(GetMenu(hwnd), 1, MF_BYPOSITION | MF_GRAYED);
            DrawMenuBar(hwnd);
        }
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam))};
        ClientToScreen(hwnd, &pt);
        TrackPopupMenu(GetSubMenu(GetMenu(hwnd), 2), g_popup_flags, pt.x, pt.y, 0, hwnd, nullptr);
        return 0;
    }
    case WM_MENUCHAR:
        // '9' picks the second item of the open menu, '0' closes the menu; other keys beep.
        if (wparam == '9') return MAKELRESULT(1, 2);
        if (wparam == '0') return MAKELRESULT(0, 1);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

inline int TestWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszMenuName = "QUIZ";
    wc.lpszClassName = "menutest";
    RegisterClass(&wc);
    for (DWORD style : g_extra_styles) {
        g_extra_windows.push_back(CreateWindow("menutest", "extra", style, 0, 0, 200, 150, 0, 0, instance, nullptr));
    }
    const RECT& at = g_main_place;
    HWND hwnd = CreateWindow("menutest", kTitle, WS_OVERLAPPEDWINDOW, at.left, at.top, at.right - at.left,
                             at.bottom - at.top, 0, 0, instance, nullptr);
    if (g_no_bar) {
        HMENU bar = GetMenu(hwnd);
        SetMenu(hwnd, 0);
        DestroyMenu(bar);
    }
    if (g_columns) {
        HMENU cards = GetSubMenu(GetMenu(hwnd), 1);
        AppendMenu(cards, MF_STRING | MF_MENUBREAK, kWide, "&Wide");
        AppendMenu(cards, MF_STRING, kNarrow, "&Narrow");
    }
    if (g_cascade) {
        HMENU more = CreatePopupMenu();
        AppendMenu(more, MF_STRING, kDeep, "&Deep");
        AppendMenu(more, MF_STRING, kDeeper, "D&eeper");
        AppendMenu(GetSubMenu(GetMenu(hwnd), 2), MF_POPUP, more, "&More");
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    HACCEL accel = LoadAccelerators(instance, "QUIZ");
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateAccelerator(hwnd, accel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return int(msg.wParam);
}

// The commands the window got, in order; not the system commands that open menus (SC_KEYMENU,
// SC_MOUSEMENU), which are how the window core starts a menu.
inline std::vector<UINT> Commands(UINT message = WM_COMMAND) {
    std::vector<UINT> ids;
    for (const Logged& l : g_log) {
        bool opens_menu = message == WM_SYSCOMMAND && (l.wparam == SC_KEYMENU || l.wparam == SC_MOUSEMENU);
        if (l.message == message && !opens_menu) ids.push_back(l.wparam);
    }
    return ids;
}

// The messages of the log with one of these numbers, in order.
inline std::vector<Logged> Only(std::initializer_list<UINT> messages) {
    std::vector<Logged> found;
    for (const Logged& l : g_log)
        for (UINT m : messages)
            if (l.message == m) found.push_back(l);
    return found;
}

// The screen rectangle of a bar item, through the test harness's own lookup.
inline RECT BarItem(HWND hwnd, int pos) {
    RECT r{};
    EXPECT_TRUE(user::MenuBarItemScreenRect(hwnd, pos, &r)) << "bar item " << pos;
    return r;
}

inline POINT Centre(const RECT& r) { return {int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

}  // namespace menutest
