// A platform prefix of the fuzz target's own, so no run touches the user's settings. The working
// directory is left alone (libFuzzer's corpus folders are named relative to it): targets name their
// files by full DOS path, C:\WORK\NAME. The prefix is removed when the process ends, so forked runs
// leave nothing behind.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "kernel/settings.h"  // ResetPlatformState, for targets that rewrite platform.ini
#include "win16.h"
#include "win16/scoped_prefix.h"

// Makes the prefix; returns the host path of its C:\WORK, or "" when it cannot be made. A sealed prefix
// unmaps drive Z: (the host's root) and starts in C:\WORK, so that no path in the input can name a host
// file outside the prefix: for targets whose input writes files (profiles, group files).
inline std::string MakeFuzzPrefix(const char* name, bool sealed = false) {
    // Never destroyed: at exit the platform's own statics may be gone already, so only the folder is
    // removed then.
    static ScopedPrefix* prefix = new ScopedPrefix((std::string("fuzz-") + name).c_str());
    if (!prefix->Made()) return "";
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(prefix->Path(), ec);
    });
    const std::string work = prefix->Host("drive_c/WORK");
    if (sealed) {
        FILE* settings = fopen(prefix->Host("platform.ini").c_str(), "w");
        if (!settings) return "";
        fputs("[drives]\nZ=\n", settings);
        fclose(settings);
        prefix->Reload();
    }
    if (sealed && (IsDriveMapped(25) || SetCurrentDir("C:\\WORK") != 0)) return "";
    return work;
}
