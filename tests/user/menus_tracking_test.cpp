// Menus driven as a user drives them, through the headless driver's input: the keyboard across the
// bar and in popups, the mouse on the bar and in popups, what the window is told and when, and the
// pictures of an open menu.
#include <cstdlib>
#include <string>
#include <vector>

#include "menus_program.h"
#include "user/look/look.h"
#include "user/menus/menu_internal.h"

namespace {

using namespace menutest;
using automation::Session;

constexpr unsigned kAlt = display::kModAlt;
constexpr int kSystem = -2;

struct Key {
    int vk;
    unsigned mods;
};

// Closes whatever a case left open, so the next case starts from the plain window.
void CloseMenus(Session& s, HWND main) {
    for (int i = 0; i < 4 && MenuBusy(main); ++i) s.Press(VK_ESCAPE);
    ASSERT_FALSE(MenuBusy(main));
}

int HilitedPos(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
}

TEST(MenuTracking, TheKeyboardMovesAcrossTheBarAndThroughPopups) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    ASSERT_NE(main, 0);
    HMENU bar = GetMenu(main);
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<UINT> commands;
        int open;      // bar position whose popup is open afterwards, -1 none, kSystem the system menu
        int bar;       // the bar item shown selected afterwards, -1 none
        int selected;  // the item selected in the open popup, -1 none
    };
    const Case cases[] = {
        {"Alt alone selects the first bar item", {{VK_MENU, 0}}, {}, -1, 0, -1},
        {"Enter opens it with its first item selected", {{VK_MENU, 0}, {VK_RETURN, 0}}, {}, 0, 0, 0},
        {"Enter in the popup chooses", {{VK_MENU, 0}, {VK_RETURN, 0}, {VK_RETURN, 0}}, {kNew}, -1, -1, -1},
        {"Down on the bar opens the popup", {{VK_MENU, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}}, {}, 1, 1, 0},
        {"Alt+mnemonic opens that popup", {{'O', kAlt}}, {}, 2, 2, 0},
        {"a mnemonic in the popup chooses", {{'F', kAlt}, {'O', 0}}, {kOpen}, -1, -1, -1},
        {"Right moves to the next popup", {{'F', kAlt}, {VK_RIGHT, 0}}, {}, 1, 1, 0},
        {"Left from the first goes to the system menu's box", {{VK_MENU, 0}, {VK_LEFT, 0}}, {}, -1, -1, -1},
        {"a second Left wraps to the last", {{VK_MENU, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}}, {}, -1, 3, -1},
        {"Right from the last opens the system menu", {{'H', kAlt}, {VK_RIGHT, 0}}, {}, kSystem, -1, 0},
        {"Right from there wraps to the first", {{'H', kAlt}, {VK_RIGHT, 0}, {VK_RIGHT, 0}}, {}, 0, 0, 0},
        {"Space on the bar opens the system menu", {{VK_MENU, 0}, {VK_SPACE, 0}}, {}, kSystem, -1, 0},
        {"Left from the system menu opens the last", {{VK_MENU, 0}, {VK_SPACE, 0}, {VK_LEFT, 0}}, {}, 3, 3, 0},
        {"Down skips the separator",
         {{'F', kAlt}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}},
         {},
         0,
         0,
         5},
        {"Up from the first item wraps to the last", {{'F', kAlt}, {VK_UP, 0}, {VK_RETURN, 0}}, {kExit}, -1, -1, -1},
        {"a grayed item is selected but not chosen",
         {{'F', kAlt}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         {},
         0,
         0,
         2},
        {"the mnemonic of a grayed item chooses nothing", {{'C', kAlt}, {'R', 0}}, {}, 1, 1, 2},
        {"Escape closes the popup and keeps the bar", {{'C', kAlt}, {VK_ESCAPE, 0}}, {}, -1, 1, -1},
        {"a second Escape leaves the menu", {{'C', kAlt}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, {}, -1, -1, -1},
        {"Alt leaves the menu", {{'O', kAlt}, {VK_MENU, 0}}, {}, -1, -1, -1},
        {"a letter no item has keeps the menu open", {{'F', kAlt}, {'Q', 0}}, {}, 0, 0, 0},
        {"Alt with a letter no bar item has opens nothing", {{'Q', kAlt}}, {}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        for (const Key& k : c.keys) s.Press(k.vk, k.mods);
        EXPECT_EQ(Commands(), c.commands);
        HMENU want_open = c.open == kSystem ? GetSystemMenu(main, FALSE) : c.open >= 0 ? GetSubMenu(bar, c.open) : 0;
        EXPECT_EQ(user::OpenPopupMenu(), want_open);
        EXPECT_EQ(HilitedPos(bar), c.bar);
        if (want_open) {
            EXPECT_EQ(HilitedPos(want_open), c.selected);
        }
        for (const Logged& l : g_log) {
            if (l.message == WM_COMMAND) {
                EXPECT_FALSE(l.menu_was_open);  // the command comes after the menu has closed
                EXPECT_EQ(l.lparam, 0);
            }
        }
        CloseMenus(s, main);
    }
}

TEST(MenuTracking, TheWindowHearsOfTheMenuBeforeItShowsAndAMissedLetterBeeps) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU bar = GetMenu(main);
    s.Alt('C');
    std::vector<Logged> told = Only({WM_INITMENU, WM_INITMENUPOPUP});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].message, UINT(WM_INITMENU));
    EXPECT_EQ(told[0].wparam, bar);
    EXPECT_EQ(told[1].message, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(told[1].wparam, GetSubMenu(bar, 1));
    EXPECT_EQ(LOWORD(told[1].lparam), 1);  // its position in the bar
    EXPECT_EQ(HIWORD(told[1].lparam), 0);  // not the system menu
    int beeps = s.Beeps();
    s.Press('Z');
    EXPECT_EQ(s.Beeps(), beeps + 1);
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 1));

    // Each move tells the window what is selected; closing tells it with 0xFFFF and no menu.
    g_log.clear();
    s.Press(VK_DOWN);
    s.Press(VK_DOWN);
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    std::vector<Logged> selects = Only({WM_MENUSELECT});
    ASSERT_EQ(selects.size(), 3u);
    EXPECT_EQ(selects[0].wparam, UINT(kEdit));
    EXPECT_EQ(HIWORD(selects[0].lparam), GetSubMenu(bar, 1));
    EXPECT_EQ(selects[1].wparam, UINT(kRun));
    EXPECT_TRUE(LOWORD(selects[1].lparam) & MF_GRAYED);
    EXPECT_EQ(LOWORD(selects[2].lparam), 0xFFFF);
    EXPECT_EQ(HIWORD(selects[2].lparam), 0);
}

