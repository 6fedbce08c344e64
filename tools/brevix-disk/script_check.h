// Checking an installation script against a set of disk folders without installing anything, with
// Brevix's own script reader: every file line's source is on the disk in force at that line, the
// counts match their lines, the macros are known, no line is longer than the buffer Brevix reads it
// into, and the rules of script_rules.h hold for each line.
#pragma once

#include <string>
#include <vector>

namespace brevixdisk {

struct Problem {
    unsigned line;  // the script's line (from 1); 0 for the script as a whole
    std::string text;
};

// The drive letter the checker reads disk `index` (from 0) of the set from; the caller maps it.
char DiskDrive(int index);
const int kMaxDisks = 22;

// Checks the script file `script` (a DOS path) against the set of `disks` disks, mapped by the caller
// to the drives DiskDrive(0), DiskDrive(1), ... The platform must be set up (a prefix of its own).
std::vector<Problem> CheckScript(const std::string& script, int disks);

}  // namespace brevixdisk
