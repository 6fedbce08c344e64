// Brevix end to end: an install disk in a fresh folder (drive A: and the current directory), the script
// on it, and the program run through the harness as a user runs it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "brevix/disk_files.h"
#include "brevix.h"

namespace fs = std::filesystem;

// Calls of LZStart so far: InstallFile makes one per attempt (counted by a linker wrap).
extern int g_lzstarts;
// Told the bytes written at each progress report of a copy (LZCopyProgress, wrapped at link time).
extern std::function<void(LONG)> g_copy_progress;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A profile entry as the platform reads it back ("(none)" when it is not there); file 0 is WIN.INI.
inline std::string Profile(const char* section, const char* key, const char* file) {
    char value[256] = {};
    if (file) {
        GetPrivateProfileString(section, key, "(none)", value, sizeof value, file);
    } else {
        GetProfileString(section, key, "(none)", value, sizeof value);
    }
    return value;
}

class BrevixRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brevix-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = fs::canonical(pattern);
        disk_ = root_ / "disk";
        fs::create_directories(disk_);
        g_lzstarts = 0;
        g_copy_progress = nullptr;
    }
    void TearDown() override {
        session_.reset();
        g_copy_progress = nullptr;
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(disk_ / name, std::ios::binary) << bytes;
    }
    void Script(const std::string& text) { Put("brevix.ini", text); }

    // Starts Brevix in the disk folder, which is also drive A: unless drive_a names another folder;
    // settings are more [platform] lines.
    automation::Session& Start(std::vector<std::string> settings = {}, const std::string& cmdline = "",
                               const fs::path& drive_a = {}) {
        automation::Options options;
        options.workdir = disk_.string();
        options.cmdline = cmdline;
        options.settings = settings;
        options.settings.push_back("[drives]");
        options.settings.push_back("A=" + (drive_a.empty() ? disk_ : drive_a).string());
        options.prepare = prepare_;
        session_ = std::make_unique<automation::Session>(WinMain, BrevixResources(), options);
        return *session_;
    }

    // The text of the message box captioned "Brevix" that is up now.
    std::string Box() {
        HWND box = session_->Window("Brevix");
        return box ? session_->Text(GetDlgItem(box, -1)) : "";
    }
    // Lets the timers run until a message box of Brevix is up; its text, or "" when none came.
    std::string WaitForBox(int max_ms = 30000) {
        if (!session_->WaitUntil([&] { return session_->TryWindow("Brevix") != 0; }, max_ms)) return "";
        return Box();
    }
    // Answers the box that is up with a key and returns the text of the next one (the timers run).
    std::string Answer(int key) {
        session_->Press(key);
        if (!session_->Running()) return "";
        return WaitForBox();
    }
    // Enter in the destination and the source dialogs.
    void AcceptDirectories() {
        session_->Window("Install to");
        session_->Press(VK_RETURN);
        session_->Window("Install from");
        session_->Press(VK_RETURN);
    }
    // The same into a destination that exists: Yes to using it.
    void AcceptExistingDirectories() {
        session_->Window("Install to");
        session_->Press(VK_RETURN);
        EXPECT_EQ(WaitForBox(), "Directory already exists, use anyway");
        session_->Press('Y');
        session_->Window("Install from");
        session_->Press(VK_RETURN);
    }
    // The width of the status gauge's done part: its magenta pixels in a row below the percentage.
    int GaugeDone() {
        HWND gauge = session_->Control(session_->Window("Status of installation"), 103);
        RECT r = session_->ClientScreenRect(gauge);
        int n = 0;
        for (int x = r.left; x < r.right; x++) n += session_->Pixel(x, r.bottom - 3) == 0xFF00FFu;
        return n;
    }
    // The host path of a DOS path on drive C:, e.g. "SAMPLE/DATA".
    fs::path DriveC(const std::string& path) const { return fs::path(session_->Prefix()) / "drive_c" / path; }

    // The uninstall record of destination the next Start finds, as the platform keeps it.
    void PutRecord(const std::string& destination, const std::string& text) {
        prepare_ = [destination, text] {
            const HFILE record = OpenInstallRecord(destination.c_str(), RECORD_APPEND);
            ASSERT_NE(record, HFILE_ERROR);
            ASSERT_TRUE(AppendInstallRecord(record, text.data(), UINT(text.size())));
            _lclose(record);
        };
    }
    // Whether the record of destination is there, in the session's prefix.
    bool HasRecord(const std::string& destination) {
        const HFILE record = OpenInstallRecord(destination.c_str(), RECORD_READ);
        if (record == HFILE_ERROR) return false;
        _lclose(record);
        return true;
    }

    fs::path root_;
    fs::path disk_;
    std::function<void()> prepare_;
    std::unique_ptr<automation::Session> session_;
};