TEST(MenuTracking, DrawMenuBarShowsAChangedStateAtOnce) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    RECT cards = BarItem(main, 1);
    auto count = [&](uint32_t color) {
        int n = 0;
        for (int y = cards.top; y < cards.bottom - 1; ++y)
            for (int x = cards.left; x < cards.right; ++x) n += s.Pixel(x, y) == color;
        return n;
    };
    const uint32_t text = 0x000000, gray = 0x808080;
    EXPECT_GT(count(text), 0);
    EXPECT_EQ(count(gray), 0);
    s.Alt('O');
    s.Press('R');  // the program grays Cards and calls DrawMenuBar
    ASSERT_EQ(Commands(), std::vector<UINT>{kRandom});
    EXPECT_EQ(count(text), 0);
    EXPECT_GT(count(gray), 0);
    // A grayed popup of the bar does not open.
    s.Alt('C');
    EXPECT_EQ(user::OpenPopupMenu(), 0);
}

TEST(MenuTracking, TheMouseOpensChoosesAndSwitchesPopups) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU bar = GetMenu(main);

    s.ChooseMenu(main, {"File", "Open..."});
    EXPECT_EQ(Commands(), std::vector<UINT>{kOpen});
    EXPECT_FALSE(MenuBusy(main));

    // A click on a grayed item sends nothing and leaves the menu open.
    g_log.clear();
    s.ChooseMenu(main, {"File", "Save"});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 0));

    // Moving along the bar switches popups; a click outside every menu closes it, choosing nothing.
    POINT options = Centre(BarItem(main, 2));
    s.MoveMouse(options.x, options.y);
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 2));
    EXPECT_EQ(HilitedPos(bar), 2);
    RECT client = s.ClientScreenRect(main);
    s.ClickAt(client.right - 20, client.bottom - 20);
    EXPECT_FALSE(MenuBusy(main));
    EXPECT_TRUE(Commands().empty());

    // A click on the open item's title closes its menu.
    POINT file = Centre(BarItem(main, 0));
    s.ClickAt(file.x, file.y);
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 0));
    s.ClickAt(file.x, file.y);
    EXPECT_FALSE(MenuBusy(main));
}

TEST(MenuTracking, PressDragAndReleaseChoosesAndAReleaseElsewhereKeepsTheMenuOpen) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU bar = GetMenu(main);
    RECT file_item = BarItem(main, 0);
    // Where Setup will lie in the Cards popup, which opens below its bar item.
    RECT cards_item = BarItem(main, 1);
    menus::PopupLayout cards = menus::LayOutPopup(GetSubMenu(bar, 1));
    RECT setup = cards.items[0];
    OffsetRect(&setup, cards_item.left, cards_item.bottom);
    POINT from = Centre(cards_item), to = Centre(setup);
    s.Drag(from.x, from.y, to.x, to.y);
    EXPECT_EQ(Commands(), std::vector<UINT>{kSetup});

    g_log.clear();
    RECT client = s.ClientScreenRect(main);
    POINT start = Centre(file_item);
    s.Drag(start.x, start.y, client.right - 30, client.bottom - 30);
    EXPECT_EQ(user::OpenPopupMenu(), GetSubMenu(bar, 0));
    EXPECT_TRUE(Commands().empty());
}

