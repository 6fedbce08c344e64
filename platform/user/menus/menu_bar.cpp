// A window's menu bar: its height, its picture, and where its items lie on the screen.
#include "user/harness_hooks.h"
#include "user/look/look.h"
#include "user/menus/menu_internal.h"
#include "user/user_internal.h"

namespace menus {

// Two shifts lead to screen coordinates: the window's origin is added to the bar, then the bar's
// origin to each item. With the window at x = 100, the bar at 4 and an item at 40, the item lies
// at 144. The outputs are written only after the checks pass, and LayOutBar gets the same width as
// in PaintMenuBar, so the rectangles match the picture.
bool BarItemScreenRects(HWND hwnd, HMENU menu, std::vector<RECT>* items, RECT* bar) {
    RECT in_window, window;
    if (!menu || !FindMenu(menu) || !user::GetMenuBarRect(hwnd, &in_window)) return false;
    GetWindowRect(hwnd, &window);
    *bar = in_window;
    OffsetRect(bar, window.left, window.top);
    BarLayout layout = LayOutBar(menu, bar->right - bar->left);
    items->clear();
    for (RECT r : layout.items) {
        OffsetRect(&r, bar->left, bar->top);
        items->push_back(r);
    }
    return true;
}

void PaintBarNow(HWND hwnd) {
    HMENU menu = GetMenu(hwnd);
    RECT bar;
    if (!menu || !user::GetMenuBarRect(hwnd, &bar)) return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    // A window DC has its origin at the window's corner, so the bar rectangle needs no shift.
    // Position -1 matches no item and leaves the highlight to MF_HILITE.
    user::PaintMenuBar(menu, hdc, bar, -1);
    ReleaseDC(hwnd, hdc);
}

}  // namespace menus

namespace user {

int MenuBarHeight(HMENU menu, int width) {
    if (!menus::FindMenu(menu)) return 0;
    return menus::LayOutBar(menu, width).height;
}

void PaintMenuBar(HMENU menu, HDC hdc, const RECT& bar, int hilite_pos) {
    menus::Menu* m = menus::FindMenu(menu);
    if (!m || IsRectEmpty(&bar)) return;
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
    // The bar's last pixel row is the black line between the bar and the client area.
    const int text_bottom = bar.bottom - 1;
    // The layout has one rectangle per menu item in the same order, so one index serves both.
    menus::BarLayout layout = menus::LayOutBar(menu, bar.right - bar.left);
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const menus::MenuItem& item = m->items[i];
        RECT r = layout.items[i];
        OffsetRect(&r, bar.left, bar.top);
        if (r.bottom > text_bottom) r.bottom = int16_t(text_bottom);
        // In a bar 18 high, a first row of 0 to 18 is cut to 17, and a row starting at 18 is
        // skipped.
        if (r.top >= r.bottom || item.IsSeparator()) continue;
        // Without a tab, find returns npos and substr takes the whole text.
        std::string label = item.text.substr(0, item.text.find('\t'));
        bool hilite = int(i) == hilite_pos || (item.flags & MF_HILITE);
        look::DrawMenuBarItem(hdc, r, label.c_str(), hilite, item.IsGrayed());
    }
    RECT line = bar;
    line.top = int16_t(text_bottom);
    FillRect(hdc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
}

bool MenuBarItemScreenRect(HWND hwnd, int pos, RECT* rect) {
    std::vector<RECT> items;
    RECT bar;
    if (!rect || pos < 0 || !menus::BarItemScreenRects(hwnd, GetMenu(hwnd), &items, &bar)) return false;
    if (size_t(pos) >= items.size()) return false;
    *rect = items[size_t(pos)];
    return true;
}

}  // namespace user

void DrawMenuBar(HWND hwnd) {
    if (IsWindow(hwnd)) user::RedrawFrame(hwnd);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT flags) {
    // Only the position bit is passed on, so the highlight bits stay out of the search.
    menus::ItemRef ref = menus::FindItem(menu, id, flags & MF_BYPOSITION);
    if (!ref) return FALSE;
    menus::MenuItem& item = *ref.item();
    item.flags = (item.flags & ~UINT(MF_HILITE)) | (flags & MF_HILITE);
    // The flag changes in any menu, but the bar is repainted only when this menu is the window's
    // own.
    if (IsWindow(hwnd) && GetMenu(hwnd) == menu) menus::PaintBarNow(hwnd);
    return TRUE;
}
