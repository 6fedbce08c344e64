// Copying: the gauge file by file, disk prompts, skipping an empty file, a missing disk in A: put to
// the user at once and five silent tries elsewhere, quitting, and subdirectories.
#include "brevixf.h"
#include <signal.h>
#include <sys/resource.h>

#include "install_fixture.h"

namespace {

std::string Header(const std::string& source = "A:\\") { return "Title\r\nRED\r\n" + source + "\r\nC:\\SAMPLE\r\n"; }
const std::string kNoGroup = "@@STOP@@\r\n";

int GaugeWidth(automation::Session& s) {
    RECT r;
    GetClientRect(s.Control(s.Window("Status of installation"), 103), &r);
    return r.right;
}

TEST_F(BrevixRun, TheGaugeGrowsByAThirdPerFileAndDiskPromptsDoNotMoveIt) {
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) Put(name, name);
    Script(Header() + "3\r\n@@DISK@@\r\nA.DAT\r\n@@DISK@@\r\nB.DAT\r\n@@DISK@@\r\nC.DAT\r\n@@DISK@@\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    const int width = GaugeWidth(s);
    EXPECT_EQ(GaugeDone(), 0);
    // The disk line before the first file asks for nothing.
    EXPECT_EQ(WaitForBox(), "Please insert disk #2");
    EXPECT_EQ(filesdone, 1);
    EXPECT_EQ(GaugeDone(), width / 3 - 2);  // inside the black outline
    EXPECT_EQ(Answer(VK_RETURN), "Please insert disk #3");
    EXPECT_EQ(GaugeDone(), width * 2 / 3 - 2);
    s.Screenshot(::testing::TempDir() + "brevix-gauge-66.png");
    // The disk line after the last file is not read: the step ends at 100%.
    s.Press(VK_RETURN);
    ASSERT_TRUE(s.WaitUntil([&] { return filesdone == 3; }, 1000));
    EXPECT_EQ(GaugeDone(), width - 2);
    EXPECT_EQ(WaitForBox(), "Installation successful");
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) EXPECT_EQ(ReadBytes(DriveC("SAMPLE/") / name), name);
    s.Press(VK_RETURN);
}

// Drive A: mapped to a link: the user changes disks by pointing the link at the next disk's folder
// (or mounting the next image there) when asked; the link is followed at each use.
TEST_F(BrevixRun, ADriveMappedToALinkFollowsItToTheNextDisk) {
    const fs::path one = root_ / "disk1", two = root_ / "disk2", link = root_ / "floppy";
    fs::create_directories(one);
    fs::create_directories(two);
    std::ofstream(one / "ONE.DAT") << "first";
    std::ofstream(two / "TWO.DAT") << "second";
    fs::create_directory_symlink(one, link);
    Script(Header() + "2\r\nONE.DAT\r\n@@DISK@@\r\nTWO.DAT\r\n" + kNoGroup);
    automation::Session& s = Start({}, "", link);
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Please insert disk #2");
    fs::remove(link);
    fs::create_directory_symlink(two, link);
    EXPECT_EQ(Answer(VK_RETURN), "Installation successful");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/ONE.DAT")), "first");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/TWO.DAT")), "second");
    s.Press(VK_RETURN);
}

