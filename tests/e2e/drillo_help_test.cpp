// Drillo's help: F1 and Help Commands open the viewer on drillo.hlp, found in the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/harness.h"
#include "drillo.h"
#include "shell/help/help_viewer.h"

namespace {

namespace fs = std::filesystem;

// Starts the program in a scratch directory holding a copy of its help file, and checks that F1
// and the menu command show different topics in one viewer window.
const fs::path kHelpSource = fs::path(TEST_SOURCE_DIR) / ".." / "drillo" / "drillo.hlp";

fs::path FolderWithHelp() {
    fs::path dir = fs::temp_directory_path() / ("drillo-help-" + std::to_string(::getpid()));
    // The process id keeps runs at the same time apart, and a directory left by an earlier run
    // goes first because copy_file fails when its target exists.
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

    // F1 left the viewer active, so a click on the main window comes before its menu is used.
    s.Click(main, 10, 10);
    s.ChooseMenu(main, {"Help", "Commands"});
    EXPECT_EQ(s.Window("Quizzle Help"), viewer);  // the same viewer, brought forward
    EXPECT_EQ(ShownTitle(s), "Menu Commands");
    s.Screenshot((fs::temp_directory_path() / "drillo-help-commands.png").string());
    fs::remove_all(options.workdir);
}

}  // namespace
