// The host folder every write goes through: while writes are confined, a folder swapped for a link to
// a place outside the prefix, again and again while the file calls run (making, creating, renaming,
// replacing, deleting, removing), never takes a write there;
// a link on the way is refused, while the same calls unconfined follow it as before.
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "confined_prefix_test.h"
#include "kernel/host_folder.h"
#include "kernel/write_policy.h"

namespace {

namespace fs = std::filesystem;

class HostFolderTest : public ConfinedPrefixTest {
protected:
    void SetUp() override {
        ConfinedPrefixTest::SetUp();
        for (int i = 0; i < kVictims; ++i) std::ofstream(outside_ + "/V" + std::to_string(i) + ".TXT") << "mine\n";
    }
    // The names outside, sorted.
    std::set<std::string> Outside() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside_)) names.insert(entry.path().filename().string());
        return names;
    }
    static const int kVictims = 8;
    static const int kRounds = 1000;
};

TEST_F(HostFolderTest, AFolderSwappedForALinkOutsideNeverTakesAWrite) {
    const std::set<std::string> before = Outside();
    // C:\WORK\SUB is a real folder and C:\WORK\LINK a link to the outside folder; a thread swaps the
    // two names atomically as fast as it can, so each call may find either at SUB.
    MakeHostDir("drive_c/WORK/SUB");
    for (int i = 0; i < kVictims; ++i) WriteHost("drive_c/WORK/SUB/V" + std::to_string(i) + ".TXT", "ours\n");
    fs::create_directory_symlink(outside_, work_ + "/LINK");
    kernel::SetWritesConfined(true);
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        const std::string sub = work_ + "/SUB", link = work_ + "/LINK";
        while (!stop) {
            if (renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
            // A short pause: the listings' change notices of a storm without one cost the calls far
            // more than the race needs to show.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    int made = 0;
    for (int i = 0; i < kRounds; ++i) {
        const std::string n = std::to_string(i);
        made += MakeDir(("C:\\WORK\\SUB\\D" + n).c_str()) == 0;
        HFILE hf = _lcreat(("C:\\WORK\\SUB\\F" + n + ".TXT").c_str(), 0);
        if (hf != HFILE_ERROR) {
            ++made;
            _lclose(hf);
        }
        RenameDosFile(("C:\\WORK\\SUB\\F" + n + ".TXT").c_str(), ("C:\\WORK\\SUB\\G" + n + ".TXT").c_str());
        // A replacement syncs its file: one round in ten.
        int error = 0;
        hf = i % 10 ? HFILE_ERROR : OpenReplacement(("C:\\WORK\\SUB\\R" + n + ".TXT").c_str(), &error);
        if (hf != HFILE_ERROR) {
            _lwrite(hf, "new\n", 4);
            made += CommitReplacement(hf) == 0;
        }
        OFSTRUCT of;
        const std::string victim = "C:\\WORK\\SUB\\V" + std::to_string(i % kVictims) + ".TXT";
        if (i % 2) {
            DeleteDosFile(victim.c_str());
        } else {
            OpenFile(victim.c_str(), &of, OF_DELETE);
        }
        RemoveDir(("C:\\WORK\\SUB\\D" + n).c_str());
    }
    stop = true;
    swapper.join();
    EXPECT_GT(swaps.load(), 100) << "the folder was swapped while the calls ran";
    EXPECT_GT(made, 0) << "the calls wrote in the prefix when they found the folder there";
    EXPECT_EQ(Outside(), before) << "nothing was made or removed outside the prefix";
}

TEST_F(HostFolderTest, ALinkOnTheWayIsRefusedOnlyWhileConfined) {
    MakeHostDir("drive_c/WORK/REAL");
    fs::create_directory_symlink(work_ + "/REAL", work_ + "/INNER");
    fs::create_directory_symlink(outside_, work_ + "/OUT");
    for (bool confined : {true, false}) {
        kernel::SetWritesConfined(confined);
        kernel::HostFolder folder;
        EXPECT_EQ(folder.Open(work_ + "/INNER"), confined ? EACCES : 0) << confined;
        EXPECT_EQ(folder.Open(work_ + "/OUT"), confined ? EACCES : 0) << confined;
        EXPECT_EQ(folder.Open(outside_), confined ? EACCES : 0) << confined;
        ASSERT_EQ(folder.Open(work_ + "/REAL"), 0);
        // A link at the last name is not followed while confined.
        int fd = -1;
        EXPECT_EQ(folder.MakeDir("D"), 0);
        fs::create_symlink(outside_ + "/V0.TXT", work_ + "/REAL/L.TXT");
        EXPECT_EQ(folder.OpenFile("L.TXT", O_WRONLY | O_TRUNC, 0666, &fd), confined ? EACCES : 0) << confined;
        if (fd >= 0) close(fd);
        EXPECT_EQ(folder.RemoveFile("L.TXT"), 0);
        EXPECT_EQ(folder.RemoveDir("D"), 0);
    }
}

}  // namespace
