// The system menu of each window: made on first use from the window's style, its states following
// the window's state (see RefreshSystemMenu).
#include <map>

#include "user/menus/menu_internal.h"

namespace {

// One copy per window that asked for it. Entries of windows that are gone are dropped on the next use.
std::map<HWND, HMENU>& Copies() {
    static std::map<HWND, HMENU> copies;
    return copies;
}

void DropCopiesOfDeadWindows() {
    auto& copies = Copies();
    for (auto it = copies.begin(); it != copies.end();) {
        if (!IsWindow(it->first) || !menus::FindMenu(it->second)) {
            DestroyMenu(it->second);
            it = copies.erase(it);
        } else {
            ++it;
        }
    }
}

HMENU BuildSystemMenu(DWORD style) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    bool boxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    if (boxes) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    if (style & WS_THICKFRAME) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    if (style & WS_MINIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    if (style & WS_MAXIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Dialogs and other popups have no task switching of their own.
    if (!(style & WS_POPUP)) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
    }
    return menu;
}

void SetGrayed(HMENU menu, UINT command, bool grayed) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    DropCopiesOfDeadWindows();
    if (!IsWindow(hwnd)) return 0;
    auto& copies = Copies();
    auto it = copies.find(hwnd);
    if (revert) {
        if (it != copies.end()) {
            DestroyMenu(it->second);
            copies.erase(it);
        }
        return 0;
    }
    if (it != copies.end()) return it->second;
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & WS_SYSMENU)) return 0;
    HMENU menu = BuildSystemMenu(style);
    if (!menu) return 0;
    copies[hwnd] = menu;
    menus::RefreshSystemMenu(hwnd, menu);
    return menu;
}

namespace menus {

void RefreshSystemMenu(HWND hwnd, HMENU menu) {
    bool minimized = IsIconic(hwnd) != 0;
    bool maximized = IsZoomed(hwnd) != 0;
    SetGrayed(menu, SC_RESTORE, !minimized && !maximized);
    SetGrayed(menu, SC_MOVE, maximized);
    SetGrayed(menu, SC_SIZE, minimized || maximized);
    SetGrayed(menu, SC_MINIMIZE, minimized);
    SetGrayed(menu, SC_MAXIMIZE, maximized);
    SetGrayed(menu, SC_CLOSE, (GetClassWord(hwnd, GCW_STYLE) & CS_NOCLOSE) != 0);
}

}  // namespace menus
