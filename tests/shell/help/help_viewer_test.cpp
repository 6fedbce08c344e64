// The help viewer, driven as a user drives it: a program asks for help, the viewer opens on the topic,
// jumps are followed by click and by Tab + Enter, Back and History go back, Search finds topics by
// keyword; a missing or damaged file is told in a message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "automation/harness.h"
#include "gdi/surface.h"
#include "help_program.h"
#include "shell/help/help_test_hooks.h"
#include "shell/help/help_viewer.h"

namespace {

namespace fs = std::filesystem;

const char kSample[] =
    "@help Sample Help\n"
    "@contents contents\n"
    "@topic contents 1\n"
    "@title Sample Contents\n"
    "@keywords contents\n"
    "Read about {the commands|commands} or {the tools|tools}.\n"
    "@topic commands 2\n"
    "@title Commands\n"
    "@keywords commands; menu\n"
    "Every command. Back to the {contents|contents}.\n"
    "@topic tools 5\n"
    "@title Tools and Gadgets\n"
    "@keywords menu; tools\n"
    "Tools.\n";

fs::path FreshFolder() {
    static int n = 0;
    fs::path dir = fs::temp_directory_path() / ("help-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class HelpViewer : public ::testing::Test {
protected:
    // Starts the asking program in a folder holding test.hlp with the given text.
    void Start(const std::string& text = kSample) {
        folder_ = FreshFolder();
        std::ofstream(folder_ / "test.hlp", std::ios::binary) << text;
        helptest::g_helpfile = "test.hlp";
        helptest::g_context = 2;
        automation::Options options;
        options.workdir = folder_.string();
        session_ = std::make_unique<automation::Session>(helptest::WinMain, nullptr, options);
        asker_ = session_->Window(helptest::kTitle);
    }
    void TearDown() override {
        session_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    // Asks for help with a key of the asking program.
    void Ask(int vk) {
        session_->Click(asker_, 5, 5);
        session_->Press(vk);
    }
    std::string Shown() { return session_->Text(help::TopicView()); }
    void ClickHotspot(int hotspot) {
        RECT r;
        ASSERT_TRUE(help::HotspotScreenRect(hotspot, &r));
        session_->ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    HWND Button(int id) { return session_->Control(help::ViewerWindow(), id); }

    fs::path folder_;
    std::unique_ptr<automation::Session> session_;
    HWND asker_ = 0;
};

TEST_F(HelpViewer, IndexOpensAWindowOfItsOwnOnTheContents) {
    Start();
    Ask(VK_F1);
    automation::Session& s = *session_;
    HWND viewer = s.Window("Sample Help");
    EXPECT_EQ(helptest::g_result, TRUE);
    EXPECT_EQ(s.ActiveWindow(), viewer);
    EXPECT_EQ(GetParent(viewer), 0);
    EXPECT_EQ(Shown(), "Sample Contents");
    EXPECT_EQ(s.Text(Button(help::IDC_HELP_CONTENTS)), "&Contents");
    EXPECT_EQ(s.Text(Button(help::IDC_HELP_SEARCH)), "&Search");
    EXPECT_EQ(s.Text(Button(help::IDC_HELP_HISTORY)), "His&tory");
    EXPECT_FALSE(s.Enabled(Button(help::IDC_HELP_BACK)));  // nothing to go back to yet

    // The look: the button bar in the button face colour under the menu, the topic area white, the
    // jumps green with their underline.
    RECT bar = s.ClientScreenRect(viewer);
    EXPECT_EQ(s.Pixel(bar.right - 3, bar.top + 3), gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    RECT view = s.ClientScreenRect(help::TopicView());
    EXPECT_EQ(s.Pixel(view.right - 3, view.bottom - 3), 0xFFFFFFu);
    RECT jump;
    ASSERT_TRUE(help::HotspotScreenRect(0, &jump));
    int green = 0;
    for (int y = jump.top; y < jump.bottom; ++y)
        for (int x = jump.left; x < jump.right; ++x) green += s.Pixel(x, y) == 0x008000u;
    EXPECT_GT(green, (jump.right - jump.left));  // the underline alone is a whole row
    s.Screenshot((fs::temp_directory_path() / "help-viewer-contents.png").string());

    // Edit, Copy puts the topic's text on the clipboard.
    s.ChooseMenu(viewer, {"Edit", "Copy"});
    ASSERT_TRUE(OpenClipboard(asker_));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)),
                 "Sample Contents\r\n\r\nRead about the commands or the tools.\r\n");
    GlobalUnlock(text);
    CloseClipboard();

    // File, Exit closes the viewer; the program goes on.
    s.ChooseMenu(viewer, {"File", "Exit"});
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(help::ViewerWindow(), 0);
    EXPECT_TRUE(s.Running());
}

TEST_F(HelpViewer, AJumpLeadsToItsTopicAndBackReturns) {
    Start();
    Ask(VK_F1);
    automation::Session& s = *session_;
    ClickHotspot(1);
    EXPECT_EQ(Shown(), "Tools and Gadgets");
    EXPECT_TRUE(s.Enabled(Button(help::IDC_HELP_BACK)));
    s.ClickControl(help::ViewerWindow(), help::IDC_HELP_BACK);
    EXPECT_EQ(Shown(), "Sample Contents");
    EXPECT_FALSE(s.Enabled(Button(help::IDC_HELP_BACK)));

    // Two steps away and back by Alt+B, one at a time.
    ClickHotspot(0);
    EXPECT_EQ(Shown(), "Commands");
    ClickHotspot(0);
    EXPECT_EQ(Shown(), "Sample Contents");
    s.Alt('b');
    EXPECT_EQ(Shown(), "Commands");
    s.Alt('b');
    EXPECT_EQ(Shown(), "Sample Contents");
}

TEST_F(HelpViewer, TabChoosesAJumpAndEnterFollowsIt) {
    Start();
    Ask(VK_F1);
    automation::Session& s = *session_;
    EXPECT_EQ(help::HotspotCount(), 2);
    EXPECT_EQ(help::SelectedHotspot(), -1);
    s.Press(VK_TAB);
    EXPECT_EQ(help::SelectedHotspot(), 0);
    // The chosen jump is shown in the highlight colours.
    RECT r;
    ASSERT_TRUE(help::HotspotScreenRect(0, &r));
    EXPECT_EQ(s.Pixel(r.left + 1, r.top + 1), gdi::PixelFromColorRef(GetSysColor(COLOR_HIGHLIGHT)));
    s.Press(VK_TAB);
    s.Press(VK_TAB);                      // wraps to the first again
    s.Press(VK_TAB, display::kModShift);  // and back to the last
    EXPECT_EQ(help::SelectedHotspot(), 1);
    s.Press(VK_RETURN);
    EXPECT_EQ(Shown(), "Tools and Gadgets");
    EXPECT_EQ(help::SelectedHotspot(), -1);
}

TEST_F(HelpViewer, SearchFindsTopicsByKeyword) {
    Start();
    Ask(VK_F1);
    automation::Session& s = *session_;
    s.ClickControl(help::ViewerWindow(), help::IDC_HELP_SEARCH);
    HWND search = s.Window("Search");
    EXPECT_EQ(s.Items(s.Control(search, help::IDC_SEARCH_KEYWORDS)),
              (std::vector<std::string>{"commands", "contents", "menu", "tools"}));
    EXPECT_FALSE(s.Enabled(s.Control(search, help::IDC_SEARCH_GOTO)));

    s.Type("me");  // chooses the first keyword that begins so
    EXPECT_EQ(s.Selection(s.Control(search, help::IDC_SEARCH_KEYWORDS)), 2);
    s.Press(VK_RETURN);  // Show Topics
    EXPECT_EQ(s.Items(s.Control(search, help::IDC_SEARCH_TOPICS)),
              (std::vector<std::string>{"Commands", "Tools and Gadgets"}));
    s.Screenshot((fs::temp_directory_path() / "help-viewer-search.png").string());
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);  // Go To
    EXPECT_FALSE(IsWindow(search));
    EXPECT_EQ(Shown(), "Tools and Gadgets");

    // A word no keyword begins with shows no topics: a beep, and the dialog stays.
    s.Alt('s');
    search = s.Window("Search");
    s.Type("zebra");
    int beeps = s.Beeps();
    s.ClickControl(search, help::IDC_SEARCH_SHOW);
    EXPECT_GT(s.Beeps(), beeps);
    EXPECT_TRUE(s.Items(s.Control(search, help::IDC_SEARCH_TOPICS)).empty());
    s.Press(VK_ESCAPE);
    EXPECT_EQ(Shown(), "Tools and Gadgets");
}

TEST_F(HelpViewer, HistoryListsTheTopicsSeenAndGoesToOne) {
    Start();
    Ask(VK_F1);
    automation::Session& s = *session_;
    ClickHotspot(0);  // Commands
    ClickHotspot(0);  // the contents again
    s.ClickControl(help::ViewerWindow(), help::IDC_HELP_HISTORY);
    HWND history = s.Window("Help History");
    EXPECT_EQ(s.Items(s.Control(history, help::IDC_HISTORY_LIST)),
              (std::vector<std::string>{"Sample Contents", "Commands"}));
    s.Screenshot((fs::temp_directory_path() / "help-viewer-history.png").string());
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(history));
    EXPECT_EQ(Shown(), "Commands");
    EXPECT_EQ(help::HistoryTitles(), (std::vector<std::string>{"Commands", "Sample Contents"}));
}

