// Writing SZDD compressed files, the format that LZEXPAND reads: a 14-byte header, then LZSS data
// over a 4096-byte window that starts filled with blanks, its write position at 4080.
#pragma once

#include <string>

namespace brevixdisk {

// The SZDD image of data; missing is the character that the compressed name leaves out (0: none).
std::string CompressSzdd(const std::string& data, char missing);

// The name a compressed file gets: the last character replaced by '_' (DRILLO.EXE gives
// DRILLO.EX_). The character taken out goes to *missing.
std::string CompressedName(const std::string& name, char* missing);

}  // namespace brevixdisk
