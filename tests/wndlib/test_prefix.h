// A fresh platform prefix for each test: settings and drive C: in a new temporary folder, with the
// host working directory, and so the platform's current directory, at C:\WORK inside it.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "win16.h"

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win16-wndlib-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(pattern, real), nullptr);
        prefix_ = real;
        work_ = prefix_ + "/drive_c/WORK";
        std::filesystem::create_directories(work_);
        ASSERT_EQ(getcwd(old_cwd_, sizeof(old_cwd_)), old_cwd_);
        ASSERT_EQ(chdir(work_.c_str()), 0);
        setenv("WIN16_PREFIX", prefix_.c_str(), 1);
        // The desktop's menu folders too: a test's menu entries stay inside its prefix.
        setenv("XDG_DATA_HOME", (prefix_ + "/xdg/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (prefix_ + "/xdg/config").c_str(), 1);
        ResetPlatformState();
    }
    void TearDown() override {
        ResetPlatformState();
        unsetenv("WIN16_PREFIX");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        if (chdir(old_cwd_) != 0) ADD_FAILURE() << "cannot return to " << old_cwd_;
        std::error_code ec;
        std::filesystem::remove_all(prefix_, ec);
    }

    // Writes a file into the work folder; returns its host path.
    std::string WriteWorkFile(const std::string& name, const std::string& bytes) {
        const std::string path = work_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string prefix_;
    std::string work_;  // host path of the current directory, C:\WORK
    char old_cwd_[PATH_MAX] = {};
};
