// Accelerators through real key presses: character entries and virtual-key entries with their exact
// modifiers, the key of a grayed item swallowed without a command, the window's WM_INITMENU first.
#include <string>
#include <vector>

#include "menus_program.h"

namespace {

using namespace menutest;
using automation::Session;

bool GotChar(WPARAM ch) {
    for (const Logged& l : g_log)
        if (l.message == WM_CHAR && l.wparam == ch) return true;
    return false;
}

TEST(MenuAccelerators, KeysGiveTheirCommandsOnlyWithTheModifiersTheEntryAsks) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    ASSERT_NE(main, 0);
    struct Case {
        const char* what;
        int vk;
        unsigned mods;
        UINT command;       // 0: none
        WPARAM stray_char;  // a character that must (still) reach the window, 0: none
    };
    const unsigned ctrl = display::kModCtrl, shift = display::kModShift, alt = display::kModAlt;
    const Case cases[] = {
        {"Ctrl+E, a character entry", 'E', ctrl, kEdit, 0},
        {"F1, a virtual-key entry", VK_F1, 0, kIndex, 0},
        {"Shift+F1: F1's entry asks for no Shift", VK_F1, shift, 0, 0},
        {"Ctrl+F1", VK_F1, ctrl, 0, 0},
        {"Alt+F1", VK_F1, alt, 0, 0},
        {"Shift+F2, an entry with Shift", VK_F2, shift, kShiftF2, 0},
        {"F2 without the Shift its entry asks for", VK_F2, 0, 0, 0},
        {"a plain e is not Ctrl+E", 'E', 0, 0, 'e'},
        {"Ctrl+S while Save is grayed", 'S', ctrl, 0, 0},
        {"Ctrl+R while Run is grayed", 'R', ctrl, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        s.Press(c.vk, c.mods);
        std::vector<UINT> want;
        if (c.command) want.push_back(c.command);
        EXPECT_EQ(Commands(), want);
        if (c.stray_char) {
            EXPECT_TRUE(GotChar(c.stray_char));
        }
        for (const Logged& l : g_log) {
            if (l.message == WM_COMMAND) {
                EXPECT_EQ(HIWORD(l.lparam), 1);  // from an accelerator
            }
        }
    }
    // The swallowed key of a grayed item reaches the window neither as a command nor as a character.
    g_log.clear();
    s.Ctrl('S');
    EXPECT_FALSE(GotChar(0x13));
    std::vector<Logged> told = Only({WM_INITMENU});  // it came all the same
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wparam, GetMenu(main));

    // Enabled, the same key gives its command; disabled (not grayed), the key of Edit gives none.
    EnableMenuItem(GetMenu(main), kSave, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(GetMenu(main), kEdit, MF_BYCOMMAND | MF_DISABLED);
    g_log.clear();
    s.Ctrl('S');
    s.Ctrl('E');
    EXPECT_EQ(Commands(), std::vector<UINT>{kSave});
}

TEST(MenuAccelerators, TheWindowMayGrayTheItemInItsInitMenuAndThenNothingIsSent) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    g_gray_edit_on_initmenu = true;
    s.Ctrl('E');
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(s.MenuState(main, kEdit) & MF_GRAYED);
    // Nor through the menu.
    g_log.clear();
    s.ChooseMenu(main, {"Cards", "Edit..."});
    EXPECT_TRUE(Commands().empty());
}

TEST(MenuAccelerators, ASystemMenuCommandIsSentAsASystemCommandWhileItsItemIsEnabled) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    s.Press(VK_F9, display::kModCtrl);
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<UINT>{SC_MAXIMIZE});
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(IsZoomed(main));
    // Maximized, the window's Maximize item is grayed: the key is swallowed.
    g_log.clear();
    s.Press(VK_F9, display::kModCtrl);
    EXPECT_TRUE(Commands(WM_SYSCOMMAND).empty());
    EXPECT_TRUE(IsZoomed(main));
}

TEST(MenuAccelerators, BadTablesAndHandlesTranslateNothing) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    EXPECT_EQ(LoadAccelerators(0, "NOSUCH"), 0);
    HACCEL accel = LoadAccelerators(0, "quiz");
    ASSERT_NE(accel, 0);
    MSG msg{main, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(main, HACCEL(0xFFF0), &msg), 0);
    EXPECT_EQ(TranslateAccelerator(main, accel, nullptr), 0);
    EXPECT_EQ(TranslateAccelerator(HWND(0xFFF0), accel, &msg), 0);
    MSG up{main, WM_KEYUP, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(main, accel, &up), 0);
    EXPECT_TRUE(Commands().empty());
}

// Windows, menus and accelerator tables share one handle table: a handle of one kind is refused where
// another kind is asked for, whatever the values.
TEST(MenuAccelerators, AHandleOfOneKindIsNoneOfAnother) {
    Session s(TestWinMain, &kResources);
    HWND main = s.Window(kTitle);
    std::vector<HACCEL> accels;
    std::vector<HMENU> menus;
    for (int i = 0; i < 8; ++i) {
        accels.push_back(LoadAccelerators(0, "quiz"));
        menus.push_back(CreateMenu());
    }
    for (HACCEL accel : accels) {
        EXPECT_FALSE(IsWindow(HWND(accel)));
        EXPECT_EQ(GetMenuItemCount(HMENU(accel)), -1) << "accelerator table " << accel;
        EXPECT_FALSE(DestroyMenu(HMENU(accel)));
    }
    MSG msg{main, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    for (HMENU menu : menus) {
        EXPECT_FALSE(IsWindow(HWND(menu)));
        EXPECT_EQ(TranslateAccelerator(main, HACCEL(menu), &msg), 0) << "menu " << menu;
        EXPECT_TRUE(DestroyMenu(menu));
    }
    EXPECT_EQ(GetMenuItemCount(HMENU(main)), -1);
    EXPECT_EQ(TranslateAccelerator(main, HACCEL(main), &msg), 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(TranslateAccelerator(main, accels[0], &msg), 1);  // the tables themselves still work
}

}  // namespace
