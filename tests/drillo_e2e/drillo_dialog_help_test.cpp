// Drillo's editing dialogs: each Help button opens the help viewer on its own topic of drillo.hlp; with
// no help file it says so and the dialog goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "shell/help/help_test_hooks.h"
#include "shell/help/help_viewer.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct HelpCase {
    const char* dialog;  // caption of the dialog whose Help button is clicked
    int help;
    const char* title;  // the topic the viewer shows
};

TEST(DrilloDialogHelp, EachHelpButtonOpensItsTopic) {
    card.Free();
    fs::path dir = FreshFolder("drillo-dialog-help");
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / ".." / "drillo" / "drillo.hlp", dir / "drillo.hlp");
    automation::Options options;
    options.workdir = dir.string();
    automation::Session s(WinMain, DrilloResources(), options);
    s.Press(VK_ESCAPE);
    HWND main = s.ActiveWindow();

    auto help = [&](const HelpCase& c) {
        SCOPED_TRACE(c.dialog);
        HWND dlg = s.Window(c.dialog);
        s.ClickControl(dlg, c.help);
        HWND viewer = s.Window("Quizzle Help");
        EXPECT_EQ(s.ActiveWindow(), viewer);
        EXPECT_EQ(s.Text(help::TopicView()), c.title);
        EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays open under the help";
        s.Click(dlg, 2, 2);  // back to the dialog
        EXPECT_EQ(s.ActiveWindow(), dlg);
    };

    s.Ctrl('e');
    help({"Cards Edit", IDD_HELP, "Cards Edit: the Card List Editor"});
    s.ClickControl(s.Window("Cards Edit"), IDD_ADD);
    help({"Edit card (simple)", IDD_HELP, "Edit card: the Card Editor"});
    // The focus is back on the Help button, so Escape, not Enter, closes each dialog.
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(s.TryWindow("Cards Edit"));
    EXPECT_EQ(card.Getlen(), 0) << "the blank card that Escape left is not added";

    s.Click(main, 10, 10);  // above the viewer again
    s.ChooseMenu(main, {"Cards", "Setup..."});
    help({"Cards Setup", IDD_SETUPHELP, "Cards Setup"});
    s.Press(VK_ESCAPE);
    fs::remove_all(dir);
}

TEST(DrilloDialogHelp, WithoutAHelpFileTheButtonSaysSo) {
    card.Free();
    fs::path dir = FreshFolder("drillo-dialog-nohelp");
    automation::Options options;
    options.workdir = dir.string();
    automation::Session s(WinMain, DrilloResources(), options);
    s.Press(VK_ESCAPE);
    s.ChooseMenu(s.ActiveWindow(), {"Cards", "Setup..."});
    HWND dlg = s.Window("Cards Setup");
    s.ClickControl(dlg, IDD_SETUPHELP);
    HWND box = s.ActiveWindow();
    EXPECT_EQ(s.Caption(box), "Help");
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(s.ActiveWindow(), dlg);
    s.ClickControl(dlg, IDCANCEL);
    EXPECT_FALSE(IsWindow(dlg));
    fs::remove_all(dir);
}

}  // namespace
