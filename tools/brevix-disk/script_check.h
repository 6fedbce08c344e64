// Checking an installation script against a disk folder without installing anything, with Brevix's
// own script reader: every file line's source is on the disk, the counts match their lines, the
// macros are known, and no line is longer than the buffer Brevix reads it into.
#pragma once

#include <string>
#include <vector>

namespace brevixdisk {

struct Problem {
    unsigned line;  // the script's line (from 1); 0 for the script as a whole
    std::string text;
};

// Checks the script file `script` (a DOS path) against the files on drive A:, which the caller has
// mapped to the disk folder. The platform must be set up (a prefix of its own).
std::vector<Problem> CheckScript(const std::string& script);

}  // namespace brevixdisk
