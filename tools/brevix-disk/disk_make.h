// Laying a program out over install disks: the script's file lines name the files as they are; each
// file is compressed, the files are put on disks in the script's order, none fuller than the disk
// size, and the script is written again with the compressed names, an @@DISK@@ line where each new
// disk begins and the file count fixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevixdisk {

struct DiskSize {
    uint64_t bytes = 0;    // the room for files; 0: no limit (one folder)
    int entries = 0;       // the files a root directory holds; 0: no limit
    bool sectors = false;  // files take whole 512-byte sectors
};

// "1440k" / "1.44m", "1200k" / "1.2m", "720k", "360k" name the room of a formatted floppy disk (its
// sectors and its root directory's entries); another number with k (1024) or m (1,024,000) or a plain
// number of bytes is that many bytes; "0" is no limit. False for anything else.
bool ParseDiskSize(const std::string& text, DiskSize* size);

struct MakeResult {
    std::vector<std::string> disks;  // the folders made, DISK1 first
    size_t files = 0;
};

// Reads the plain or inverted script text, compresses the files from the folder source and writes the
// set into out (which must not exist or be empty): out/DISK1, out/DISK2, … with the script on DISK1 as
// BREVIX.INI (inverted when asked). False, with *why naming the file or line, when it cannot.
bool MakeDisks(const std::string& script, const std::string& source, const std::string& out, const DiskSize& size,
               bool inverted, MakeResult* result, std::string* why);

}  // namespace brevixdisk