TEST(MenuTracking, TheOpenPopupLiesBelowItsBarItemAndShowsTheSelectionInTheHighlightColour) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    RECT cards_item = BarItem(main, 1);
    POINT cards = Centre(cards_item);
    s.ClickAt(cards.x, cards.y);
    RECT setup{}, edit{};
    ASSERT_TRUE(user::OpenPopupItemScreenRect(0, &setup));
    ASSERT_TRUE(user::OpenPopupItemScreenRect(1, &edit));
    const int frame = look::GetMenuMetrics().popup_frame;
    EXPECT_EQ(setup.left - frame, cards_item.left);
    EXPECT_EQ(setup.top - frame, cards_item.bottom);

    const uint32_t highlight = 0x000080, menu = 0xFFFFFF, black = 0x000000;
    EXPECT_EQ(s.Pixel(cards_item.left + 1, cards_item.top + 1), highlight);
    EXPECT_EQ(s.Pixel(setup.left - frame, (setup.top + setup.bottom) / 2), black);  // the popup's frame
    EXPECT_EQ(s.Pixel(setup.left + 1, setup.top + 1), menu);                        // nothing selected yet

    POINT on_setup = Centre(setup);
    s.MoveMouse(on_setup.x, on_setup.y);
    EXPECT_EQ(s.Pixel(setup.left + 1, setup.top + 1), highlight);
    EXPECT_EQ(s.Pixel(edit.left + 1, edit.top + 1), menu);
    s.Press(VK_DOWN);
    EXPECT_EQ(s.Pixel(setup.left + 1, setup.top + 1), menu);
    EXPECT_EQ(s.Pixel(edit.left + 1, edit.top + 1), highlight);

    // Closed, the menu leaves the window as it was: no popup above it, the bar item unselected.
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    EXPECT_EQ(WindowFromPoint(Centre(edit)), main);
    EXPECT_EQ(s.Pixel(cards_item.left + 1, cards_item.top + 1), menu);
}

TEST(MenuTracking, TrackPopupMenuRunsAFloatingPopupAtThePoint) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    HMENU options = GetSubMenu(GetMenu(main), 2);
    RECT client = s.ClientScreenRect(main);
    s.ClickAt(client.left + 50, client.top + 60, display::MouseButton::Right);
    ASSERT_EQ(user::OpenPopupMenu(), options);
    RECT sound{};
    ASSERT_TRUE(user::OpenPopupItemScreenRect(0, &sound));
    const int frame = look::GetMenuMetrics().popup_frame;
    EXPECT_EQ(sound.left - frame, client.left + 50);
    EXPECT_EQ(sound.top - frame, client.top + 60);
    s.Press('R');
    EXPECT_EQ(Commands(), std::vector<UINT>{kRandom});
    EXPECT_EQ(user::OpenPopupMenu(), 0);
}

TEST(MenuTracking, WithTheRightButtonFlagACenteredPopupChoosesByTheRightButton) {
    g_popup_flags = TPM_CENTERALIGN | TPM_RIGHTBUTTON;
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    RECT client = s.ClientScreenRect(main);
    const int x = client.left + 200, y = client.top + 80;
    s.ClickAt(x, y, display::MouseButton::Right);
    RECT sound{}, random{};
    ASSERT_TRUE(user::OpenPopupItemScreenRect(0, &sound));
    ASSERT_TRUE(user::OpenPopupItemScreenRect(1, &random));
    const int frame = look::GetMenuMetrics().popup_frame;
    EXPECT_LE(std::abs((sound.left - frame + sound.right + frame) / 2 - x), 1);  // centred on x
    EXPECT_EQ(sound.top - frame, y);
    POINT on_random = Centre(random);
    s.ClickAt(on_random.x, on_random.y, display::MouseButton::Right);
    EXPECT_EQ(Commands(), std::vector<UINT>{kRandom});
}

TEST(MenuTracking, TheWindowMayAnswerALetterNoItemHas) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    int beeps = s.Beeps();
    s.Alt('O');
    s.Press('9');  // the window picks the second item
    EXPECT_EQ(Commands(), std::vector<UINT>{kRandom});
    s.Alt('O');
    s.Press('0');  // the window closes the menu
    EXPECT_FALSE(MenuBusy(main));
    EXPECT_EQ(s.Beeps(), beeps);
}

}  // namespace
