// The system menu: its items as each window style allows, grayed as the window's state makes them,
// opened from the caption box or Alt+Space, and its choice sent as WM_SYSCOMMAND.
#include <string>
#include <vector>

#include "menus_program.h"
#include "user/look/look.h"

namespace {

using namespace menutest;
using automation::Session;

std::vector<UINT> ItemIds(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

bool Grayed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

TEST(SystemMenu, ItHoldsTheItemsTheStyleAllows) {
    const UINT sep = 0;
    struct Case {
        const char* what;
        DWORD style;
        std::vector<UINT> ids;  // 0 for a separator
    };
    const std::vector<Case> cases = {
        {"an overlapped window",
         WS_OVERLAPPEDWINDOW,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, sep, SC_CLOSE, sep, SC_TASKLIST}},
        {"no maximize box, no thick frame",
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         {SC_RESTORE, SC_MOVE, SC_MINIMIZE, sep, SC_CLOSE, sep, SC_TASKLIST}},
        {"a dialog-like popup", WS_POPUP | WS_CAPTION | WS_SYSMENU, {SC_MOVE, sep, SC_CLOSE}},
    };
    for (const Case& c : cases) g_extra_styles.push_back(c.style | WS_SYSMENU);
    g_extra_styles.push_back(WS_OVERLAPPED | WS_CAPTION);  // no system menu at all
    Session s(TestWinMain, &kResources);
    ASSERT_EQ(g_extra_windows.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        HMENU menu = GetSystemMenu(g_extra_windows[i], FALSE);
        ASSERT_NE(menu, 0);
        EXPECT_EQ(ItemIds(menu), cases[i].ids);
        EXPECT_EQ(GetSystemMenu(g_extra_windows[i], FALSE), menu);  // the same copy each time
        char text[32];
        GetMenuString(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "&Close\tAlt+F4");
    }
    EXPECT_EQ(GetSystemMenu(g_extra_windows.back(), FALSE), 0);
    // Reverting drops the window's copy; the next one is made afresh.
    HMENU first = GetSystemMenu(g_extra_windows[0], FALSE);
    DeleteMenu(first, SC_CLOSE, MF_BYCOMMAND);
    EXPECT_EQ(GetSystemMenu(g_extra_windows[0], TRUE), 0);
    EXPECT_EQ(GetMenuItemCount(first), -1);
    EXPECT_NE(GetMenuState(GetSystemMenu(g_extra_windows[0], FALSE), SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetSystemMenu(HWND(0xFFF0), FALSE), 0);
}

TEST(SystemMenu, TheCaptionBoxOpensItAndItsChoiceIsASystemCommand) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU menu = GetSystemMenu(main, FALSE);
    RECT window = s.ScreenRect(main);
    RECT at_zero = window;
    OffsetRect(&at_zero, -window.left, -window.top);
    RECT box = look::SysMenuBoxRect(at_zero, DWORD(GetWindowLong(main, GWL_STYLE)), 0);
    OffsetRect(&box, window.left, window.top);
    ASSERT_FALSE(IsRectEmpty(&box));

    s.ClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    RECT first{};
    ASSERT_TRUE(user::OpenPopupItemScreenRect(0, &first));
    EXPECT_GE(first.top, box.bottom);  // below the box
    // A window in its normal state: nothing to restore; the rest can be done.
    EXPECT_TRUE(Grayed(menu, SC_RESTORE));
    for (UINT id : {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) EXPECT_FALSE(Grayed(menu, id)) << id;
    std::vector<Logged> told = Only({WM_INITMENU, WM_INITMENUPOPUP});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].message, UINT(WM_INITMENU));
    EXPECT_EQ(told[0].wparam, menu);
    EXPECT_EQ(told[1].wparam, menu);
    EXPECT_EQ(HIWORD(told[1].lparam), 1);  // a system menu

