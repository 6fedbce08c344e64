// The review log with its writer killed at random moments of appending: whatever was cut off, the
// reviews read back are whole ones of those written, at most the last line is lost, and the next
// drill's reviews are read after it.
#include <stdlib.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "review_log.h"
#include "review_store.h"
#include "writers_fixture.h"

namespace {

TEST_F(WritersTest, ReviewLogKilledWhileAppendingIsReadBack) {
    setenv("XDG_STATE_HOME", Host("state").c_str(), 1);
    const std::vector<uint64_t> keys = {review::CardKey("uno", "one"), review::CardKey("dos", "two")};
    review::ListLog log;
    ASSERT_TRUE(log.Find(keys));
    std::mt19937 chance(37);
    int64_t written_from = 1767261600;
    size_t lines_read = 0;
    for (int kill_at = 0; kill_at < 30; kill_at++) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fflush(nullptr);
        const int64_t start = written_from;
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            // Batches of reviews, each review a second after the one before; the kill comes once the
            // first batch is written, at some moment of the later ones.
            for (int64_t t = start, batches = 0;; batches++) {
                std::vector<review::Entry> batch;
                for (int i = 0; i < 2000; i++, t++)
                    batch.push_back({t, keys[size_t(t) % 2], 1 + int(t % 4), int(t % 60)});
                if (!log.Append(batch)) _exit(2);
                if (batches == 0 && write(ready[1], "x", 1) != 1) _exit(1);
            }
        }
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + chance() % 5000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        // Every review read is one that was written: its fields agree with its time.
        const std::vector<review::Entry> entries = log.Read();
        for (const review::Entry& e : entries) {
            ASSERT_EQ(e.key, keys[size_t(e.time) % 2]);
            ASSERT_EQ(e.grade, 1 + int(e.time % 4));
            ASSERT_EQ(e.seconds, int(e.time % 60));
        }
        ASSERT_GE(entries.size(), lines_read + 2000) << "the writer's first batch is lost";
        lines_read = entries.size() + 1;
        written_from = entries.back().time + 100000;
        // The next drill's review comes after whatever the kill cut.
        ASSERT_TRUE(log.Append(
            {{written_from, keys[size_t(written_from) % 2], 1 + int(written_from % 4), int(written_from % 60)}}));
        EXPECT_EQ(log.Read().back().time, written_from);
        written_from++;
    }
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
