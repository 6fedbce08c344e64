// A fresh platform prefix for every test: a new temporary folder named by WIN16_PREFIX, with the host
// working directory at C:\WORK inside it. Other test folders may copy this fixture.
#pragma once

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "win16.h"

class PrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win16-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(pattern, real), nullptr);
        prefix_ = real;
        ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
        MakeHostDir("drive_c");
        MakeHostDir("drive_c/WORK");
        ASSERT_EQ(chdir(Host("drive_c/WORK").c_str()), 0);
        setenv("WIN16_PREFIX", prefix_.c_str(), 1);
        // The desktop's menu folders too: a test's menu entries stay inside its prefix.
        setenv("XDG_DATA_HOME", (prefix_ + "/xdg/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (prefix_ + "/xdg/config").c_str(), 1);
        ResetPlatformState();
        char windows[144];
        GetWindowsDirectory(windows, sizeof windows);  // drive C: is set up as on any first use
    }

    void TearDown() override {
        ResetPlatformState();
        unsetenv("WIN16_PREFIX");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        if (chdir(old_cwd_) != 0) ADD_FAILURE() << "cannot return to " << old_cwd_;
        if (nftw(prefix_.c_str(), OpenUp, 16, FTW_PHYS) != 0 ||
            nftw(prefix_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
            ADD_FAILURE() << "cannot remove " << prefix_;
        }
    }

    // Host path of a path relative to the prefix.
    std::string Host(const std::string& relative) const { return prefix_ + "/" + relative; }

    void MakeHostDir(const std::string& relative) const { mkdir(Host(relative).c_str(), 0777); }

    void WriteHost(const std::string& relative, const std::string& data) const {
        std::ofstream out(Host(relative), std::ios::binary);
        out << data;
        if (!out) ADD_FAILURE() << "cannot write " << relative;
    }

    std::string ReadHost(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool HostExists(const std::string& relative) const {
        struct stat st;
        return stat(Host(relative).c_str(), &st) == 0;
    }

    // Writes platform.ini and makes the platform read it again.
    void Settings(const std::string& text) const {
        WriteHost("platform.ini", text);
        ResetPlatformState();
    }

    std::string prefix_;
    char old_cwd_[PATH_MAX];

private:
    // Tests make folders read-only; they must be writable again before their entries can go.
    static int OpenUp(const char* path, const struct stat* st, int type, struct FTW*) {
        if (type == FTW_D) chmod(path, st->st_mode | S_IRWXU);
        return 0;
    }
    static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }
};