    s.Press('X');  // Ma&ximize
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_MAXIMIZE});
    EXPECT_TRUE(IsZoomed(main));

    // Maximized: Restore comes back; Move, Size and Maximize are grayed.
    g_log.clear();
    s.Press(' ', display::kModAlt);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    EXPECT_FALSE(Grayed(menu, SC_RESTORE));
    for (UINT id : {SC_MOVE, SC_SIZE, SC_MAXIMIZE}) EXPECT_TRUE(Grayed(menu, id)) << id;
    s.Press('M');  // Move is grayed: nothing happens, the menu stays
    EXPECT_TRUE(Commands(WM_SYSCOMMAND).empty());
    s.Press(VK_RETURN);  // the selected item, Move, still grayed
    EXPECT_TRUE(Commands(WM_SYSCOMMAND).empty());
    s.Press(VK_UP);
    s.Press(VK_RETURN);  // Restore
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_RESTORE});
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(user::OpenPopupMenu(), 0);
}

TEST(SystemMenu, AMinimizedWindowsMenuOpensAboveItsIconWithItsStates) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU menu = GetSystemMenu(main, FALSE);
    s.Press(' ', display::kModAlt);
    s.Press('N');  // Mi&nimize
    ASSERT_TRUE(IsIconic(main));
    RECT icon = s.ScreenRect(main);
    // A click on the icon opens its system menu, as Alt+Space does once the icon is active.
    s.ClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    s.Press(VK_ESCAPE);
    ASSERT_EQ(user::OpenPopupMenu(), 0);
    EXPECT_TRUE(IsIconic(main));
    g_log.clear();
    s.Press(' ', display::kModAlt);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    RECT last{};
    ASSERT_TRUE(user::OpenPopupItemScreenRect(GetMenuItemCount(menu) - 1, &last));
    EXPECT_LE(last.bottom, icon.top);
    for (UINT id : {SC_RESTORE, SC_MOVE, SC_MAXIMIZE}) EXPECT_FALSE(Grayed(menu, id)) << id;
    for (UINT id : {SC_SIZE, SC_MINIMIZE}) EXPECT_TRUE(Grayed(menu, id)) << id;
    s.Press('R');
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_RESTORE});
}

TEST(SystemMenu, FromTheBarLeftReachesTheBoxAndItsChoiceIsASystemCommand) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    RECT window = s.ScreenRect(main);
    RECT at_zero = window;
    OffsetRect(&at_zero, -window.left, -window.top);
    RECT box = look::SysMenuBoxRect(at_zero, DWORD(GetWindowLong(main, GWL_STYLE)), 0);
    OffsetRect(&box, window.left, window.top);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const uint32_t plain = s.Pixel(cx, cy);

    s.Press(VK_MENU);
    s.Press(VK_LEFT);
    EXPECT_EQ(s.Pixel(cx, cy), ~plain & 0xFFFFFFu);  // the box shown selected
    s.Press(VK_DOWN);
    ASSERT_EQ(user::OpenPopupMenu(), GetSystemMenu(main, FALSE));
    std::vector<Logged> told = Only({WM_INITMENUPOPUP});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(HIWORD(told[0].lparam), 1);  // a system menu
    s.Press('X');
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_MAXIMIZE});
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(IsZoomed(main));

    // Left again and Escape: the box is plain once the menu is left.
    window = s.ScreenRect(main);
    at_zero = window;
    OffsetRect(&at_zero, -window.left, -window.top);
    box = look::SysMenuBoxRect(at_zero, DWORD(GetWindowLong(main, GWL_STYLE)), 0);
    OffsetRect(&box, window.left, window.top);
    const int mx = (box.left + box.right) / 2, my = (box.top + box.bottom) / 2;
    const uint32_t maximized_plain = s.Pixel(mx, my);
    s.Press(VK_MENU);
    s.Press(VK_LEFT);
    EXPECT_NE(s.Pixel(mx, my), maximized_plain);
    s.Press(VK_ESCAPE);
    EXPECT_EQ(s.Pixel(mx, my), maximized_plain);
    EXPECT_FALSE(MenuBusy(main));
}

TEST(SystemMenu, AltAloneOnAWindowWithoutABarSelectsTheBox) {
    g_no_bar = true;
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    ASSERT_EQ(GetMenu(main), 0);
    HMENU menu = GetSystemMenu(main, FALSE);
    s.Press(VK_MENU);
    EXPECT_EQ(GetCapture(), main);  // in the menu, nothing open yet
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    s.Press(VK_RETURN);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    s.Press(VK_ESCAPE);
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    s.Press(VK_DOWN);
    ASSERT_EQ(user::OpenPopupMenu(), menu);
    s.Press('C');  // &Close
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_CLOSE});
    EXPECT_FALSE(s.Running());
}

}  // namespace
