// Drillo's help: F1 and Help Commands open the viewer on drillo.hlp, found in the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "automation/harness.h"
#include "drillo.h"
#include "gdi/surface.h"
#include "shell/help/help_test_hooks.h"
#include "shell/help/help_viewer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kHelpSource = fs::path(TEST_SOURCE_DIR) / ".." / "drillo" / "drillo.hlp";

fs::path FolderWithHelp() {
    fs::path dir = fs::temp_directory_path() / ("drillo-help-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kHelpSource, dir / "drillo.hlp");
    return dir;
}

std::string ShownTitle(automation::Session& s) { return s.Text(help::TopicView()); }

TEST(DrilloHelp, F1OpensTheIndexAndHelpCommandsTheCommandsTopic) {
    automation::Options options;
    options.workdir = FolderWithHelp().string();
    automation::Session s(WinMain, DrilloResources(), options);
    s.Press(VK_ESCAPE);  // the About box
    HWND main = s.ActiveWindow();

    s.Press(VK_F1);
    HWND viewer = s.Window("Quizzle Help");
    EXPECT_EQ(s.ActiveWindow(), viewer);
    EXPECT_EQ(ShownTitle(s), "Quizzle Help Index");
    s.Screenshot((fs::temp_directory_path() / "drillo-help-index.png").string());

    s.Click(main, 10, 10);
    s.ChooseMenu(main, {"Help", "Commands"});
    EXPECT_EQ(s.Window("Quizzle Help"), viewer);  // the same viewer, brought forward
    EXPECT_EQ(ShownTitle(s), "Menu Commands");
    // Raised from behind the main window, the viewer's buttons are drawn again.
    RECT contents = s.ScreenRect(s.Control(viewer, help::IDC_HELP_CONTENTS));
    EXPECT_EQ(s.Pixel(contents.left + 4, contents.bottom - 6), gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    s.Screenshot((fs::temp_directory_path() / "drillo-help-commands.png").string());

    // Keys typed into the viewer are the viewer's: Drillo's Ctrl+X and F1 do nothing there.
    s.Ctrl('x');
    EXPECT_TRUE(s.Running());
    s.Press(VK_F1);
    EXPECT_EQ(ShownTitle(s), "Menu Commands");
    // F1 in Drillo brings the viewer back to the index.
    s.Click(main, 10, 10);
    s.Press(VK_F1);
    EXPECT_EQ(s.ActiveWindow(), viewer);
    EXPECT_EQ(ShownTitle(s), "Quizzle Help Index");
    s.Click(main, 10, 10);
    s.Ctrl('x');
    EXPECT_FALSE(s.Running());
    fs::remove_all(options.workdir);
}

// The host window is the whole program: closing it while the viewer is the active window ends Drillo,
// with a dialog open too, as closing the main window would.
TEST(DrilloHelp, ClosingTheHostWindowFromTheViewerEndsDrillo) {
    automation::Options options;
    options.workdir = FolderWithHelp().string();
    for (bool with_dialog : {false, true}) {
        automation::Session s(WinMain, DrilloResources(), options);
        s.Press(VK_ESCAPE);  // the About box
        if (with_dialog) {
            s.Ctrl('e');
            s.Click(s.Control(s.Window("Cards Edit"), 3), 5, 5);  // its Help button
        } else {
            s.Press(VK_F1);
        }
        ASSERT_EQ(s.ActiveWindow(), s.Window("Quizzle Help")) << with_dialog;
        s.CloseHostWindow();
        EXPECT_FALSE(s.Running()) << with_dialog;
        EXPECT_EQ(s.ExitCode(), 0) << with_dialog;
    }
    fs::remove_all(options.workdir);
}

TEST(DrilloHelp, WithoutItsHelpFileF1SaysSoAndDrilloGoesOn) {
    automation::Session s(WinMain, DrilloResources());  // a fresh folder without drillo.hlp
    s.Press(VK_ESCAPE);
    HWND main = s.ActiveWindow();
    s.Press(VK_F1);
    HWND box = s.Window("Help");
    EXPECT_NE(s.Describe().find("Cannot find the help file drillo.hlp."), std::string::npos) << s.Describe();
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(help::ViewerWindow(), 0);
    EXPECT_EQ(s.ActiveWindow(), main);
}

// Every topic a dialog's Help button opens (the context numbers of drillo.h) is in drillo.hlp.
TEST(DrilloHelp, TheHelpFileHasATopicForEveryContextTheProgramOpens) {
    std::ifstream in(kHelpSource, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    help::HelpFile file;
    std::string error;
    ASSERT_TRUE(help::ParseHelpFile(text.str(), &file, &error)) << error;
    EXPECT_EQ(file.topics[size_t(file.contents)].title, "Quizzle Help Index");
    for (int context : {HELPID_COMMANDS, HELPID_CARDSEDIT, HELPID_EDITCARD, HELPID_SETUP, HELPID_DRILL, HELPID_FILES,
                        HELPID_FIRSTLIST})
        EXPECT_GE(file.FindContext(DWORD(context)), 0) << context;
}

}  // namespace