TEST_F(HelpViewer, ContextShowsItsTopicAndTheOpenViewerFollows) {
    Start();
    automation::Session& s = *session_;
    Ask(VK_F2);
    HWND viewer = s.Window("Sample Help");
    EXPECT_EQ(Shown(), "Commands");
    helptest::g_context = 5;
    Ask(VK_F2);
    EXPECT_EQ(s.Window("Sample Help"), viewer);  // the one viewer, brought forward
    EXPECT_EQ(s.ActiveWindow(), viewer);
    EXPECT_EQ(Shown(), "Tools and Gadgets");
    s.ClickControl(viewer, help::IDC_HELP_BACK);
    EXPECT_EQ(Shown(), "Commands");

    // A context the file lacks: said in a box, then the contents.
    helptest::g_context = 99;
    Ask(VK_F2);
    HWND box = s.Window("Help");
    EXPECT_NE(s.Describe().find("has no topic with context number 99"), std::string::npos) << s.Describe();
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(Shown(), "Sample Contents");

    // HELP_QUIT closes it.
    Ask(VK_F3);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(helptest::g_result, TRUE);
}

// Long: taller than 16-bit coordinates reach, with a word wider than any line.
TEST_F(HelpViewer, ALongTopicScrolls) {
    std::string text = "@help Long\n@topic long 1\n" + std::string(50000, 'w') + "\n\n";
    while (text.size() < help::kMaxHelpFileSize - 100) text += "A paragraph of many in a long topic.\n\n";
    text += "The {end|long}.\n";
    Start(text);
    Ask(VK_F1);
    automation::Session& s = *session_;
    HWND view = help::TopicView();
    RECT ignored;
    EXPECT_FALSE(help::HotspotScreenRect(0, &ignored));  // below the view
    EXPECT_NE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL, 0) << "a long topic has the scroll bar";
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    s.Press(VK_NEXT);
    EXPECT_GT(GetScrollPos(view, SB_VERT), 0);
    s.Press(VK_END);
    EXPECT_TRUE(help::HotspotScreenRect(0, &ignored));
    s.Screenshot((fs::temp_directory_path() / "help-viewer-long-end.png").string());
    s.Press(VK_HOME);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    s.Press(VK_TAB);  // choosing the jump scrolls it into view
    EXPECT_TRUE(help::HotspotScreenRect(0, &ignored));
}