// A disk that fills during the copy (here: a limit on the size of files the process may write) is a
// write error, "writing", not a copy error; the old installed copy stays and no part file is left.
TEST_F(BrevixRun, AFullDiskDuringTheCopySaysWriting) {
    Put("BIG.DAT", std::string(3 << 20, 'x'));
    Script(Header() + "1\r\nBIG.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    fs::create_directories(DriveC("SAMPLE"));
    std::ofstream(DriveC("SAMPLE/BIG.DAT")) << "old";
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit full = before;
    full.rlim_cur = 1 << 20;
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails (EFBIG) instead of ending the process
    setrlimit(RLIMIT_FSIZE, &full);
    AcceptExistingDirectories();
    const std::string box = WaitForBox();
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(box, "Error: writing files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/BIG.DAT")), "old");
    // The old file alone, nothing half-written.
    EXPECT_EQ(std::distance(fs::directory_iterator(DriveC("SAMPLE")), fs::directory_iterator()), 1);
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, ThreeHundredFilesKeepTheGaugeRight) {
    Put("F.DAT", "f");
    std::string list = "300\r\n";
    for (int i = 0; i < 300; i++) list += "F.DAT\r\n";
    Script(Header() + list + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    const int width = GaugeWidth(s);
    for (int done : {100, 299}) {
        ASSERT_TRUE(s.WaitUntil([&] { return filesdone == done; }, 60000));
        EXPECT_EQ(GaugeDone(), width * done / 300 - 2) << done;
    }
    EXPECT_EQ(WaitForBox(60000), "Installation successful");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, AnEmptyFileIsCode12AndYesSkipsIt) {
    Put("EMPTY.DAT", "");
    Put("FULL.DAT", "full");
    Script(Header() + "2\r\nEMPTY.DAT\r\nFULL.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Error: copying files(s), skip file");
    EXPECT_EQ(g_lzstarts, 5);
    // Skipped, it counts: the gauge moves on and the run goes on.
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    EXPECT_EQ(filesdone, 2);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/FULL.DAT")), "full");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, ACutCompressedFileLeavesNothingHalfWrittenAndKeepsAnInstalledCopy) {
    std::string text;
    for (int i = 0; i < 2000; i++) text += "line " + std::to_string(i) + "\n";
    const std::string whole = Compressed(text, 'T');
    Put("OLD.TX_", whole.substr(0, whole.size() / 2));
    Put("NEW.TX_", whole.substr(0, whole.size() / 2));
    Put("PROG.EX_", Compressed("program", 'E'));
    Script(Header() + "3\r\nOLD.TX_\r\nNEW.TX_\r\nPROG.EX_\r\n" + kNoGroup);
    automation::Session& s = Start();
    fs::create_directories(DriveC("SAMPLE"));
    std::ofstream(DriveC("SAMPLE/OLD.TXT")) << "installed before";
    AcceptExistingDirectories();
    EXPECT_EQ(WaitForBox(), "Error: copying files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Error: copying files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    EXPECT_TRUE(ReadBytes(DriveC("SAMPLE/OLD.TXT")) == "installed before");
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE/NEW.TXT")));
    // A whole file still takes its place, a program as a program.
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/PROG.EXE")), "program");
    EXPECT_NE(fs::status(DriveC("SAMPLE/PROG.EXE")).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::vector<std::string> names;
    // Nothing beside them: the uninstall record lies outside drive C:.
    for (const auto& entry : fs::directory_iterator(DriveC("SAMPLE"))) names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), 2u) << testing::PrintToString(names);
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, AMissingFileCanBeRetriedOnceItIsThere) {
    Script(Header() + "1\r\nLATE.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Error: file not found, skip file");
    Put("LATE.DAT", "late");
    EXPECT_EQ(Answer('N'), "Installation successful");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/LATE.DAT")), "late");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, NoDiskInAIsPutToTheUserAtOnceAndOkRetries) {
    const fs::path floppy = root_ / "floppy";
    Script(Header() + "1\r\nF.DAT\r\n" + kNoGroup);
    automation::Session& s = Start({}, "", floppy);
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Warning: Error, bad disk");
    EXPECT_EQ(g_lzstarts, 1);
    EXPECT_EQ(s.Text(s.Control(s.Window("Brevix"), IDCANCEL)), "Cancel");
    // The disk goes in; OK tries again.
    fs::create_directories(floppy);
    std::ofstream(floppy / "F.DAT") << "floppy";
    EXPECT_EQ(Answer(VK_RETURN), "Installation successful");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/F.DAT")), "floppy");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, AMissingSourceOnCIsTriedFiveTimesWithoutAWord) {
    Script(Header("C:\\FILES") + "1\r\nF.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Warning: Error, bad disk");
    EXPECT_EQ(g_lzstarts, 5);
    // Cancel, and No to quitting: tried again, five times more.
    s.Press(VK_ESCAPE);
    EXPECT_EQ(Box(), "Quit installation");
    EXPECT_EQ(Answer('N'), "Warning: Error, bad disk");
    EXPECT_EQ(g_lzstarts, 10);
    EXPECT_EQ(Answer(VK_ESCAPE), "Quit installation");
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    EXPECT_EQ(filesdone, 0);
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, QuittingDuringTheCopyAborts) {
    Put("A.DAT", "a");
    Script(Header() + "3\r\nA.DAT\r\nMISSING.DAT\r\nA.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Error: file not found, skip file");
    EXPECT_EQ(Answer(VK_ESCAPE), "Quit installation");
    const int width = GaugeDone();
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    EXPECT_FALSE(s.TryWindow("Status of installation"));
    EXPECT_EQ(filesdone, 1);
    EXPECT_GT(width, 0);
    // The quit takes back what the run did: the file it installed and the directory it made.
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE")));
    EXPECT_FALSE(HasRecord("C:\\SAMPLE"));
    s.Press(VK_RETURN);
}

// Into a destination that was there: the quit takes back the files the run made, keeps the one that
// was there before (as the run left it) and the user's own, and the destination.
TEST_F(BrevixRun, QuittingKeepsWhatWasThereBefore) {
    Put("A.DAT", "a");
    Put("OLD.DAT", "new");
    Script(Header() + "4\r\nA.DAT\r\n@@SUB@@\\DATA\\A.DAT\r\nOLD.DAT\r\nMISSING.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    fs::create_directories(DriveC("SAMPLE"));
    std::ofstream(DriveC("SAMPLE/OLD.DAT")) << "old";
    std::ofstream(DriveC("SAMPLE/MINE.TXT")) << "mine";
    AcceptExistingDirectories();
    EXPECT_EQ(WaitForBox(), "Error: file not found, skip file");
    EXPECT_EQ(Answer(VK_ESCAPE), "Quit installation");
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE/A.DAT")));
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE/DATA")));
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/OLD.DAT")), "new");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/MINE.TXT")), "mine");
    EXPECT_FALSE(HasRecord("C:\\SAMPLE"));
    s.Press(VK_RETURN);
}

