// Drillo end to end: the setup dialog, opened from the Cards menu on stored settings, changed through
// input only, closed with OK or Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "drillo.h"
#include "drillod.h"
#include "drillog.h"
#include "user/user_internal.h"

namespace {

struct Settings {
    BYTE simple, vertical, all;
    int16_t cards;
    BYTE buttons, dfrontcolor, frontflag, dbackcolor, backflag;
};

void Store(const Settings& v) {
    global.Setsimple(v.simple);
    global.Setvertical(v.vertical);
    global.Setall(v.all);
    global.Setcards(v.cards);
    global.Setbuttons(v.buttons);
    global.Setdfrontcolor(v.dfrontcolor);
    global.Setfrontflag(v.frontflag);
    global.Setdbackcolor(v.dbackcolor);
    global.Setbackflag(v.backflag);
}

Settings Stored() {
    return {global.Getsimple(),    global.Getvertical(),   global.Getall(),
            global.Getcards(),     global.Getbuttons(),    global.Getdfrontcolor(),
            global.Getfrontflag(), global.Getdbackcolor(), global.Getbackflag()};
}

std::string Show(const Settings& v) {
    return "simple " + std::to_string(v.simple) + " vertical " + std::to_string(v.vertical) + " all " +
           std::to_string(v.all) + " cards " + std::to_string(v.cards) + " buttons " + std::to_string(v.buttons) +
           " front " + std::to_string(v.dfrontcolor) + "/" + std::to_string(v.frontflag) + " back " +
           std::to_string(v.dbackcolor) + "/" + std::to_string(v.backflag);
}

const Settings kComplex = {0, 1, 0, 10, 2, 1, 0, 4, 0};

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override { s.Press(VK_ESCAPE); }
    HWND Open(const Settings& v) {
        Store(v);
        s.ChooseMenu(s.ActiveWindow(), {"Cards", "Setup..."});
        return s.Window("Cards Setup");
    }
    bool Checked(HWND dlg, int id) { return s.Checked(s.Control(dlg, id)) != 0; }
    // The open list of a colour drop-down: the visible popup list box on the screen, or 0.
    static HWND OpenList() {
        for (HWND top : user::TopLevelWindows()) {
            char name[16] = "";
            GetClassName(top, name, sizeof name);
            if (IsWindowVisible(top) && lstrcmpi(name, "LISTBOX") == 0) return top;
        }
        return 0;
    }
    // The checked one of a radio group's ids; 0 when none is, -1 when more than one is.
    int CheckedOf(HWND dlg, std::initializer_list<int> ids) {
        int found = 0;
        for (int id : ids)
            if (Checked(dlg, id)) found = found ? -1 : id;
        return found;
    }
    // Types into the Custom edit after checking "Custom:".
    void TypeCustom(HWND dlg, const std::string& text) {
        s.ClickControl(dlg, IDD_CUSTOM);
        s.ClickControl(dlg, IDD_CUSTOMCOUNT);
        s.Type(text);
    }

    automation::Session s{WinMain, DrilloResources()};
};

struct Opening {
    const char* name;
    Settings stored;
    int mode, orientation, times, buttons;
    const char* custom;  // the Custom edit's text
};

TEST_F(SetupTest, OpensOnTheStoredSettings) {
    const Opening cases[] = {
        {"all, cards kept aside", {0, 1, 1, 37, 0, 1, 0, 4, 0}, IDD_COMPLEX, IDD_VERTICAL, IDD_ALL, IDD_NONE, ""},
        {"ten", {0, 0, 0, 10, 2, 1, 0, 4, 0}, IDD_COMPLEX, IDD_HORIZONTAL, IDD_TEN, IDD_TWO, ""},
        {"twenty", {0, 1, 0, 20, 3, 1, 0, 4, 0}, IDD_COMPLEX, IDD_VERTICAL, IDD_TWENTY, IDD_THREE, ""},
        {"custom", {0, 1, 0, 7, 4, 1, 0, 4, 0}, IDD_COMPLEX, IDD_VERTICAL, IDD_CUSTOM, IDD_FOUR, "7"},
        {"negative custom shown unsigned",
         {0, 1, 0, -5, 0, 1, 0, 4, 0},
         IDD_COMPLEX,
         IDD_VERTICAL,
         IDD_CUSTOM,
         IDD_NONE,
         "65531"},
        {"one button shows as none", {1, 1, 0, 10, 1, 1, 0, 4, 0}, IDD_SIMPLE, IDD_VERTICAL, IDD_TEN, IDD_NONE, ""},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = Open(c.stored);
        EXPECT_EQ(CheckedOf(dlg, {IDD_SIMPLE, IDD_COMPLEX}), c.mode);
        EXPECT_EQ(CheckedOf(dlg, {IDD_VERTICAL, IDD_HORIZONTAL}), c.orientation);
        EXPECT_EQ(CheckedOf(dlg, {IDD_TEN, IDD_TWENTY, IDD_ALL, IDD_CUSTOM}), c.times);
        EXPECT_EQ(CheckedOf(dlg, {IDD_NONE, IDD_TWO, IDD_THREE, IDD_FOUR}), c.buttons);
        EXPECT_EQ(s.Text(s.Control(dlg, IDD_CUSTOMCOUNT)), c.custom);
        s.Press(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(dlg));
    }
    // A setting of one button is stored as none by OK.
    HWND dlg = Open({0, 1, 0, 10, 1, 1, 0, 4, 0});
    s.ClickControl(dlg, IDOK);
    EXPECT_EQ(global.Getbuttons(), 0);
}

