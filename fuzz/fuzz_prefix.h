// A platform prefix of the fuzz target's own, so no run touches the user's settings. The working
// directory is left alone (libFuzzer's corpus folders are named relative to it): targets name their
// files by full DOS path, C:\WORK\NAME. The prefix is removed when the process ends, so forked runs
// leave nothing behind.
#pragma once

#include <stdio.h>

#include <memory>
#include <string>

#include "kernel/settings.h"  // ResetPlatformState, for targets that rewrite platform.ini
#include "win16.h"
#include "win16/scoped_prefix.h"

// Makes the prefix; returns the host path of its C:\WORK, or "" when it cannot be made. A sealed prefix
// unmaps drive Z: (the host's root) and starts in C:\WORK, so that no path in the input can name a host
// file outside the prefix: for targets whose input writes files (profiles, group files).
inline std::string MakeFuzzPrefix(const char* name, bool sealed = false) {
    static std::unique_ptr<ScopedPrefix> prefix;  // destroyed, and so removed, when the process ends
    prefix = std::make_unique<ScopedPrefix>((std::string("fuzz-") + name).c_str());
    if (!prefix->Made()) return "";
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
