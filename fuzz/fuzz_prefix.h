// A platform prefix of the fuzz target's own, so no run touches the user's settings. The working
// directory is left alone (libFuzzer's corpus folders are named relative to it): targets name their
// files by full DOS path, C:\WORK\NAME. The prefix is removed when the process ends, so forked runs
// leave nothing behind.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "win16.h"

// Makes the prefix; returns the host path of its C:\WORK, or "" when it cannot be made.
inline std::string MakeFuzzPrefix(const char* name) {
    static std::string prefix;
    std::string pattern = std::string("/tmp/win16-fuzz-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    prefix = pattern;
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(prefix, ec);
    });
    const std::string work = prefix + "/drive_c/WORK";
    std::filesystem::create_directories(work);
    setenv("WIN16_PREFIX", prefix.c_str(), 1);
    ResetPlatformState();
    return work;
}
