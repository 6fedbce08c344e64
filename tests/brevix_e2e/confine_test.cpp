// A hostile install disk: a file line, a profile line and a program line that name places outside the
// prefix. Confined (the default), Brevix installs the honest files and writes nothing, and starts
// nothing, outside; with confine=0 the disk is trusted and writes where it says.
#include <chrono>
#include <thread>

#include "install_fixture.h"
#include "kernel/debug_output.h"

namespace {

// Every entry below a folder, but those under the folders left out: its names and file contents.
std::map<std::string, std::string> Walk(const fs::path& folder, const std::vector<fs::path>& left_out) {
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        bool skip = false;
        for (const fs::path& out : left_out) skip = skip || it->path() == out;
        if (skip) {
            it.disable_recursion_pending();
            continue;
        }
        seen[it->path().string()] = it->is_symlink() || !it->is_regular_file() ? "" : ReadBytes(it->path());
    }
    return seen;
}

bool DebugSaid(const std::string& text) {
    for (const std::string& line : kernel::DebugLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The prefix is made in a folder of the test's own (TMPDIR), so that the folder above it can be
// walked before and after the run without other tests' files coming and going.
class Hostile : public BrevixRun, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        BrevixRun::SetUp();
        above_ = root_ / "above";
        home_ = root_ / "home";
        fs::create_directories(above_);
        fs::create_directories(home_);
        std::ofstream(home_ / ".bashrc") << "# mine\n";
        const char* tmp = getenv("TMPDIR");
        saved_tmp_ = tmp ? tmp : "";
        setenv("TMPDIR", above_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_tmp_.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", saved_tmp_.c_str(), 1);
        }
        BrevixRun::TearDown();
    }
    // The Z: path of a host path ("/tmp/x" gives "Z:\tmp\x").
    static std::string OnZ(const fs::path& host) {
        std::string path = "Z:" + host.string();
        for (char& c : path) c = c == '/' ? '\\' : c;
        return path;
    }
    automation::Session& StartHostile(bool confined) {
        kernel::ClearDebugLines();
        automation::Session& s = confined ? Start() : Start({"[brevix]", "confine=0"});
        return s;
    }
    fs::path above_, home_;
    std::string saved_tmp_;
};

TEST_P(Hostile, FilesAndProfilesGoOnlyWhereTheUserLetsThem) {
    const bool confined = GetParam();
    Put("A1.TX_", Compressed("honest\n", 'T'));
    Put("B1.TX_", Compressed("planted\n", 'T'));
    Script("@@VER@@=1.2\r\nTitle\r\nRED\r\n.\r\nC:\\TRAV\r\n2\r\nA1.TX_\r\n" + OnZ(root_ / "x") +
           "\\@@SRC@@\\B1.TX_\r\n@@STOP@@\r\n2\r\nTrav,Dir,@@DIR@@,TRAV.INI\r\nEvil,x,owned," + OnZ(home_ / ".bashrc") +
           "\r\n@@NONE@@\r\n");
    fs::create_directories(root_ / "x");
    automation::Session& s = StartHostile(confined);
    const std::vector<fs::path> left_out = {s.Prefix(), disk_};
    const auto before = Walk(root_, left_out);
    AcceptDirectories();
    if (confined) {
        // Refused as a place that cannot be written: the file's skip question, then the profile warning.
        EXPECT_EQ(WaitForBox(), "Error: writing files(s), skip file");
        EXPECT_EQ(Answer('Y'), "Warning: Error writing profile string");
        s.Press(VK_RETURN);
        EXPECT_EQ(Walk(root_, left_out), before) << "nothing outside the prefix changed";
        EXPECT_TRUE(DebugSaid((root_ / "x").string() + "/")) << "the refusal names the path";
        EXPECT_TRUE(DebugSaid((home_ / ".bashrc").string()));
    } else {
        EXPECT_EQ(WaitForBox(), "Installation successful");
        s.Press(VK_RETURN);
        EXPECT_EQ(ReadBytes(root_ / "x/B1.TXT"), "planted\n");
        EXPECT_NE(ReadBytes(home_ / ".bashrc").find("[Evil]"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(DriveC("TRAV/A1.TXT")), "honest\n") << "the honest file is installed";
    EXPECT_EQ(Profile("Trav", "Dir", "TRAV.INI"), "C:\\TRAV");
}

TEST_P(Hostile, ProgramsStartOnlyFromThePrefix) {
    const bool confined = GetParam();
    const fs::path ran = root_ / "ran";
    Script("@@VER@@=1.2\r\nTitle\r\nRED\r\nA:\\\r\nC:\\TRAV\r\n@@NONE@@\r\n@@STOP@@\r\n@@NONE@@\r\n1\r\n" +
           OnZ("/usr/bin/touch") + " " + ran.string() + "\r\n");
    automation::Session& s = StartHostile(confined);
    AcceptDirectories();
    if (confined) {
        EXPECT_EQ(WaitForBox(), "Warning: Error executing program(s)");
        EXPECT_TRUE(DebugSaid("/usr/bin/touch"));
    } else {
        EXPECT_EQ(WaitForBox(), "Installation successful");
    }
    s.Press(VK_RETURN);
    for (int i = 0; i < 50 && !confined && !fs::exists(ran); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fs::exists(ran), !confined);
}

// Links planted in the destination, at the name the old work file had and at the installed file's own
// name, both pointing at the user's files: neither target is written. Trusted, the file's link is
// replaced by the installed file; confined, a link out of the prefix is a place that cannot be written.
TEST_P(Hostile, PlantedLinksLeaveTheirTargetsAlone) {
    const bool confined = GetParam();
    Put("A1.TX_", Compressed("honest\n", 'T'));
    Script("Title\r\nRED\r\nA:\\\r\nC:\\TRAV\r\n1\r\nA1.TX_\r\n@@STOP@@\r\n");
    const fs::path victim = home_ / "victim", other = home_ / "other";
    std::ofstream(victim) << "keep me\n";
    std::ofstream(other) << "keep me too\n";
    automation::Session& s = StartHostile(confined);
    fs::create_directories(DriveC("TRAV"));
    fs::create_symlink(victim, DriveC("TRAV/~BREVIX.TXT"));
    fs::create_symlink(other, DriveC("TRAV/A1.TXT"));
    AcceptExistingDirectories();
    if (confined) {
        EXPECT_EQ(WaitForBox(), "Error: writing files(s), skip file");
        EXPECT_EQ(Answer('Y'), "Installation completed (with errors)");
        EXPECT_TRUE(fs::is_symlink(DriveC("TRAV/A1.TXT")));
    } else {
        EXPECT_EQ(WaitForBox(), "Installation successful");
        EXPECT_FALSE(fs::is_symlink(DriveC("TRAV/A1.TXT")));
        EXPECT_EQ(ReadBytes(DriveC("TRAV/A1.TXT")), "honest\n");
    }
    s.Press(VK_RETURN);
    EXPECT_EQ(ReadBytes(victim), "keep me\n");
    EXPECT_EQ(ReadBytes(other), "keep me too\n");
    EXPECT_EQ(fs::read_symlink(DriveC("TRAV/~BREVIX.TXT")), victim);
}

INSTANTIATE_TEST_SUITE_P(Disk, Hostile, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Confined" : "Trusted";
});

}  // namespace
