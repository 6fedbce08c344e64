// What the tests of the file writers share: a fresh prefix, card lists a writer can be told apart by,
// the temporaries left in a folder, and children that run a writer in a process of their own.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "prefix_test.h"

class WritersTest : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        card.Free();
        global.setup = {};
    }
    void TearDown() override {
        card.Free();
        PrefixTest::TearDown();
    }

    // Our temporaries in a host folder.
    static std::vector<std::string> Temporaries(const std::string& folder) {
        std::vector<std::string> found;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (std::strncmp(entry->d_name, ".~w16.", 6) == 0) found.push_back(entry->d_name);
            }
            closedir(dir);
        }
        return found;
    }

    // Every entry of a host folder but . and .., in byte order.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> found;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    found.push_back(entry->d_name);
                }
            }
            closedir(dir);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // A list of n cards whose front texts all name the writer, so a file mixed of two writes shows.
    static void FillCards(int writer, int n) {
        card.Free();
        ASSERT_TRUE(card.Alloc(int16_t(n)));
        card.LockUp();
        for (int i = 0; i < n; i++) {
            CARD_CLASS::CARD_STRUCT* c = reinterpret_cast<CARD_CLASS::CARD_STRUCT*>(card.Getp_struct(int16_t(i)));
            std::memset(c, 0, sizeof *c);
            wsprintfn(c->fronttext, sizeof c->fronttext, "writer %d", writer);
            wsprintfn(c->backtext, sizeof c->backtext, "card %d", i);
        }
        card.LockDown();
    }

    // Points Drillo's file at name in the work folder, as its Save As dialog would.
    static void ChooseCardFile(const char* name) {
        OpenFile(name, &fc.of, OF_PARSE);
        OemToAnsi(fc.of.szPathName, fc.filename);
    }

    // The writer whose cards the file holds whole, or -1 when it is no whole card list of one writer
    // (cut, mixed, or a header that does not match its cards).
    static int WholeListWriter(const std::string& bytes) {
        WORD n = 0;
        if (CardFileProblem(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()), &n) != CARDFILE_FITS ||
            bytes.size() != CARDFILE_HEADER + size_t(n) * 98 || n == 0) {
            return -1;
        }
        int writer = -1;
        for (WORD i = 0; i < n; i++) {
            const char* front = bytes.data() + CARDFILE_HEADER + size_t(i) * 98 + 2;
            int this_one = front[7] - '0';
            if (std::strncmp(front, "writer ", 7) != 0 || (writer >= 0 && this_one != writer)) return -1;
            writer = this_one;
        }
        return writer;
    }

    // Runs body in a child process (its result is the exit code) and waits for it.
    static int InChild(const std::function<int()>& body) {
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) _exit(body());
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Files may grow no further than bytes in this process (a disk that is full): writes past it fail.
    static void LimitFileSize(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
};
