// The run's sequence and its closing messages: a missing script, the directory dialogs with cancel
// and quit, existing and impossible destinations, stop and none markers, a script that ends early,
// and hard mode.
#include <chrono>
#include <thread>

#include "brevixf.h"
#include "brevixs.h"
#include "install_fixture.h"

namespace {

// Header lines: title, colours, source A:, destination.
std::string Header(const std::string& destination = "C:\\SAMPLE") {
    // There is no version line here, so the line a caller adds right after this one is read as the
    // file count. The source is written with a trailing backslash, and the dialog test sees it as
    // "A:".
    return "Title\r\nRED\r\nA:\\\r\n" + destination + "\r\n";
}

TEST_F(BrevixRun, NoScriptGivesErrorInIniFileAndNothingElse) {
    automation::Session& s = Start();
    EXPECT_EQ(Box(), "Error in .INI file");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    // The failure is told only by the box; the process still ends with exit code 0.
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST_F(BrevixRun, AnIncompleteHeaderIsAnErrorToo) {
    // The fault must lie in this first line, with its blank before the equals sign: the same
    // header alone gets as far as the directory dialogs in the case ScriptEndsAfterTheDestination.
    Script("@@VER@@ =1.2\r\n" + Header());
    automation::Session& s = Start();
    EXPECT_EQ(Box(), "Error in .INI file");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

TEST_F(BrevixRun, DestinationWithoutBackslashCreatesNothing) {
    // The three markers stand for the file count, the group line and the item count, so the run
    // has nothing to copy or to send as items.
    Script(Header("APP") + "@@NONE@@\r\n@@NONE@@\r\n@@NONE@@\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_FALSE(fs::exists(disk_ / "APP"));
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, CancelThenNoShowsTheDialogAgainAndLeavesNoError) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Press(VK_ESCAPE);
    EXPECT_EQ(Box(), "Quit installation");
    s.Press('N');
    s.Window("Install to");
    AcceptDirectories();
    // An error left behind by the cancel would turn this closing message into the one "(with
    // errors)".
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_TRUE(fs::is_directory(DriveC("SAMPLE")));
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, CancelAndQuitAborts) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Press(VK_ESCAPE);
    // Answer presses the key in the box that is open, here the quit question Escape brought up,
    // and gives the text of the box that follows.
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

TEST_F(BrevixRun, AnExistingDestinationIsUsedOnlyOnTheUsersWord) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    // The folder is made while the first dialog waits, so it exists by the time Return confirms
    // the destination.
    fs::create_directories(DriveC("SAMPLE"));
    s.Press(VK_RETURN);
    EXPECT_EQ(Box(), "Directory already exists, use anyway");
    EXPECT_EQ(Answer('N'), "Quit installation");
    s.Press('N');
    s.Press(VK_RETURN);  // the dialog again
    EXPECT_EQ(Box(), "Directory already exists, use anyway");
    s.Press('Y');
    s.Window("Install from");
    // Brevix's own variable is read directly: a refusal that the user later takes back must leave
    // no error code when the source dialog opens.
    EXPECT_EQ(installerror, 0);
    s.Press(VK_RETURN);
    EXPECT_EQ(WaitForBox(), "Installation successful");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, RefusingAnExistingDestinationAndQuittingAborts) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    fs::create_directories(DriveC("SAMPLE"));
    s.Press(VK_RETURN);
    EXPECT_EQ(Answer('N'), "Quit installation");
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, ADestinationThatCannotBeMadeWarnsAndEndsWithErrors) {
    Script(Header("Q:\\NOWHERE") + "@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Press(VK_RETURN);
    EXPECT_EQ(Box(), "Warning: Error creating directory(s)");
    EXPECT_EQ(Answer(VK_RETURN), "Quit installation");
    // Quitting after a failure is reported as completed with errors, not as aborted as in
    // CancelAndQuitAborts: the recorded failure decides the message.
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, TheDestinationIsMadeLevelByLevel) {
    Script(Header("C:\\A\\B\\C\\") + "@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Window("Install to");
    // The trailing backslash is already gone when the dialog shows, before the user confirms
    // anything.
    EXPECT_STREQ(destination, "C:\\A\\B\\C");
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_TRUE(fs::is_directory(DriveC("A/B/C")));
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, TheDialogsTakeWhatIsTypedWithoutTrailingBackslashes) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    HWND edit = s.Control(s.Window("Install to"), 100);
    EXPECT_EQ(s.Text(edit), "C:\\SAMPLE");
    // The field holds at most 100 characters, so 20 of these 120 are refused.
    s.Type(std::string(120, 'x'));
    EXPECT_EQ(s.Text(edit).size(), 100u);
    s.Press(VK_HOME);
    // Home and then Shift+End select the whole text, so the next typing replaces it; a field that
    // is already full would otherwise take nothing more.
    s.Press(VK_END, display::kModShift);
    s.Type("C:\\NEW\\");
    s.Press(VK_RETURN);
    EXPECT_STREQ(destination, "C:\\NEW");
    HWND from = s.Window("Install from");
    EXPECT_EQ(s.Text(s.Control(from, 100)), "A:");
    // No selecting is needed here: the field opens with its text selected, so typing replaces "A:"
    // and gives "B:" rather than "A:B:".
    s.Type("B:\\");
    s.Press(VK_RETURN);
    EXPECT_STREQ(source, "B:");
    EXPECT_EQ(WaitForBox(), "Installation successful");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, CancelInTheSourceDialogAndNoGoesOnWithTheScriptsSource) {
    Put("F.DAT", "data");
    Script(Header() + "1\r\nF.DAT\r\n@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Press(VK_RETURN);
    HWND from = s.Window("Install from");
    // End drops the initial selection, so the text is added to "A:" instead of replacing it.
    s.Press(VK_END);
    s.Type("\\ELSEWHERE");
    s.Press(VK_ESCAPE);
    // Unlike the destination dialog, this one does not come back after No. The run goes on with
    // the source from the script, and F.DAT arriving below shows that the typed folder was
    // dropped.
    EXPECT_FALSE(IsWindow(from));
    EXPECT_EQ(Answer('N'), "Installation successful");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/F.DAT")), "data");
    s.Press(VK_RETURN);
}

// One way for a script to go on after its header, and the message the run must close with.
struct CountCase {
    const char* name;
    std::string rest;  // the script after the header
    std::string closing;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountLines : public BrevixRun, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountLines, EndTheRunAsTheySay) {
    Script(Header() + GetParam().rest);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), GetParam().closing);
    // The status window must be gone, or never have opened, by the time the closing box shows.
    EXPECT_FALSE(s.TryWindow("Status of installation"));
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountLines,
    ::testing::Values(CountCase{"FileCountStopEndsSuccessfully", "@@STOP@@\r\nGroup\r\n", "Installation successful"},
                      CountCase{"ScriptEndsAfterTheDestination", "", "Installation completed (with errors)"},
                      // A negative count is none; the group step follows (its stop marker ends the run).
                      CountCase{"NegativeFileCountCountsAsNone", "-2\r\n@@STOP@@\r\n", "Installation successful"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevixRun, ItemCountStopCreatesNoGroup) {
    // Group creation has to wait for the item count: the group's name has been read by then, yet
    // the stop marker after it must leave no group file.
    Script(Header() + "0\r\nGroup\r\n@@STOP@@\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_FALSE(fs::exists(DriveC("WINDOWS/GROUP.GRP")));
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, TheScriptEndingInTheGroupLinesIsCode4) {
    // The item count promises two lines and only one follows, so the script runs out inside the
    // item list.
    Script(Header() + "@@NONE@@\r\nGroup\r\n2\r\nX.EXE\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Warning: Error with program group or item(s)");
    EXPECT_EQ(Answer(VK_RETURN), "Installation completed (with errors)");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

// Hard mode: setup.exe is copied before the files, and started with "del" after the closing message.
TEST_F(BrevixRun, HardModeRunsTheCopiedSetup) {
    const fs::path marker = root_ / "setup-ran";
    Put("SETUP.EXE", "#!/bin/sh\necho \"$@\" > '" + marker.string() + "'\n");
    Put("F.DAT", "data");
    Script(Header() + "1\r\nF.DAT\r\n@@STOP@@\r\n");
    automation::Session& s = Start({}, "hard");
    AcceptDirectories();
    // Control 102 names the file being copied; seeing setup.exe in it first shows that it goes
    // before the script's own files.
    EXPECT_EQ(s.Text(s.Control(s.Window("Status of installation"), 102)), "A:\\setup.exe");
    EXPECT_EQ(WaitForBox(), "Installation successful");
    // Either spelling will do, because the host's file system may tell upper and lower case apart.
    EXPECT_TRUE(fs::exists(DriveC("SAMPLE/setup.exe")) || fs::exists(DriveC("SAMPLE/SETUP.EXE")));
    // Two files were copied, but setup.exe is not counted: only the one the script lists is.
    EXPECT_EQ(filesdone, 1);
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    // The shell makes the file before it writes the line: wait for the whole line.
    for (int i = 0; i < 100 && ReadBytes(marker) != "del\n"; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait above lasts at most 100 times 50 ms, five seconds; if the line never came, this
    // check shows what was there instead.
    EXPECT_EQ(ReadBytes(marker), "del\n");
}

}  // namespace
