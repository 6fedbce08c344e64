// FILEDB_CLASS's file messages: each code's text, buttons and caption, the name part of filename in
// capitals (whole, however long), and a filename without a backslash standing for itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/harness.h"
#include "shell_program.h"
#include "wndclass.h"

namespace {

using namespace shelltest;

TEST(FileMessages, TextsButtonsAndTheNamePart) {
    shell = Shell();
    automation::Session s(ShellWinMain, ShellResources());
    const std::string long_name(88, 'n');
    struct Case {
        std::string filename;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"c:\\cards\\spanish.crd", 0, "Memory error, task aborted"},
        {"c:\\cards\\spanish.crd", 1, "Cannot open file SPANISH.CRD"},
        {"C:\\Verbs.crd", 2, "File VERBS.CRD is wrong type"},
        {"c:\\\xE9t\xE9.crd", 3, "Cannot create file \xC3\xA9T\xC3\xA9.CRD"},  // only ASCII letters change
        {"c:\\cards\\spanish.crd", 4, "Replace existing SPANISH.CRD"},
        {"c:\\cards\\spanish.crd", 5, "File SPANISH.CRD is wrong version"},
        {"*.crd", 1, "Cannot open file *.CRD"},  // a cancelled dialog may leave a bare pattern
        {"Z:\\" + long_name + ".crd", 3, "Cannot create file " + std::string(88, 'N') + ".CRD"},
    };
    FILEDB_CLASS f;
    f.Setapplicationname("Quizzle");
    std::vector<int> answers;
    shell.on_command = [&](HWND h) {
        for (const Case& c : cases) {
            lstrcpyn(f.filename, c.filename.c_str(), int(sizeof f.filename));
            answers.push_back(f.FileMessage(h, c.code));
        }
    };
    s.ChooseMenu(shell.main, {"Test", "Run"});
    for (const Case& c : cases) {
        HWND box = s.ActiveWindow();
        ASSERT_NE(box, shell.main) << c.text;
        EXPECT_EQ(s.Caption(box), "Quizzle");
        EXPECT_EQ(s.Text(GetDlgItem(box, 0xFFFF)), c.text);
        if (c.code == 4) {
            EXPECT_NE(GetDlgItem(box, IDYES), 0);
            s.ClickControl(box, IDNO);
        } else {
            EXPECT_EQ(GetDlgItem(box, IDYES), 0);
            s.ClickControl(box, IDOK);
        }
    }
    EXPECT_EQ(answers, (std::vector<int>{IDOK, IDOK, IDOK, IDOK, IDNO, IDOK, IDOK, IDOK}));
    EXPECT_EQ(f.FileMessage(shell.main, 6), 0) << "no such message";
}

}  // namespace
