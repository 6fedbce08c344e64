// What the menu files need of each other: layout, the bar's painting, popup windows, the system menu.
#pragma once

#include <vector>

#include "user/menus/menu_object.h"

namespace menus {

// ---- Layout (menu_layout.cpp) -------------------------------------------------------------------------
// A bar's items for a bar this wide, relative to its top left; height covers all its rows.
struct BarLayout {
    std::vector<RECT> items;
    int height = 0;
};
BarLayout LayOutBar(HMENU menu, int width);
// A popup's items relative to its window's top left, and the window's size; column_lines holds the
// x of each line between columns (MF_MENUBARBREAK).
struct PopupLayout {
    std::vector<RECT> items;
    std::vector<int> column_lines;
    int width = 0;
    int height = 0;
};
PopupLayout LayOutPopup(HMENU menu);

// ---- The bar of a window (menu_bar.cpp) --------------------------------------------------------------------
// The screen rectangles of the items of the window's bar; false when it has none.
bool BarItemScreenRects(HWND hwnd, HMENU menu, std::vector<RECT>* items, RECT* bar);
// Draws the window's bar at once, items shown as their MF_HILITE says.
void PaintBarNow(HWND hwnd);

// ---- Popup windows (popup_window.cpp) ---------------------------------------------------------------------
// A popup showing menu, its top left at x, y (moved as needed to lie on the screen), owned by owner,
// shown without taking the activation. Returns 0 when the window cannot be made.
HWND OpenPopupWindow(HWND owner, HMENU menu, int x, int y, const PopupLayout& layout);
void RedrawPopupWindow(HWND popup);

// ---- The system menu (system_menu.cpp) -----------------------------------------------------------------------
// Grays the items the window's state rules out (Restore of a normal window, Size of a maximized one...).
void RefreshSystemMenu(HWND hwnd, HMENU menu);

}  // namespace menus
