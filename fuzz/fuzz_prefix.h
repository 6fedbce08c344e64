// A platform prefix of the fuzz target's own, so no run touches the user's settings. The working
// directory is left alone (libFuzzer's corpus folders are named relative to it): targets name their
// files by full DOS path, C:\WORK\NAME. The prefix is removed when the process ends, so forked runs
// leave nothing behind.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "win16.h"

// Makes the prefix; returns the host path of its C:\WORK, or "" when it cannot be made. A sealed prefix
// unmaps drive Z: (the host's root) and starts in C:\WORK, so that no path in the input can name a host
// file outside the prefix: for targets whose input writes files (profiles, group files).
inline std::string MakeFuzzPrefix(const char* name, bool sealed = false) {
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
    if (sealed) {
        FILE* settings = fopen((prefix + "/platform.ini").c_str(), "w");
        if (!settings) return "";
        fputs("[drives]\nZ=\n", settings);
        fclose(settings);
    }
    setenv("WIN16_PREFIX", prefix.c_str(), 1);
    setenv("XDG_DATA_HOME", (prefix + "/xdg/data").c_str(), 1);  // desktop entries stay inside too
    setenv("XDG_CONFIG_HOME", (prefix + "/xdg/config").c_str(), 1);
    ResetPlatformState();
    if (sealed && (IsDriveMapped(25) || SetCurrentDir("C:\\WORK") != 0)) return "";
    return work;
}
