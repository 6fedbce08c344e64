// Menu objects without a screen: LoadMenu from a flat table, item states by command and by position,
// building and changing menus, and handles that are gone.
#include <cstring>
#include <string>
#include <vector>

#include "menus_fixture.h"

namespace {

using namespace menutest;

// Exercises the menu calls on the objects alone, with no window. Each test gets a new QUIZ bar,
// built from the flat table that the base class registers, and may change it freely; TearDown then
// destroys what is left of the tree. Lookups by command start at the bar and search the popups
// below it, while lookups by position stay in the menu they are given. The last test registers a
// second set of tables to see which of them LoadMenu refuses.
class MenuObjects : public PrefixFixture {
protected:
    void SetUp() override {
        PrefixFixture::SetUp();
        bar_ = LoadMenu(0, "quiz");  // names match without regard to case
        ASSERT_NE(bar_, 0);
    }
    void TearDown() override {
        DestroyMenu(bar_);
        PrefixFixture::TearDown();
    }
    // A failed lookup gives an empty string, and a text of more than 63 characters would be cut to
    // fit the buffer.
    std::string Text(HMENU menu, UINT id, UINT flags) {
        char buffer[64];
        int n = GetMenuString(menu, id, buffer, sizeof buffer, flags);
        return std::string(buffer, size_t(n > 0 ? n : 0));
    }
    HMENU bar_ = 0;
};

TEST_F(MenuObjects, LoadMenuBuildsEveryLevelWithItsTextsAndCounts) {
    struct Popup {
        const char* text;
        int count;
    };
    // The counts include separators: File has five commands and one separator, hence 6.
    const Popup popups[] = {{"&File", 6}, {"&Cards", 3}, {"&Options", 2}, {"&Help", 4}};
    ASSERT_EQ(GetMenuItemCount(bar_), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(popups[i].text);
        EXPECT_EQ(Text(bar_, UINT(i), MF_BYPOSITION), popups[i].text);
        HMENU sub = GetSubMenu(bar_, i);
        ASSERT_NE(sub, 0);
        EXPECT_EQ(GetMenuItemCount(sub), popups[i].count);
        UINT state = GetMenuState(bar_, UINT(i), MF_BYPOSITION);
        // File's state is 0x600 plus its flag bits, and the shift by 8 leaves 6.
        EXPECT_EQ(state >> 8, UINT(popups[i].count));  // a popup's item count is in the high byte
        EXPECT_TRUE(state & MF_POPUP);
        // A popup item has no command of its own, so its id reads as -1.
        EXPECT_EQ(GetMenuItemID(bar_, i), UINT(-1));
    }
    HMENU file = GetSubMenu(bar_, 0);
    EXPECT_EQ(GetMenuItemID(file, 5), UINT(kExit));
    EXPECT_TRUE(GetMenuState(file, 4, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(Text(bar_, kSave, MF_BYCOMMAND), "&Save\tCtrl+S");
    EXPECT_EQ(Text(bar_, kAbout, MF_BYCOMMAND), "&About...");
}

TEST_F(MenuObjects, InitialStatesComeFromTheTableAndAreFoundByCommandThroughTheLevels) {
    struct Case {
        UINT id;
        UINT state;
    };
    const Case cases[] = {
        {kNew, 0},   {kOpen, 0},  {kSave, MF_GRAYED}, {kSaveAs, MF_GRAYED}, {kExit, 0},
        {kSetup, 0}, {kEdit, 0},  {kRun, MF_GRAYED},  {kSound, MF_CHECKED}, {kRandom, MF_CHECKED},
        {kIndex, 0}, {kAbout, 0}, {999, UINT(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UINT state = GetMenuState(bar_, c.id, MF_BYCOMMAND);
        // -1 has every bit set, so after masking it would look like an item that is grayed,
        // disabled and checked; it is compared whole instead.
        if (c.state == UINT(-1)) {
            EXPECT_EQ(state, UINT(-1));
        } else {
            EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), c.state);
        }
    }
}

TEST_F(MenuObjects, EnableAndCheckReturnThePreviousStateOrMinusOne) {
    HMENU file = GetSubMenu(bar_, 0);
    HMENU options = GetSubMenu(bar_, 2);
    struct Case {
        const char* what;
        bool check;  // CheckMenuItem, else EnableMenuItem
        HMENU menu;
        UINT id;
        UINT flags;
        int returned;
        UINT state_after;  // by command in the bar
        UINT state_id;
    };
    // The rows run in order on one menu and build on each other: the first enables Save, so the
    // second gets 0 back, and the fourth gets MF_GRAYED because the third grayed Open. Position 6
    // is just past File's last item, which is at 5.
    const Case cases[] = {
        {"enable grayed Save by command", false, bar_, kSave, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, 0, kSave},
        {"enable it again", false, bar_, kSave, MF_BYCOMMAND | MF_ENABLED, 0, 0, kSave},
        {"gray Open by position", false, file, 1, MF_BYPOSITION | MF_GRAYED, 0, MF_GRAYED, kOpen},
        {"disable Open", false, file, 1, MF_BYPOSITION | MF_DISABLED, MF_GRAYED, MF_DISABLED, kOpen},
        {"uncheck Sound by command", true, bar_, kSound, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 0, kSound},
        {"check Random by position", true, options, 1, MF_BYPOSITION | MF_CHECKED, MF_CHECKED, MF_CHECKED, kRandom},
        {"check Exit", true, bar_, kExit, MF_BYCOMMAND | MF_CHECKED, 0, MF_CHECKED, kExit},
        {"no such command", false, bar_, 999, MF_BYCOMMAND | MF_GRAYED, -1, 0, 0},
        {"no such position", true, file, 6, MF_BYPOSITION | MF_CHECKED, -1, 0, 0},
        {"stale menu", false, HMENU(0xFFF0), kSave, MF_BYCOMMAND, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int got = c.check ? CheckMenuItem(c.menu, c.id, c.flags) : EnableMenuItem(c.menu, c.id, c.flags);
        EXPECT_EQ(got, c.returned);
        // A state_id of 0 marks the refused calls, which leave no item to look at.
        if (c.state_id) {
            EXPECT_EQ(GetMenuState(bar_, c.state_id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED),
                      c.state_after);
        }
    }
    // Enabling or graying leaves the check mark alone, and the reverse.
    EXPECT_EQ(GetMenuState(bar_, kExit, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED));
    // MF_BYCOMMAND is 0, so leaving it out still means a command id.
    EnableMenuItem(bar_, kExit, MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar_, kExit, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED | MF_GRAYED));
}

TEST_F(MenuObjects, DestroyMenuFreesTheWholeTreeAndStaleHandlesAreRefused) {
    HMENU file = GetSubMenu(bar_, 0);
    ASSERT_TRUE(DestroyMenu(bar_));
    HMENU gone = bar_;
    // TearDown passes bar_ to DestroyMenu again, and 0 keeps the stale handle out of that call.
    bar_ = 0;
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_FALSE(DestroyMenu(gone));
    EXPECT_FALSE(AppendMenu(gone, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuState(gone, kSave, MF_BYCOMMAND), UINT(-1));
    // Known text in the buffer shows that a failed lookup leaves it untouched and does not merely
    // empty it.
    char buffer[8] = "keep";
    EXPECT_EQ(GetMenuString(gone, kSave, buffer, sizeof buffer, MF_BYCOMMAND), 0);
    EXPECT_STREQ(buffer, "keep");
    // A new menu never takes the old handle back.
    HMENU fresh = CreateMenu();
    EXPECT_NE(fresh, gone);
    EXPECT_NE(fresh, file);
    DestroyMenu(fresh);
}

TEST_F(MenuObjects, DeleteMenuDestroysAPopupAndRemoveMenuKeepsIt) {
    HMENU cards = GetSubMenu(bar_, 1);
    HMENU options = GetSubMenu(bar_, 2);
    // Removing only unhooks Cards from the bar: the handle still works and the popup keeps its
    // three items.
    ASSERT_TRUE(RemoveMenu(bar_, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(cards), 3);
    ASSERT_TRUE(DeleteMenu(bar_, 1, MF_BYPOSITION));  // Options moved up to position 1
    EXPECT_EQ(GetMenuItemCount(options), -1);
    EXPECT_EQ(GetMenuItemCount(bar_), 2);
    EXPECT_EQ(Text(bar_, 1, MF_BYPOSITION), "&Help");
    // By command the item is found inside its popup and only it goes.
    ASSERT_TRUE(DeleteMenu(bar_, kOpen, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar_, 0)), 5);
    EXPECT_EQ(GetMenuState(bar_, kOpen, MF_BYCOMMAND), UINT(-1));
    EXPECT_FALSE(DeleteMenu(bar_, kOpen, MF_BYCOMMAND));
    // The bar no longer reaches Cards, so destroying the bar in TearDown would not free it.
    DestroyMenu(cards);
}

TEST_F(MenuObjects, InsertAppendAndModifyPlaceItemsWhereAsked) {
    HMENU file = GetSubMenu(bar_, 0);
    // Before an item found by command: inside the popup that holds it.
    ASSERT_TRUE(InsertMenu(bar_, kExit, MF_BYCOMMAND | MF_STRING, 105, "&Print"));
    EXPECT_EQ(GetMenuItemID(file, 5), 105u);
    EXPECT_EQ(GetMenuItemID(file, 6), UINT(kExit));
    // A position past the end appends.
    ASSERT_TRUE(InsertMenu(file, UINT(-1), MF_BYPOSITION | MF_STRING | MF_CHECKED, 106, "&Last"));
    EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), 106u);
    EXPECT_TRUE(GetMenuState(file, 106, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_SEPARATOR);

    // ModifyMenu replaces the id along with the text and state: 100 becomes 104, and a search for
    // 100 then finds nothing.
    ASSERT_TRUE(ModifyMenu(bar_, kNew, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 104, "&Fresh"));
    EXPECT_EQ(GetMenuState(bar_, kNew, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(Text(bar_, 104, MF_BYCOMMAND), "&Fresh");
    EXPECT_TRUE(GetMenuState(bar_, 104, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(ModifyMenu(bar_, 999, MF_BYCOMMAND, 1, "x"));

    // With MF_POPUP the id argument carries the submenu's handle. Once attached, the popup is part
    // of the bar's tree and goes with it in TearDown.
    HMENU extra = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(extra, MF_STRING, 150, "&Deep"));
    ASSERT_TRUE(AppendMenu(GetSubMenu(bar_, 2), MF_POPUP, extra, "&More"));
    EXPECT_EQ(GetMenuState(bar_, 150, MF_BYCOMMAND), 0u);  // found two levels down
}

TEST_F(MenuObjects, PopupsThatWouldNestInThemselvesOrAreGoneAreRefused) {
    HMENU file = GetSubMenu(bar_, 0);
    // File hangs under the bar, so putting the bar inside File would close a ring, and a walk down
    // the levels, such as a search by command, could go round without end.
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, bar_, "&Loop"));
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, file, "&Self"));
    EXPECT_FALSE(InsertMenu(file, 0, MF_BYPOSITION | MF_POPUP, bar_, "&Loop"));
    EXPECT_FALSE(ModifyMenu(file, 0, MF_BYPOSITION | MF_POPUP, bar_, "&Loop"));
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, 0xFFF0, "&Stale"));
    // A refused call has to leave the menu as it was: the same six items, with New still first
    // after the failed ModifyMenu.
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 0), UINT(kNew));
}

