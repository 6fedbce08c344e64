// A platform prefix of the fuzz target's own, so no run touches the user's settings; C:\WORK inside it
// is the current directory.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "win16.h"

// pattern is a mkdtemp pattern such as "/tmp/win16-fuzz-XXXXXX"; false when the prefix cannot be made.
inline bool EnterFuzzPrefix(char* pattern) {
    if (!mkdtemp(pattern)) return false;
    const std::string work = std::string(pattern) + "/drive_c/WORK";
    std::filesystem::create_directories(work);
    if (chdir(work.c_str()) != 0) return false;
    setenv("WIN16_PREFIX", pattern, 1);
    ResetPlatformState();
    return true;
}