TEST_F(SetupTest, ColourListsAndSideSwitches) {
    HWND dlg = Open({0, 1, 1, 10, 0, 9, 5, 12, 2});
    std::vector<std::string> names(colornames, colornames + 15);
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_FRONTCOLOR)), names);
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_BACKCOLOR)), names);
    EXPECT_EQ(s.Selection(s.Control(dlg, IDD_FRONTCOLOR)), 9);
    EXPECT_EQ(s.Selection(s.Control(dlg, IDD_BACKCOLOR)), 12);
    // Opened, each list shows five whole entries, the room its template's height leaves below the field.
    for (int id : {IDD_FRONTCOLOR, IDD_BACKCOLOR}) {
        s.ClickControl(dlg, id);
        HWND open = OpenList();
        ASSERT_NE(open, 0) << id;
        RECT client, entry;
        GetClientRect(open, &client);
        SendMessage(open, LB_GETITEMRECT, 0, LPARAM(&entry));
        EXPECT_EQ(client.bottom, 5 * (entry.bottom - entry.top)) << id;
        s.ClickControl(dlg, id);
        EXPECT_EQ(OpenList(), 0) << id;
    }
    EXPECT_EQ(s.Selection(s.Control(dlg, IDD_FRONTCOLOR)), 9);
    EXPECT_TRUE(Checked(dlg, IDD_FRONTITALICS));
    EXPECT_FALSE(Checked(dlg, IDD_FRONTBMPS));
    EXPECT_TRUE(Checked(dlg, IDD_FRONTWAVS));
    EXPECT_FALSE(Checked(dlg, IDD_BACKITALICS));
    EXPECT_TRUE(Checked(dlg, IDD_BACKBMPS));
    EXPECT_FALSE(Checked(dlg, IDD_BACKWAVS));
    // Front: italics off, bitmaps on; back: waves on; the back colour one further with the keyboard.
    s.ClickControl(dlg, IDD_FRONTITALICS);
    s.ClickControl(dlg, IDD_FRONTBMPS);
    s.ClickControl(dlg, IDD_BACKWAVS);
    s.Alt('b');  // "&Back color:" hands the focus to its list
    ASSERT_EQ(s.Focus(), s.Control(dlg, IDD_BACKCOLOR));
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(global.Getdfrontcolor(), 9);
    EXPECT_EQ(global.Getfrontflag(), 2 | 4);
    EXPECT_EQ(global.Getdbackcolor(), 13);
    EXPECT_EQ(global.Getbackflag(), 2 | 4);
}

// What OK stores after a few clicks and keys, from the complex settings kComplex.
struct Change {
    const char* name;
    std::vector<int> clicks;  // controls clicked in order
    const char* custom;       // typed into the Custom edit (after clicking "Custom:"); null: nothing
    Settings stored;
};

