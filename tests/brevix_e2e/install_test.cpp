// A whole installation: the dialogs, the copying with its disk prompt and gauge, the Program Manager
// group in PROGMAN.INI, its group file and the desktop entries, the profile entry and the closing
// message; the same from the script in inverted form; and a run with no DDE server at all.
#include <algorithm>

#include "brevix/disk_files.h"
#include "gdi/surface.h"
#include "install_fixture.h"

namespace {

const std::string kProgram = "#!/bin/sh\necho sample\n";
const std::string kReadme = "Read me first.\r\nThen install.\r\n";
const std::string kData = std::string(3000, 'x') + "end";

const std::string kScript =
    "@@VER@@=1.2\r\n"
    "Sample Application\r\n"
    "DARKBLUE BLACK @@ITA@@\r\n"
    "A:\\\r\n"
    "C:\\SAMPLE\r\n"
    "3 ; files\r\n"
    "SAMPLE.EX_\r\n"
    "@@DISK@@\r\n"
    "@@SUB@@\\DATA\\README.TX_\r\n"
    "@@SYS@@\\SAMPLE.DAT\r\n"
    "Sample Application\r\n"
    "1\r\n"
    "@@DIR@@\\SAMPLE.EXE, Sample, @@DIR@@\\SAMPLE.EXE, 0, 10, 10, @@DIR@@\\DATA\r\n"
    "1\r\n"
    "Sample,Path,@@DIR@@,SAMPLE.INI\r\n"
    "@@NONE@@\r\n";

class Install : public BrevixRun, public ::testing::WithParamInterface<bool> {
protected:
    void PutDisk() {
        Put("SAMPLE.EX_", Compressed(kProgram, 'E'));
        Put("README.TX_", Compressed(kReadme, 'T'));
        Put("SAMPLE.DAT", kData);
        Script(GetParam() ? Inverted(kScript) : kScript);
    }
};

TEST_P(Install, InstallsTheFilesTheGroupAndTheProfileEntry) {
    PutDisk();
    automation::Session& s = Start();
    HWND main = s.Window("Sample Application");
    EXPECT_TRUE(IsZoomed(main));
    s.Screenshot(::testing::TempDir() + "brevix-destination.png");
    AcceptDirectories();

    HWND status = s.Window("Status of installation");
    EXPECT_EQ(s.Text(s.Control(status, 105)), "Source file:");
    EXPECT_EQ(s.Text(s.Control(status, 104)), "Destination file:");
    HWND gauge = s.Control(status, 103);
    EXPECT_EQ(GaugeDone(), 0);

    // The first file, then the disk prompt: the gauge stands at a third.
    EXPECT_EQ(WaitForBox(), "Please insert disk #2");
    s.Screenshot(::testing::TempDir() + "brevix-status.png");
    EXPECT_EQ(s.Text(s.Control(status, 102)), "A:\\SAMPLE.EX_");
    EXPECT_EQ(s.Text(s.Control(status, 101)), "C:\\SAMPLE\\SAMPLE.EXE");
    RECT gr;
    GetClientRect(gauge, &gr);
    EXPECT_EQ(GaugeDone(), gr.right / 3 - 2);  // inside the black outline
    s.Press(VK_RETURN);

    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_EQ(installerror, 0);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/SAMPLE.EXE")), kProgram);
    EXPECT_EQ(ReadBytes(DriveC("SAMPLE/DATA/README.TXT")), kReadme);
    EXPECT_EQ(ReadBytes(DriveC("WINDOWS/SYSTEM/SAMPLE.DAT")), kData);
    EXPECT_FALSE(fs::exists(DriveC("SAMPLE/SAMPLE.EX_")));

    // The group, its item and its desktop entry.
    const std::string progman = ReadBytes(DriveC("WINDOWS/PROGMAN.INI"));
    EXPECT_NE(progman.find("SAMPLEAP.GRP"), std::string::npos) << progman;
    const std::string group = ReadBytes(DriveC("WINDOWS/SAMPLEAP.GRP"));
    EXPECT_NE(group.find("Name=Sample Application"), std::string::npos) << group;
    EXPECT_NE(group.find("Command=C:\\SAMPLE\\SAMPLE.EXE"), std::string::npos) << group;
    EXPECT_NE(group.find("Title=Sample"), std::string::npos) << group;
    EXPECT_NE(group.find("Directory=C:\\SAMPLE\\DATA"), std::string::npos) << group;
    int entries = 0;
    for (const auto& e : fs::directory_iterator(fs::path(s.Prefix()) / "xdg/data/applications")) {
        const std::string entry = ReadBytes(e.path());
        EXPECT_NE(entry.find("Name=Sample\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find(DriveC("SAMPLE/SAMPLE.EXE").string()), std::string::npos) << entry;
        entries++;
    }
    EXPECT_EQ(entries, 1);

    // The profile entry, in the Windows directory's SAMPLE.INI.
    char value[64] = {};
    GetPrivateProfileString("Sample", "Path", "", value, sizeof value, "SAMPLE.INI");
    EXPECT_STREQ(value, "C:\\SAMPLE");

    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, Install, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Inverted" : "Plain"; });

TEST_F(BrevixRun, MainWindowShowsTheGradientAndTheTitle) {
    Script("A Title\r\nRED WHITE\r\nA:\r\nC:\\X\r\n@@STOP@@\r\n");
    automation::Session& s = Start();
    HWND main = s.Window("A Title");
    RECT client;
    GetClientRect(main, &client);
    RECT screen = s.ClientScreenRect(main);
    const int band = (client.bottom + 1) / 50;
    // Right of the title and below the dialog: the band colours of the gradient rule.
    for (int y : {0, 10 * band, 49 * band}) {
        const float step = (255 - 0) / 50.0f;
        const int g = std::min(255, int(0 + float(y) * step / float(band)));
        EXPECT_EQ(s.Pixel(screen.right - 3, screen.top + y + band / 2), gdi::PixelFromColorRef(RGB(255, g, g)))
            << "band at " << y;
    }
    int white = 0;
    for (int y = 30; y < 100; y++)
        for (int x = 30; x < 300; x++) white += s.Pixel(screen.left + x, screen.top + y) == 0xFFFFFFu;
    EXPECT_GT(white, 100);
    s.Screenshot(::testing::TempDir() + "brevix-gradient.png");
    s.Press(VK_ESCAPE);
    EXPECT_EQ(Box(), "Quit installation");
    EXPECT_EQ(Answer('Y'), "Installation aborted");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

TEST_F(BrevixRun, WithoutAServerTheWarningComesAndTheRunGoesOn) {
    Script("@@VER@@=1.2\nT\nRED\nA:\nC:\\SAMPLE\n@@NONE@@\nGroup\n1\nX.EXE\n1\nS,K,V,X.INI\n@@NONE@@\n");
    automation::Session& s = Start({"progman=0"});
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Warning: Error with program group or item(s)");
    // Past the group lines, the profile step reads its own.
    EXPECT_EQ(Answer(VK_RETURN), "Installation completed (with errors)");
    char value[8] = {};
    GetPrivateProfileString("S", "K", "", value, sizeof value, "X.INI");
    EXPECT_STREQ(value, "V");
    EXPECT_FALSE(fs::exists(DriveC("WINDOWS/PROGMAN.INI")));
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
}

}  // namespace

namespace {

// More commands than the 2048 bytes of the original block: all of them arrive.
TEST_F(BrevixRun, ALongCommandTextIsSentWhole) {
    const std::string destination = "C:\\" + std::string(90, 'D');
    Put("P.EXE", "#!/bin/sh\n");
    std::string items;
    for (int i = 0; i < 20; i++) items += "@@DIR@@\\P.EXE, Item " + std::to_string(100 + i) + "\r\n";
    Script("Title\r\nRED\r\nA:\r\n" + destination + "\r\n1\r\nP.EXE\r\nBig\r\n20\r\n" + items);
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    s.Press(VK_RETURN);
    const std::string group = ReadBytes(DriveC("WINDOWS/BIG.GRP"));
    for (int i = 0; i < 20; i++) EXPECT_NE(group.find("Title=Item " + std::to_string(100 + i)), std::string::npos) << i;
    EXPECT_NE(group.find("[Item20]"), std::string::npos);
}

}  // namespace
