// Modal dialogs run through DIALOGBOX_CLASS and their controls reached through DIALOGBOXWINDOW_CLASS,
// checked as a user sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/harness.h"
#include "shell_program.h"
#include "wndclass.h"

namespace {

using namespace shelltest;

// Runs a modal dialog from a menu command and compares what the wrapper classes set or read with
// what the session sees from outside. A test first puts its handlers into the shared `shell`, then
// calls Open, which returns while the dialog is still up, so the test can inspect and click it.
// The fixture's fields are filled in only once a handler has called End.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { shell = Shell(); }
    // The handlers capture locals of the test body by reference, so they must not stay in the
    // shared `shell` after it.
    void TearDown() override { shell = Shell(); }

    // Opens "TESTDB" from the Run command, with DialogBoxParam when param is not 0; the dialog's
    // result is kept in `result` and `value` once it has ended.
    void Open(automation::Session& s, LPARAM param) {
        // `param` is captured by value because this lambda is still inside the modal call after
        // Open has returned.
        shell.on_command = [this, param](HWND h) {
            DIALOGBOX_CLASS dialog(GetInstance(), h);
            result = param ? dialog.DialogBoxParam(TESTPROC, "TESTDB", param) : dialog.DialogBox(TESTPROC, "TESTDB");
            value = dialog.Getvalue();
            fn_after = dialog.DialogBoxFN;
        };
        s.ChooseMenu(shell.main, {"Test", "Run"});
    }

    // No test ends its dialog with -99, so a result that was never stored can't match an expected
    // one; `fn_after` likewise starts non-null.
    int16_t result = -99;
    int16_t value = -99;
    FARPROC fn_after = FARPROC(1);
};