TEST_F(SetupTest, OkStoresWhatTheDialogShows) {
    const Change cases[] = {
        {"nothing changed", {}, nullptr, kComplex},
        {"custom 15", {}, "15", {0, 1, 0, 15, 2, 1, 0, 4, 0}},
        {"custom empty is 0", {}, "", {0, 1, 0, 0, 2, 1, 0, 4, 0}},
        {"custom letters are 0", {}, "abc", {0, 1, 0, 0, 2, 1, 0, 4, 0}},
        {"custom negative kept", {}, "-5", {0, 1, 0, -5, 2, 1, 0, 4, 0}},
        {"custom 10 is ten", {}, "10", {0, 1, 0, 10, 2, 1, 0, 4, 0}},
        {"twenty", {IDD_TWENTY}, nullptr, {0, 1, 0, 20, 2, 1, 0, 4, 0}},
        {"all keeps the count", {IDD_ALL}, nullptr, {0, 1, 1, 10, 2, 1, 0, 4, 0}},
        {"three buttons", {IDD_THREE}, nullptr, {0, 1, 0, 10, 3, 1, 0, 4, 0}},
        {"four buttons", {IDD_FOUR}, nullptr, {0, 1, 0, 10, 4, 1, 0, 4, 0}},
        {"no buttons", {IDD_NONE}, nullptr, {0, 1, 0, 10, 0, 1, 0, 4, 0}},
        {"horizontal", {IDD_HORIZONTAL}, nullptr, {0, 0, 0, 10, 2, 1, 0, 4, 0}},
        {"front italics and waves", {IDD_FRONTITALICS, IDD_FRONTWAVS}, nullptr, {0, 1, 0, 10, 2, 1, 5, 4, 0}},
        {"simple, from hidden controls too",
         {IDD_FOUR, IDD_BACKBMPS, IDD_SIMPLE},
         nullptr,
         {1, 1, 0, 10, 4, 1, 0, 4, 2}},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = Open(kComplex);
        for (int id : c.clicks) s.ClickControl(dlg, id);
        if (c.custom) TypeCustom(dlg, c.custom);
        s.ClickControl(dlg, IDOK);
        EXPECT_FALSE(IsWindow(dlg));
        EXPECT_EQ(Show(Stored()), Show(c.stored));
    }
    // Stored 10 through Custom opens as "Ten" next time.
    HWND dlg = Open(Stored());
    EXPECT_TRUE(Checked(dlg, IDD_TEN));
    s.Press(VK_ESCAPE);
}

TEST_F(SetupTest, CancelChangesNothing) {
    const Settings before = {0, 1, 0, 7, 3, 2, 1, 6, 4};
    HWND dlg = Open(before);
    for (int id : {IDD_HORIZONTAL, IDD_TWENTY, IDD_FOUR, IDD_FRONTITALICS, IDD_FRONTBMPS, IDD_BACKWAVS, IDD_SIMPLE})
        s.ClickControl(dlg, id);
    s.ClickControl(dlg, IDCANCEL);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Show(Stored()), Show(before));
    // Escape and the system menu's Close cancel as well.
    dlg = Open(before);
    s.ClickControl(dlg, IDD_ALL);
    s.Press(VK_ESCAPE);
    EXPECT_EQ(Show(Stored()), Show(before));
    dlg = Open(before);
    s.ClickControl(dlg, IDD_ALL);
    s.Press(VK_F4, display::kModAlt);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Show(Stored()), Show(before));
}

// Simple hides exactly the complex-only controls 244 to 262; Complex shows them with their states.
TEST_F(SetupTest, SimpleHidesExactlyTheComplexOnlyControls) {
    auto expect_layout = [&](HWND dlg, bool simple) {
        for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            int id = GetDlgCtrlID(child);
            bool complex_only = id >= IDD_TEN && id <= IDD_BACKLABEL;
            EXPECT_EQ(s.Visible(child), !(simple && complex_only)) << "control " << id;
        }
        EXPECT_EQ(CheckedOf(dlg, {IDD_SIMPLE, IDD_COMPLEX}), simple ? IDD_SIMPLE : IDD_COMPLEX);
    };
    HWND dlg = Open({1, 1, 0, 20, 3, 1, 4, 4, 1});
    expect_layout(dlg, true);
    s.ClickControl(dlg, IDD_COMPLEX);
    expect_layout(dlg, false);
    EXPECT_TRUE(Checked(dlg, IDD_TWENTY));
    EXPECT_TRUE(Checked(dlg, IDD_THREE));
    EXPECT_TRUE(Checked(dlg, IDD_FRONTWAVS));
    EXPECT_TRUE(Checked(dlg, IDD_BACKITALICS));
    s.Screenshot((std::filesystem::temp_directory_path() / "drillo-setup-complex.png").string());
    s.ClickControl(dlg, IDD_SIMPLE);
    expect_layout(dlg, true);
    s.Screenshot((std::filesystem::temp_directory_path() / "drillo-setup-simple.png").string());
    // The two form one group for the keyboard: Down from the focused "Simple" checks "Complex".
    ASSERT_EQ(s.Focus(), s.Control(dlg, IDD_SIMPLE));
    s.Press(VK_DOWN);
    expect_layout(dlg, false);
    s.Press(VK_UP);
    expect_layout(dlg, true);
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_EQ(global.Getsimple(), 0);
}

}  // namespace
