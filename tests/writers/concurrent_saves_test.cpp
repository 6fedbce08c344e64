// Several processes at one file: four saving one card list while a fifth reads it, and writers killed
// at random moments, after which one clean save leaves no temporary behind.
#include <random>
#include <thread>

#include "kernel/safe_replace.h"
#include "writers_fixture.h"

namespace {

const int kWriters = 4;
const int kSavesEach = 60;

TEST_F(WritersTest, FourProcessesSaveOneCardListWhileAFifthReadsIt) {
    FillCards(0, 10);
    ChooseCardFile("SHARED.CRD");
    ASSERT_EQ(WriteCardFile(&fc), CARDFILE_DONE);
    const std::string path = work_ + "/SHARED.CRD";
    const std::string stop = prefix_ + "/stop";

    // The reader counts what it read and what was not one writer's whole list.
    int counts[2] = {0, 0};
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t reader = fork();
    if (reader == 0) {
        close(pipe_fds[0]);
        int reads = 0, torn = 0;
        while (access(stop.c_str(), F_OK) != 0) {
            ++reads;
            if (WholeListWriter(ReadHostFile(path)) < 0) ++torn;
        }
        int out[2] = {reads, torn};
        _exit(write(pipe_fds[1], out, sizeof out) == ssize_t(sizeof out) ? 0 : 1);
    }
    close(pipe_fds[1]);

    std::vector<pid_t> writers;
    for (int w = 1; w <= kWriters; w++) {
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            FillCards(w, 10 + w);  // each writer's list has a length of its own
            int failed = 0;
            for (int i = 0; i < kSavesEach; i++) failed += WriteCardFile(&fc) != CARDFILE_DONE;
            _exit(failed);
        }
        writers.push_back(child);
    }
    int failed = 0;
    for (pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        failed += WEXITSTATUS(status);
    }
    std::ofstream(stop) << "stop";
    ASSERT_EQ(read(pipe_fds[0], counts, sizeof counts), ssize_t(sizeof counts));
    close(pipe_fds[0]);
    waitpid(reader, nullptr, 0);

    EXPECT_EQ(failed, 0) << "saves failed of " << kWriters * kSavesEach;
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], 0) << "torn reads of " << counts[0];
    EXPECT_GE(WholeListWriter(ReadHostFile(path)), 1) << "the last save is one writer's whole list";
    EXPECT_TRUE(Temporaries(work_).empty());
}

// Writers killed at random moments leave temporaries; the next save into the folder removes them.
TEST_F(WritersTest, KilledWritersLeaveNothingAfterOneCleanSave) {
    struct Writer {
        const char* folder;
        const char* target;
        std::function<bool()> save;
    };
    const Writer writers[] = {
        {"CARDS", "KILLED.CRD",
         [] {
             FillCards(1, CARDFILE_MAXCARDS);
             ChooseCardFile("C:\\WORK\\CARDS\\KILLED.CRD");
             return WriteCardFile(&fc) == CARDFILE_DONE;
         }},
        {"INI", "K.INI",
         [] {
             const std::string value(4000, 'w');
             return WritePrivateProfileString("drill", "words", value.c_str(), "C:\\WORK\\INI\\K.INI") != FALSE;
         }},
    };
    // What a killed writer can leave are named temporaries (a new file has none: it gets its name
    // only when whole), so the writers here use nothing else.
    kernel::SetNamedTemporariesOnlyForTest(true);
    std::mt19937 chance(19);
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.target);
        const std::string folder = work_ + "/" + writer.folder;
        std::filesystem::create_directory(folder);
        // Kills at random moments of a writer that saves over and over, until a few of them have
        // landed inside a save (most do), so the leftovers the clean save must remove are there.
        int kills = 0, kills_leaving_some = 0;
        for (; kills < 300 && kills_leaving_some < 20; kills++) {
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            fflush(nullptr);
            pid_t child = fork();
            if (child == 0) {
                close(ready[0]);
                writer.save();
                if (write(ready[1], "x", 1) != 1) _exit(1);
                for (;;) writer.save();
            }
            close(ready[1]);
            char byte;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            std::this_thread::sleep_for(std::chrono::microseconds(chance() % 3000));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            kills_leaving_some += Entries(folder).size() > 1;
        }
        EXPECT_EQ(kills_leaving_some, 20) << "of " << kills << " kills, too few landed inside a save";
        EXPECT_TRUE(writer.save());
        EXPECT_EQ(Entries(folder), std::vector<std::string>{writer.target});
    }
    kernel::SetNamedTemporariesOnlyForTest(false);
    EXPECT_EQ(WholeListWriter(ReadHostFile(work_ + "/CARDS/KILLED.CRD")), 1);
}

}  // namespace