// Escape in the middle of a long file: the question comes up while the file is copied, the dialog
// showing its paths. Yes stops the copy (no half file, no work file) and the step ends with code 7; No
// lets the copy go on to the end.
class EscapeDuringCopy : public BrevixRun, public ::testing::WithParamInterface<bool> {};

TEST_P(EscapeDuringCopy, ALongFileAsksWhetherToQuit) {
    const std::string big(24 << 20, 'b');
    const bool yes = GetParam();
    Put("BIG.DAT", big);
    Script(Header() + "1\r\nBIG.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    LONG pressed_at = 0;
    g_copy_progress = [&](LONG written) {
        if (pressed_at || written < (4 << 20)) return;
        pressed_at = written;
        automation::headless::PushKeyPress(VK_ESCAPE);
    };
    EXPECT_EQ(WaitForBox(), "Quit installation");
    EXPECT_GT(pressed_at, 0);
    const HWND status = s.Window("Status of installation");
    EXPECT_EQ(s.Text(s.Control(status, 102)), "A:\\BIG.DAT");
    EXPECT_EQ(s.Text(s.Control(status, 101)), "C:\\SAMPLE\\BIG.DAT");
    EXPECT_EQ(filesdone, 0) << "asked in the middle of the file";
    if (yes) {
        EXPECT_EQ(Answer('Y'), "Installation aborted");
        EXPECT_EQ(stepresult, 7);
        EXPECT_FALSE(fs::exists(DriveC("SAMPLE/BIG.DAT")));
    } else {
        EXPECT_EQ(Answer('N'), "Installation successful");
        EXPECT_EQ(ReadBytes(DriveC("SAMPLE/BIG.DAT")), big);
    }
    // Nothing is left but what was installed: a quit takes back the directory the run made too.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(DriveC("SAMPLE"), ec)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, yes ? std::vector<std::string>{} : std::vector<std::string>{"BIG.DAT"});
    EXPECT_EQ(fs::exists(DriveC("SAMPLE")), !yes);
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

// Hard mode copies setup.exe while the status dialog opens; a large one looks at the messages too, and
// the dialog's first ticks wait for it instead of starting the file list inside it.
TEST_F(BrevixRun, ALargeSetupInHardModeIsCopiedBeforeTheFileList) {
    const std::string setup(3 << 20, 's');
    Put("setup.exe", setup);
    Put("A.DAT", "a");
    Script(Header() + "1\r\nA.DAT\r\n" + kNoGroup);
    automation::Session& s = Start({}, "hard");
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_EQ(filesdone, 1);
    EXPECT_EQ(g_lzstarts, 2);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/setup.exe")), setup);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/A.DAT")), "a");
    s.Press(VK_RETURN);
}

