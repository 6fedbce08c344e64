// Open files: small HFILE numbers over host file descriptors.
#pragma once

#include <string>

#include "win16/types.h"

namespace kernel {

// How a DOS open mode asks for the file; the low two bits of OF_/_lopen modes.
enum class Access { kRead, kWrite, kReadWrite };
inline Access AccessOf(unsigned mode) {
    return (mode & 3) == 1 ? Access::kWrite : (mode & 3) == 2 ? Access::kReadWrite : Access::kRead;
}

// Opens an existing host file, or (create) creates or empties it. Returns the new HFILE, or
// HFILE_ERROR with *dos_error set. A file without its owner's write bit is read-only, as on DOS,
// whoever runs the program. name_for_type is the DOS name whose extension decides the execute bit
// of a new file (.EXE, .COM, .BAT).
HFILE OpenHostFile(const std::string& host, Access access, bool create, bool read_only_attribute,
                   const std::string& name_for_type, int* dos_error);
// The host descriptor of an open HFILE; -1 for a handle that is not open.
int HostDescriptor(HFILE hf);
// Closes an open HFILE; false for a handle that is not open.
bool CloseHostFile(HFILE hf);
// At most this many files are open at once (then DOS error 4).
const int kMaxOpenFiles = 64;

}  // namespace kernel
