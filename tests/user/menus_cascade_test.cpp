// Submenus of popups, by keyboard and mouse, and popups kept on the screen near its edges.
#include <vector>

#include "menus_program.h"
#include "user/look/look.h"

namespace {

using namespace menutest;
using automation::Session;

RECT OpenItem(int pos) {
    RECT r{};
    EXPECT_TRUE(user::OpenPopupItemScreenRect(pos, &r)) << "item " << pos << " of the open popup";
    return r;
}

TEST(MenuCascade, RightOpensASubmenuBesideItsItemLeftGoesBackAndEnterChooses) {
    g_cascade = true;
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU options = GetSubMenu(GetMenu(main), 2);
    HMENU more = GetSubMenu(options, 2);
    ASSERT_NE(more, 0);

    s.Alt('O');
    RECT more_item = OpenItem(2);
    s.Press(VK_UP);  // from Sound up, round to More
    s.Press(VK_RIGHT);
    ASSERT_EQ(user::OpenPopupMenu(), more);
    EXPECT_TRUE(GetMenuState(more, 0, MF_BYPOSITION) & MF_HILITE);  // its first item, by keyboard
    RECT deep = OpenItem(0);
    const int frame = look::GetMenuMetrics().popup_frame;
    EXPECT_EQ(deep.top, more_item.top);
    EXPECT_GE(deep.left, more_item.right);
    EXPECT_LE(deep.left - more_item.right, 2 * frame);

    s.Press(VK_LEFT);
    EXPECT_EQ(user::OpenPopupMenu(), options);
    EXPECT_TRUE(GetMenuState(options, 2, MF_BYPOSITION) & MF_HILITE);
    s.Press(VK_RIGHT);
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_EQ(Commands(), std::vector<UINT>{kDeeper});
    EXPECT_FALSE(MenuBusy(main));
}

TEST(MenuCascade, TheMouseOpensASubmenuByPointingAndChoosesInIt) {
    g_cascade = true;
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU more = GetSubMenu(GetSubMenu(GetMenu(main), 2), 2);
    s.ChooseMenu(main, {"Options", "More", "Deep"});
    EXPECT_EQ(Commands(), std::vector<UINT>{kDeep});

    g_log.clear();
    POINT options = Centre(BarItem(main, 2));
    s.ClickAt(options.x, options.y);
    RECT sound = OpenItem(0);
    POINT on_more = Centre(OpenItem(2));
    s.MoveMouse(on_more.x, on_more.y);
    ASSERT_EQ(user::OpenPopupMenu(), more);
    EXPECT_EQ(GetMenuState(more, 0, MF_BYPOSITION) & MF_HILITE, 0u);  // by mouse nothing is selected yet
    // Back on Sound, the submenu closes and Sound is selected.
    POINT on_sound = Centre(sound);
    s.MoveMouse(on_sound.x, on_sound.y);
    HMENU options_menu = GetSubMenu(GetMenu(main), 2);
    EXPECT_EQ(user::OpenPopupMenu(), options_menu);
    EXPECT_TRUE(GetMenuState(options_menu, 0, MF_BYPOSITION) & MF_HILITE);
    EXPECT_TRUE(Commands().empty());
}

TEST(MenuCascade, PopupsNearTheScreenEdgesStayOnTheScreen) {
    g_cascade = true;
    const int screen_w = 1024;
    g_main_place = {screen_w - 260, 40, screen_w, 300};  // the window touches the right edge
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    const int frame = look::GetMenuMetrics().popup_frame;

    // Help lies at the right end of the bar: its popup is pushed left to end at the screen's edge.
    RECT help = BarItem(main, 3);
    s.Alt('H');
    RECT index = OpenItem(0);
    EXPECT_EQ(index.right + frame, screen_w);
    EXPECT_LT(index.left - frame, help.left);
    EXPECT_EQ(index.top - frame, help.bottom);
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);

    // A submenu with no room on its parent's right opens on its left.
    s.Alt('O');
    RECT more_item = OpenItem(2);
    s.Press(VK_UP);
    s.Press(VK_RIGHT);
    RECT deep = OpenItem(0);
    EXPECT_LE(deep.right, more_item.left + 2 * frame);
    EXPECT_LE(deep.right + frame, screen_w);
    EXPECT_GE(deep.left - frame, 0);
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(MenuBusy(main));
}

TEST(MenuCascade, APopupWithNoRoomBelowItsBarItemOpensAboveIt) {
    const int screen_h = 768;
    g_main_place = {40, screen_h - 60, 640, screen_h};
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    const int frame = look::GetMenuMetrics().popup_frame;
    RECT file = BarItem(main, 0);
    s.Alt('F');
    RECT first = OpenItem(0), last = OpenItem(5);
    EXPECT_EQ(last.bottom + frame, file.top);
    EXPECT_EQ(first.left - frame, file.left);
    EXPECT_GE(first.top - frame, 0);
}

TEST(MenuCascade, LeftAndRightMoveBetweenTheColumnsOfAPopupBeforeMovingAlongTheBar) {
    g_columns = true;
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU bar = GetMenu(main);
    HMENU cards = GetSubMenu(bar, 1);
    auto selected = [&] {
        for (int i = 0; i < GetMenuItemCount(cards); ++i)
            if (GetMenuState(cards, UINT(i), MF_BYPOSITION) & MF_HILITE) return int(GetMenuItemID(cards, i));
        return -1;
    };
    s.Alt('C');
    RECT setup = OpenItem(0), wide = OpenItem(3);
    EXPECT_EQ(wide.top, setup.top);  // the second column starts at the top
    EXPECT_GE(wide.left, setup.right);
    s.Press(VK_DOWN);
    s.Press(VK_RIGHT);  // from Edit to the item level with it: Narrow
    EXPECT_EQ(selected(), int(kNarrow));
    s.Press(VK_LEFT);
    EXPECT_EQ(selected(), int(kEdit));
    s.Press(VK_RIGHT);
    s.Press(VK_RIGHT);  // no column further right: on to the next popup of the bar
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 2));
    s.Press(VK_LEFT);
    ASSERT_EQ(user::OpenPopupMenu(), cards);
    s.Press(VK_RIGHT);  // from Setup, the first item, to Wide
    s.Press(VK_RETURN);
    EXPECT_EQ(Commands(), std::vector<UINT>{kWide});
}

}  // namespace