INSTANTIATE_TEST_SUITE_P(Answer, EscapeDuringCopy, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Yes" : "No"; });

// Closing the host window while the copy runs asks whether to quit, as Escape does; Yes stops the
// copy, nothing more is installed, and the closing message says the installation was aborted.
TEST_F(BrevixRun, ClosingTheHostWindowDuringTheCopyAsksAndAborts) {
    Put("F.DAT", "f");
    std::string list = "300\r\n";
    for (int i = 0; i < 300; i++) list += "F.DAT\r\n";
    Script(Header() + list + "Group\r\n0\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    ASSERT_TRUE(s.WaitUntil([&] { return filesdone >= 3; }, 10000));
    s.CloseHostWindow();
    EXPECT_EQ(WaitForBox(), "Quit installation");
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    EXPECT_EQ(installerror, 7);
    EXPECT_LT(filesdone, 300);
    EXPECT_FALSE(fs::exists(DriveC("WINDOWS/GROUP.GRP")));
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

TEST_F(BrevixRun, ClosingTheHostWindowInADirectoryDialogAborts) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    s.Window("Install to");
    s.CloseHostWindow();
    EXPECT_EQ(WaitForBox(), "Installation aborted");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE")));
}

// Closed while a question of the step is up: the question is answered, then the run ends aborted.
TEST_F(BrevixRun, ClosingTheHostWindowAtAQuestionAbortsAfterIt) {
    Script(Header() + "@@STOP@@\r\n");
    automation::Session& s = Start();
    fs::create_directories(DriveC("SAMPLE"));
    s.Window("Install to");
    s.Press(VK_RETURN);
    EXPECT_EQ(WaitForBox(), "Directory already exists, use anyway");
    s.CloseHostWindow();
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

TEST_F(BrevixRun, SubdirectoriesAndTheSystemDirectory) {
    Put("X.DA_", Compressed("x data", 'T'));
    Put("Y.DAT", "y");
    Put("Z.DL_", Compressed("z library", 'L'));
    Script(Header() +
           "4\r\n@@SUB@@\\DATA\\DEEP\\X.DA_\r\n@@SUB@@\\DATA\\Y.DAT\r\n@@SUB@@\\Y.DAT\r\n@@SYS@@\\Z.DL_\r\n" +
           kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/DATA/DEEP/X.DAT")), "x data");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/DATA/Y.DAT")), "y");
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/Y.DAT")), "y");
    EXPECT_EQ(ReadBytes(DriveC("WINDOWS/SYSTEM/Z.DLL")), "z library");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, ASubdirectoryThatCannotBeMadeIsCode10AndADestinationThatCannotBeWrittenCode11) {
    Put("X.DAT", "x");
    Script(Header() + "2\r\n@@SUB@@\\BAD*NAME\\X.DAT\r\n@@SUB@@\\FILE\\X.DAT\r\n" + kNoGroup);
    automation::Session& s = Start();
    AcceptDirectories();
    // C:\SAMPLE\FILE is a file, not a directory: nothing can be written into it.
    std::ofstream(DriveC("SAMPLE/FILE")) << "in the way";
    EXPECT_EQ(WaitForBox(), "Error: creating directory(s), skip file");
    EXPECT_EQ(Answer('Y'), "Error: writing files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    EXPECT_EQ(installerror, 11);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/FILE")), "in the way");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, AFileListThatEndsEarlyEndsWithErrors) {
    Put("A.DAT", "a");
    Script(Header() + "3\r\nA.DAT\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation completed (with errors)");
    EXPECT_EQ(installerror, 1);
    s.Press(VK_RETURN);
}

}  // namespace
