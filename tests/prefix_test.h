// The fixture of tests that need a platform prefix of their own: a ScopedPrefix for every test, with
// the host working directory, and so the platform's current directory, at C:\WORK inside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "win16.h"
#include "kernel/settings.h"  // ResetPlatformState, for tests that change the prefix within a test
#include "win16/scoped_prefix.h"

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        scoped_.emplace("test");
        ASSERT_TRUE(scoped_->Made()) << "cannot make a prefix";
        prefix_ = scoped_->Path();
        work_ = Host("drive_c/WORK");
        std::error_code ec;
        old_cwd_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(work_, ec);
        ASSERT_FALSE(ec) << "cannot enter " << work_;
        char windows[144];
        GetWindowsDirectory(windows, sizeof windows);  // drive C: is set up as on any first use
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(old_cwd_, ec);
        if (ec) ADD_FAILURE() << "cannot return to " << old_cwd_;
        scoped_.reset();
    }

    // Host path of a path relative to the prefix.
    std::string Host(const std::string& relative) const { return prefix_ + "/" + relative; }

    void MakeHostDir(const std::string& relative) const {
        std::error_code ec;
        std::filesystem::create_directories(Host(relative), ec);
    }

    void WriteHost(const std::string& relative, const std::string& data) const {
        std::ofstream out(Host(relative), std::ios::binary);
        out << data;
        if (!out) ADD_FAILURE() << "cannot write " << relative;
    }

    std::string ReadHost(const std::string& relative) const { return ReadHostFile(Host(relative)); }

    bool HostExists(const std::string& relative) const {
        struct stat st;
        return stat(Host(relative).c_str(), &st) == 0;
    }

    // Writes a file into the work folder; returns its host path.
    std::string WriteWorkFile(const std::string& name, const std::string& bytes) const {
        const std::string path = work_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Writes platform.ini and makes the platform read it again.
    void Settings(const std::string& text) const {
        WriteHost("platform.ini", text);
        scoped_->Reload();
    }

    std::string prefix_;
    std::string work_;  // host path of the current directory, C:\WORK

private:
    std::optional<ScopedPrefix> scoped_;
    std::filesystem::path old_cwd_;
};
