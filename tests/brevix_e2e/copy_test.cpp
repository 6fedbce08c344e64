// Copying: the gauge file by file, disk prompts, skipping an empty file, a missing disk in A: put to
// the user at once and five silent tries elsewhere, quitting, and subdirectories.
#include "brevixf.h"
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
    s.Window("Install to");
    s.Press(VK_RETURN);
    EXPECT_EQ(WaitForBox(), "Directory already exists, use anyway");
    s.Press('Y');
    s.Window("Install from");
    s.Press(VK_RETURN);
    EXPECT_EQ(WaitForBox(), "Error: copying files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Error: copying files(s), skip file");
    EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
    EXPECT_TRUE(ReadBytes(DriveC("SAMPLE/OLD.TXT")) == "installed before");
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE/NEW.TXT")));
    // A whole file still takes its place, a program as a program.
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/PROG.EXE")), "program");
    EXPECT_NE(fs::status(DriveC("SAMPLE/PROG.EXE")).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::vector<std::string> names;
    // Beside them only the uninstall record.
    for (const auto& entry : fs::directory_iterator(DriveC("SAMPLE")))
        if (entry.path().filename() != "UNINSTAL.BRX") names.push_back(entry.path().filename());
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
    s.Press(VK_RETURN);
}

// Closing the host window while a step's dialog is open quits there: the copy stops, nothing more is
// installed, and the closing message says the installation was aborted.
TEST_F(BrevixRun, ClosingTheHostWindowDuringTheCopyAborts) {
    Put("F.DAT", "f");
    std::string list = "300\r\n";
    for (int i = 0; i < 300; i++) list += "F.DAT\r\n";
    Script(Header() + list + "Group\r\n0\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    ASSERT_TRUE(s.WaitUntil([&] { return filesdone >= 3; }, 10000));
    s.CloseHostWindow();
    EXPECT_EQ(WaitForBox(), "Installation aborted");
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