TEST_F(DialogTest, ControlsAreSetAsTheUserSeesThem) {
    automation::Session s(ShellWinMain, ShellResources());
    LPARAM given = 0;
    int sent_commands = 0;
    // Both handlers must be in place before Open, since this one already issues command 300 while
    // the dialog is being set up.
    shell.on_initdialog = [&](HWND hdlg, LPARAM lparam) {
        given = lparam;
        DIALOGBOXWINDOW_CLASS d(hdlg);
        d.SetWindowText("Wndlib dialog");
        d.SetText(kName, "hello");
        d.SetInt(kNumber, UINT(-42), TRUE);
        d.CheckButton(kCheck, 1);
        d.CheckRadio(kRadio1, kRadio3, kRadio2);
        d.HideItem(kLabel);
        d.EnableItem(kName, FALSE);
        for (const char* text : {"one", "two", "three"}) d.ComboboxAdd(kCombo, text);
        d.ComboboxSetsel(kCombo, 1);
        // The list goes from b, c to first, b, c; deleting index 2 removes c, so selecting index 1
        // picks b.
        d.ListboxAdd(kList, "b");
        d.ListboxAdd(kList, "c");
        d.ListboxInsert(kList, 0, "first");
        d.ListboxDelete(kList, 2);
        d.ListboxSetsel(kList, 1);
        d.SendCommand(300, 0);
    };
    shell.on_dialog_command = [&](HWND hdlg, WORD id) {
        // Adds 1 for id 300 and 0 for others, so the later click on OK leaves the count alone.
        sent_commands += id == 300;
        if (id == IDOK) DIALOGBOXWINDOW_CLASS(hdlg).End(5);
    };
    Open(s, 33);
    HWND dlg = s.Window("Wndlib dialog");
    EXPECT_EQ(given, 33);
    EXPECT_EQ(sent_commands, 1);
    EXPECT_EQ(s.Text(s.Control(dlg, kName)), "hello");
    EXPECT_FALSE(s.Enabled(s.Control(dlg, kName)));
    EXPECT_EQ(s.Text(s.Control(dlg, kNumber)), "-42");
    EXPECT_EQ(s.Checked(s.Control(dlg, kCheck)), 1u);
    EXPECT_EQ(s.Checked(s.Control(dlg, kRadio1)), 0u);
    EXPECT_EQ(s.Checked(s.Control(dlg, kRadio2)), 1u);
    EXPECT_EQ(s.Checked(s.Control(dlg, kRadio3)), 0u);
    EXPECT_FALSE(s.Visible(s.Control(dlg, kLabel)));
    EXPECT_EQ(s.Items(s.Control(dlg, kCombo)), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(s.Selection(s.Control(dlg, kCombo)), 1);
    EXPECT_EQ(s.Items(s.Control(dlg, kList)), (std::vector<std::string>{"first", "b"}));
    EXPECT_EQ(s.Selection(s.Control(dlg, kList)), 1);

    s.ClickControl(dlg, IDOK);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(fn_after, nullptr);  // the procedure instance lived for the one call
    EXPECT_EQ(s.TryWindow("Wndlib dialog"), 0);
}

TEST_F(DialogTest, ControlsAreReadBack) {
    automation::Session s(ShellWinMain, ShellResources());
    struct Read {
        std::string name;
        UINT number;
        int16_t number_ok;
        UINT checked;
        int16_t combo, list;
    };
    std::vector<Read> reads;
    shell.on_initdialog = [](HWND hdlg, LPARAM) {
        DIALOGBOXWINDOW_CLASS d(hdlg);
        d.SetWindowText("Wndlib dialog");
        d.ComboboxAdd(kCombo, "x");
        d.ComboboxAdd(kCombo, "y");
        d.ListboxAdd(kList, "p");
        d.ListboxAdd(kList, "q");
        d.ListboxAdd(kList, "r");
    };
    shell.on_dialog_command = [&](HWND hdlg, WORD id) {
        // Other command ids must neither record a read nor end the dialog, or `reads` would not
        // hold one entry per run.
        if (id != IDOK && id != IDCANCEL) return;
        DIALOGBOXWINDOW_CLASS d(hdlg);
        Read r;
        char buffer[4] = {};
        d.GetText(kName, buffer, sizeof(buffer));  // at most 3 characters and the terminator
        r.name = buffer;
        r.number = d.GetInt(kNumber, TRUE);
        // Must follow GetInt directly, as it tells whether that conversion worked: FALSE for
        // "12x", TRUE for "-123".
        r.number_ok = d.Geterror();
        r.checked = d.IsButtonChecked(kCheck);
        r.combo = d.ComboboxGetsel(kCombo);
        r.list = d.ListboxGetsel(kList);
        reads.push_back(r);
        d.End(id == IDOK ? 1 : 0);
    };

    Open(s, 0);
    HWND dlg = s.Window("Wndlib dialog");
    s.Click(s.Control(dlg, kName));
    s.Type("hello");
    s.Click(s.Control(dlg, kNumber));
    s.Type("12x");
    s.ClickControl(dlg, IDCANCEL);
    EXPECT_EQ(result, 0);

    // The second run creates the dialog anew, so the name typed before is gone and reads back
    // empty.
    Open(s, 0);
    dlg = s.Window("Wndlib dialog");
    s.Click(s.Control(dlg, kNumber));
    s.Type("-123");
    s.Click(s.Control(dlg, kList), 5, 3);  // a click on the first entry picks it
    s.ClickControl(dlg, IDOK);
    EXPECT_EQ(result, 1);

    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].name, "hel");
    EXPECT_EQ(reads[0].number_ok, FALSE);
    EXPECT_EQ(reads[0].combo, CB_ERR);
    EXPECT_EQ(reads[0].list, LB_ERR);
    EXPECT_EQ(reads[1].name, "");
    // GetInt returns unsigned: the low 16 bits of -123 are 65413, which the cast turns back into
    // -123.
    EXPECT_EQ(int16_t(reads[1].number), -123);
    EXPECT_EQ(reads[1].number_ok, TRUE);
    EXPECT_EQ(reads[1].checked, 0u);
    EXPECT_EQ(reads[1].list, 0);
}

}  // namespace