TEST_F(HelpViewer, ADialogsHelpButtonOpensAViewerThatWorksWhileTheDialogWaits) {
    Start();
    automation::Session& s = *session_;
    helptest::g_context = 5;
    Ask(VK_F4);
    HWND asking = s.Window("Asking");
    s.ClickControl(asking, helptest::kHelpButton);
    HWND viewer = s.Window("Sample Help");
    EXPECT_EQ(s.ActiveWindow(), viewer);
    EXPECT_EQ(Shown(), "Tools and Gadgets");
    s.Alt('c');
    EXPECT_EQ(Shown(), "Sample Contents");
    s.Press(VK_TAB);
    s.Press(VK_RETURN);
    EXPECT_EQ(Shown(), "Commands");
    s.ChooseMenu(viewer, {"File", "Exit"});
    EXPECT_FALSE(IsWindow(viewer));
    // The dialog is still there and takes its keys.
    s.Click(asking, 2, 2);
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(asking));
    EXPECT_TRUE(s.Running());
}

// A help file that cannot be shown is said in a message box over the program; no viewer opens and the
// program goes on.
struct Unusable {
    const char* name;
    const char* file;     // the help file's text, or null when there is none
    const char* message;  // part of the box's text
};

class UnusableHelpFile : public HelpViewer, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableHelpFile, IsToldInAMessageBox) {
    const Unusable& c = GetParam();
    Start(c.file ? c.file : "");
    if (!c.file) fs::remove(folder_ / "test.hlp");
    automation::Session& s = *session_;
    Ask(VK_F1);
    HWND box = s.Window("Help");
    EXPECT_NE(s.Describe().find(c.message), std::string::npos) << s.Describe();
    EXPECT_EQ(help::ViewerWindow(), 0);
    s.Screenshot((fs::temp_directory_path() / (std::string("help-unusable-") + c.name + ".png")).string());
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(helptest::g_result, FALSE);
    EXPECT_TRUE(s.Running());
    EXPECT_EQ(s.ActiveWindow(), asker_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableHelpFile,
    ::testing::Values(Unusable{"Missing", nullptr, "Cannot find the help file test.hlp."},
                      Unusable{"NotAHelpFile", "MZ\x90\x01garbage", "is damaged or is not a help file"},
                      Unusable{"BrokenJump", "@help X\n@topic a\n{b|gone}\n", "line 3: a jump to \"gone\""}),
    [](const ::testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

TEST_F(HelpViewer, ABareNameIsFoundInTheWindowsDirectory) {
    Start();
    fs::path windows = fs::path(session_->Prefix()) / "drive_c" / "WINDOWS";
    ASSERT_TRUE(fs::is_directory(windows));
    std::ofstream(windows / "other.hlp") << "@help Other Help\n@topic only\n@title Only\nText.\n";
    helptest::g_helpfile = "OTHER.HLP";
    Ask(VK_F1);
    session_->Window("Other Help");
    EXPECT_EQ(Shown(), "Only");
    // A full DOS path works too: the viewer takes the other file.
    helptest::g_helpfile = "C:\\WINDOWS\\other.hlp";
    Ask(VK_F1);
    EXPECT_EQ(Shown(), "Only");
}

}  // namespace
