// Brevix /UNINSTALL= as a user runs it, with its question: No removes nothing, Yes removes what the
// record names, and the exit code says which; a record that breaks the rules, or one an older Brevix
// left in the destination, is refused by name and nothing changes. The installation lies on drive D:
// (a folder of the test's, outside the prefix, so Brevix runs with confine=0), so that it is there
// before Brevix starts; its record lies in the prefix's state folder, where the platform keeps it.
#include "install_fixture.h"

namespace {

const char kRecord[] =
    "Brevix uninstall record 2\r\nW\tD:\\SAMPLE\r\nT\tSample\r\nD\tD:\\SAMPLE\r\nF\tD:\\SAMPLE\\A.TXT\tE8B7BE43\t1\r\n";

class BrevixUninstall : public BrevixRun {
protected:
    // An installation of Sample into D:\SAMPLE: A.TXT ("a", CRC-32 E8B7BE43) as Brevix wrote it,
    // and the user's NOTES.TXT beside it.
    fs::path Installed(const std::string& record = kRecord) {
        const fs::path folder = root_ / "d" / "SAMPLE";
        fs::create_directories(folder);
        std::ofstream(folder / "A.TXT", std::ios::binary) << "a";
        std::ofstream(folder / "NOTES.TXT", std::ios::binary) << "mine";
        if (!record.empty()) PutRecord("D:\\SAMPLE", record);
        return folder;
    }
    automation::Session& StartUninstall() {
        // D: lies outside the prefix, where only an unconfined Brevix writes (and so removes).
        return Start({"[brevix]", "confine=0", "[drives]", "D=" + (root_ / "d").string()}, "/UNINSTALL=D:\\SAMPLE");
    }
};

}  // namespace

TEST_F(BrevixUninstall, NoRemovesNothing) {
    const fs::path folder = Installed();
    automation::Session& s = StartUninstall();
    EXPECT_EQ(WaitForBox(), "Remove Sample from D:\\SAMPLE?");
    EXPECT_EQ(Answer('N'), "Nothing was removed.");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 3);
    EXPECT_TRUE(fs::exists(folder / "A.TXT"));
    EXPECT_TRUE(HasRecord("D:\\SAMPLE"));
}

TEST_F(BrevixUninstall, YesRemovesTheFilesAndKeepsTheUsersOwn) {
    const fs::path folder = Installed();
    automation::Session& s = StartUninstall();
    EXPECT_EQ(WaitForBox(), "Remove Sample from D:\\SAMPLE?");
    EXPECT_EQ(Answer('Y'), "Sample is removed; 1 thing(s) stay in place.");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 2);
    EXPECT_FALSE(fs::exists(folder / "A.TXT"));
    EXPECT_FALSE(HasRecord("D:\\SAMPLE"));
    EXPECT_EQ(ReadBytes(folder / "NOTES.TXT"), "mine");
}

// An uninstall killed half-way left its marks: what it took back (B.TXT, which the user has made
// again since) is not touched again, the rest goes now.
TEST_F(BrevixUninstall, AnUninstallCutShortIsFinishedByTheNext) {
    const fs::path folder = Installed(std::string(kRecord) + "F\tD:\\SAMPLE\\B.TXT\t71BEEFF9\t1\r\nZ\t4\r\n");
    std::ofstream(folder / "B.TXT", std::ios::binary) << "b";
    automation::Session& s = StartUninstall();
    EXPECT_EQ(WaitForBox(), "Remove Sample from D:\\SAMPLE?");
    EXPECT_EQ(Answer('Y'), "Sample is removed; 1 thing(s) stay in place.");
    s.Press(VK_RETURN);
    EXPECT_FALSE(fs::exists(folder / "A.TXT"));
    EXPECT_EQ(ReadBytes(folder / "B.TXT"), "b");
    EXPECT_FALSE(HasRecord("D:\\SAMPLE"));
}

// Records no Brevix of today writes, each refused whole: code 1, its name in the message, nothing
// removed, the record kept.
TEST_F(BrevixUninstall, ARecordThatBreaksTheRulesIsRefusedAndChangesNothing) {
    const std::string head = "Brevix uninstall record 2\r\nW\tD:\\SAMPLE\r\nT\tSample\r\n";
    const std::string file = "F\tD:\\SAMPLE\\A.TXT\tE8B7BE43\t1\r\n";
    const struct {
        const char* name;
        std::string record;
        std::string why;
    } cases[] = {
        {"an older build's", "Brevix uninstall record\r\nT\tSample\r\n" + file, "it was written by an older Brevix"},
        {"a file outside", head + file + "F\tD:\\DIARY.TXT\t8587D865\t1\r\n",
         "a file outside the installation's directories: D:\\DIARY.TXT"},
        {"the system directory", head + file + "D\tC:\\WINDOWS\\SYSTEM\r\n",
         "a directory that is not the installation's: C:\\WINDOWS\\SYSTEM"},
        {"a directory above", head + file + "D\tD:\\SAMPLE\\..\\OTHER\r\n",
         "a directory that is not the installation's"},
        {"a profile without its folder", head + file + "P\tSYSTEM.INI\tboot\tshell\t\t\r\n",
         "a profile without its folder: SYSTEM.INI"},
        {"another destination's", "Brevix uninstall record 2\r\nW\tD:\\OTHER\r\n" + file,
         "it is the record of D:\\OTHER"},
        {"an item that is two commands", head + file + "R\tSample\tx)][DeleteGroup(Main\r\n",
         "an item that does not stay one command"},
    };
    for (const auto& c : cases) {
        session_.reset();
        const fs::path folder = Installed(c.record);
        automation::Session& s = StartUninstall();
        const std::string box = WaitForBox();
        EXPECT_NE(box.find("The uninstall record "), std::string::npos) << c.name << ": " << box;
        EXPECT_NE(box.find(".rec is refused: " + c.why), std::string::npos) << c.name << ": " << box;
        s.Press(VK_RETURN);
        EXPECT_FALSE(s.Running()) << c.name;
        EXPECT_EQ(s.ExitCode(), 1) << c.name;
        EXPECT_EQ(ReadBytes(folder / "A.TXT"), "a") << c.name;
        EXPECT_TRUE(HasRecord("D:\\SAMPLE")) << c.name;
    }
}

// The record an older Brevix wrote into the destination could have come from a disk: it is not used.
TEST_F(BrevixUninstall, TheOldRecordInTheDestinationIsNotTrusted) {
    const fs::path folder = Installed("");
    std::ofstream(folder / "UNINSTAL.BRX", std::ios::binary)
        << "Brevix uninstall record\r\nT\tSample\r\nF\tD:\\SAMPLE\\A.TXT\tE8B7BE43\t1\r\n";
    automation::Session& s = StartUninstall();
    EXPECT_EQ(WaitForBox(),
              "The uninstall record D:\\SAMPLE\\UNINSTAL.BRX is refused: it was written by an older Brevix.");
    s.Press(VK_RETURN);
    EXPECT_EQ(s.ExitCode(), 1);
    EXPECT_EQ(ReadBytes(folder / "A.TXT"), "a");
}
