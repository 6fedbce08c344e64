// Brevix /UNINSTALL= as a user runs it, with its question: No removes nothing, Yes removes what the
// record names, and the exit code says which. The installation lies on drive D: (a folder of the
// test's, outside the prefix, so Brevix runs with confine=0), so that it is there before Brevix starts.
#include "install_fixture.h"

namespace {

class BrevixUninstall : public BrevixRun {
protected:
    // An installation of Sample into D:\SAMPLE: A.TXT ("a", CRC-32 E8B7BE43) as Brevix wrote it,
    // and the user's NOTES.TXT beside it.
    fs::path Installed() {
        const fs::path folder = root_ / "d" / "SAMPLE";
        fs::create_directories(folder);
        std::ofstream(folder / "A.TXT", std::ios::binary) << "a";
        std::ofstream(folder / "NOTES.TXT", std::ios::binary) << "mine";
        std::ofstream(folder / "UNINSTAL.BRX", std::ios::binary)
            << "Brevix uninstall record\r\nT\tSample\r\nD\tD:\\SAMPLE\r\nF\tD:\\SAMPLE\\A.TXT\tE8B7BE43\t1\r\n";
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
    EXPECT_TRUE(fs::exists(folder / "UNINSTAL.BRX"));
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
    EXPECT_FALSE(fs::exists(folder / "UNINSTAL.BRX"));
    EXPECT_EQ(ReadBytes(folder / "NOTES.TXT"), "mine");
}