TEST_F(MenuObjects, GetMenuStringNeverWritesPastTheBuffer) {
    struct Case {
        int size;
        const char* expected;
    };
    // The size includes the closing zero: 5 leaves room for the four characters of "&Sav", and 1
    // for the zero alone.
    const Case cases[] = {{1, ""}, {2, "&"}, {5, "&Sav"}, {64, "&Save\tCtrl+S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[80];
        // The fill makes an overrun visible: with size 5, bytes 0 to 4 may change and byte 5 must
        // still be Z.
        std::memset(buffer, 'Z', sizeof buffer);
        int n = GetMenuString(bar_, kSave, buffer, c.size, MF_BYCOMMAND);
        EXPECT_EQ(n, int(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'Z');
    }
    char buffer[4] = "abc";
    EXPECT_EQ(GetMenuString(bar_, kSave, buffer, 0, MF_BYCOMMAND), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetMenuString(bar_, kSave, nullptr, 10, MF_BYCOMMAND), 0);
}

// ---- Damaged or missing tables ------------------------------------------------------------------------------

const MENUITEMDEF kUnclosedPopup[] = {
    {MF_POPUP, 0, "&File"}, {0, 1, "&New"}, {MF_END, 2, "&Open"}, {MF_POPUP | MF_END, 0, "&Edit"}, {0, 3, "&Cut"}};
// Neither item carries MF_END, so the level is still open when the two entries run out.
const MENUITEMDEF kUnclosedBar[] = {{0, 1, "&Go"}, {0, 2, "&Stop"}};
// A well-formed table, used below with its true count, with a negative count, and under a number
// instead of a name.
const MENUITEMDEF kPlain[] = {{0, 1, "&Go"}, {MF_GRAYED | MF_END, 2, "&Stop"}};
// UNCLOSEDPOPUP closes File and the bar itself but ends inside Edit, whose only entry lacks
// MF_END. NOITEMS claims three entries and has no array.
const MENURESDEF kDamagedMenus[] = {
    {"UNCLOSEDPOPUP", kUnclosedPopup, 5},
    {"UNCLOSEDBAR", kUnclosedBar, 2},
    {"NOITEMS", nullptr, 3},
    {"NEGATIVE", kPlain, -1},
    {"PLAIN", kPlain, 2},
    {MAKEINTRESOURCE(7), kPlain, 2},
};
const RESOURCETABLE kDamaged = {kDamagedMenus, 6, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

TEST_F(MenuObjects, LoadMenuRefusesDamagedOrMissingTables) {
    RegisterResources(&kDamaged);
    struct Case {
        LPCSTR name;
        int count;  // -1: refused
    };
    // The good table loads by name in either case, by number, and by that number written as "#7";
    // the damaged ones give 0, not a menu with some of the items.
    const Case cases[] = {
        {"UNCLOSEDPOPUP", -1}, {"UNCLOSEDBAR", -1}, {"NOITEMS", -1},         {"NEGATIVE", -1},
        {"MISSING", -1},       {"plain", 2},        {MAKEINTRESOURCE(7), 2}, {"#7", 2},
    };
    for (const Case& c : cases) {
        // A numbered name is a small integer in place of a pointer, so it can't be printed as a
        // string.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? "a number" : c.name);
        HMENU menu = LoadMenu(0, c.name);
        if (c.count < 0) {
            EXPECT_EQ(menu, 0);
        } else {
            EXPECT_EQ(GetMenuItemCount(menu), c.count);
            // Command 2 is Stop, grayed in the table, so this shows that the flags came through as
            // well as the count.
            EXPECT_TRUE(GetMenuState(menu, 2, MF_BYCOMMAND) & MF_GRAYED);
        }
        DestroyMenu(menu);
    }
}

}  // namespace
