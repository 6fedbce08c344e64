// Every file writer against a disk that is full and against a link planted at its target: the old file
// stays whole (and no temporary is left), and a link is replaced, never written through.
#include <random>

#include "gdi/surface.h"
#include "shell/progman/commands.h"
#include "shell/progman/menu_entries.h"
#include "writers_fixture.h"

namespace {

struct Writer {
    const char* what;
    std::string target;              // host path, relative to the prefix
    std::function<bool()> make_old;  // writes the target's old version
    std::function<bool()> save;      // writes a bigger new version; true when it says it did
    std::function<bool()> reached;   // with a full disk: whether the save came as far as the target
};

bool RunProgman(const std::string& commands) { return progman::Executor().Run(commands) == progman::kDone; }

// Runs a tool and waits for it; true when it exits 0.
bool RunTool(std::vector<std::string> args) {
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FaultsTest : public WritersTest {
protected:
    std::string Host(const std::string& relative) const { return prefix_ + "/" + relative; }
    std::string Folder(const std::string& relative) const { return Host(relative.substr(0, relative.rfind('/'))); }

    std::vector<Writer> AllWriters() {
        WriteWorkFile("TOOL.EXE", "#!/bin/sh\n");
        chmod((work_ + "/TOOL.EXE").c_str(), 0755);
        std::string few = "uno,one\r\n", many;
        for (int i = 0; i < 200; i++) many += "word" + std::to_string(i) + ",meaning" + std::to_string(i) + "\r\n";
        WriteWorkFile("few.csv", few);
        WriteWorkFile("many.csv", many);
        WriteWorkFile("small.ini", "[Setup]\r\nTitle=Quizzle\r\n");
        WriteWorkFile("big.ini", "[Setup]\r\nTitle=Quizzle\r\n" + std::string(3000, ';') + "\r\n");
        const std::string work = work_;
        return {
            {"card list", "drive_c/WORK/LIST.CRD",
             [] {
                 FillCards(1, 3);
                 ChooseCardFile("LIST.CRD");
                 return WriteCardFile(&fc) == CARDFILE_DONE;
             },
             [] {
                 FillCards(2, CARDFILE_MAXCARDS);
                 ChooseCardFile("LIST.CRD");
                 return WriteCardFile(&fc) == CARDFILE_DONE;
             },
             nullptr},
            {"profile", "drive_c/WORK/LIST.INI",
             [] { return WritePrivateProfileString("drill", "words", "old", "C:\\WORK\\LIST.INI") != FALSE; },
             [] {
                 const std::string value(3000, 'w');
                 return WritePrivateProfileString("drill", "words", value.c_str(), "C:\\WORK\\LIST.INI") != FALSE;
             },
             nullptr},
            // A group's files are written in turn (the group file, PROGMAN.INI, the menu, the item's
            // desktop entry); each save below writes only smaller files before its target, so a disk
            // with room for less than the old target fails at the target (reached tells).
            {"group file", "drive_c/WINDOWS/TOOLS.GRP", [] { return RunProgman("[CreateGroup(Tools)]"); },
             [] { return RunProgman("[AddItem(C:\\WORK\\TOOL.EXE, Tool)]"); }, nullptr},
            {"PROGMAN.INI", "drive_c/WINDOWS/PROGMAN.INI",
             [] {
                 return RunProgman(
                     "[CreateGroup(Group Number One)][CreateGroup(Group Number Two)][CreateGroup(Group Number "
                     "Three)][CreateGroup(Group Number Four)][CreateGroup(Group Number Five)]");
             },
             [] { return RunProgman("[CreateGroup(Other)]"); },
             [this] { return access(Host("drive_c/WINDOWS/OTHER.GRP").c_str(), F_OK) == 0; }},
            {"desktop entry", "xdg/data/applications/win16" + progman::PrefixTag() + "-tools-tool.desktop",
             [] { return RunProgman("[CreateGroup(Tools)][AddItem(C:\\WORK\\TOOL.EXE, Tool)]"); },
             [] { return RunProgman("[ShowGroup(Tools, 1)][AddItem(\"C:\\WORK\\TOOL.EXE /x /y /z\", Tool)]"); },
             [this] { return ReadHostFile(Host("drive_c/WINDOWS/TOOLS.GRP")).find("/z") != std::string::npos; }},
            {"screenshot", "drive_c/WORK/shot.png",
             [work] { return gdi::SavePng(gdi::Surface(4, 4), (work + "/shot.png").c_str(), nullptr); },
             [work] {
                 gdi::Surface noise(200, 200);
                 std::mt19937 chance(1);
                 for (uint32_t& p : noise.pixels) p = chance() & 0xFFFFFF;
                 return gdi::SavePng(noise, (work + "/shot.png").c_str(), nullptr);
             },
             nullptr},
            {"cards tool", "drive_c/WORK/out.crd",
             [work] {
                 return RunTool({CARDS_TOOL, "import", work + "/few.csv", "-o", work + "/out.crd"});
             },
             [work] {
                 return RunTool({CARDS_TOOL, "import", work + "/many.csv", "-o", work + "/out.crd"});
             },
             nullptr},
            {"brevix-disk", "drive_c/WORK/out.ini",
             [work] {
                 return RunTool({BREVIX_DISK, "script", work + "/small.ini", work + "/out.ini"});
             },
             [work] {
                 return RunTool({BREVIX_DISK, "script", "--inverted", work + "/big.ini", work + "/out.ini"});
             },
             nullptr},
        };
    }
};

TEST_F(FaultsTest, AFullDiskLeavesEveryWritersOldFileWhole) {
    for (const Writer& w : AllWriters()) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(w.make_old());
        const std::string old = ReadHostFile(Host(w.target));
        ASSERT_FALSE(old.empty());
        const int result = InChild([&] {
            LimitFileSize(old.size() - 1);  // no room for even the old file again
            return w.save() ? 0 : 1;
        });
        EXPECT_EQ(result, 1) << "the save says it was done";
        if (w.reached) {
            EXPECT_TRUE(w.reached()) << "the save failed before it came to the target";
        }
        EXPECT_EQ(ReadHostFile(Host(w.target)), old);
        EXPECT_TRUE(Temporaries(Folder(w.target)).empty());
        // With room again, the same save goes through.
        EXPECT_TRUE(w.save());
        EXPECT_GT(ReadHostFile(Host(w.target)).size(), old.size());
    }
}

TEST_F(FaultsTest, ALinkPlantedAtEveryWritersTargetIsReplacedNotWrittenThrough) {
    for (const Writer& w : AllWriters()) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(w.make_old());
        // The link leads to a file that reads as the old one, so the writer has no other reason to stop.
        const std::string old = ReadHostFile(Host(w.target));
        const std::string victim = Host("victim");
        std::ofstream(victim, std::ios::binary) << old;
        ASSERT_EQ(unlink(Host(w.target).c_str()), 0);
        ASSERT_EQ(symlink(victim.c_str(), Host(w.target).c_str()), 0);
        EXPECT_TRUE(w.save());
        struct stat st;
        ASSERT_EQ(lstat(Host(w.target).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is still there";
        EXPECT_NE(ReadHostFile(Host(w.target)), old);
        EXPECT_EQ(ReadHostFile(victim), old) << "written through the link";
        unlink(victim.c_str());
    }
}

}  // namespace
