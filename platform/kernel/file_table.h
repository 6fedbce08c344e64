// Open files: small HFILE numbers over host file descriptors.
#pragma once

#include <memory>
#include <string>

#include "kernel/dos_path.h"
#include "kernel/host_folder.h"
#include "kernel/safe_replace.h"
#include "win16/types.h"

namespace kernel {

// How a DOS open mode asks for the file; the low two bits of OF_/_lopen modes.
enum class Access { kRead, kWrite, kReadWrite };
inline Access AccessOf(unsigned mode) {
    return (mode & 3) == 1 ? Access::kWrite : (mode & 3) == 2 ? Access::kReadWrite : Access::kRead;
}

// 0 when the entry name of the open folder may be opened for writing (create: made when missing),
// else the DOS error: a folder is access denied, a missing file without create file not found, a
// file without its owner's write bit access denied.
int OpenRefusalAt(const HostFolder& folder, const std::string& name, bool create);
// DeleteDosFile of an entry resolved already (OpenFile's OF_DELETE deletes what it found).
int DeleteHostFile(const HostEntry& host);
// Whether a DOS name's extension makes a new file a program (.EXE, .COM, .BAT): it gets the execute bit.
bool IsProgramName(const std::string& dos_name);

// Opens an existing host file, or (create) creates or empties it. Returns the new HFILE, or
// HFILE_ERROR with *dos_error set. A file without its owner's write bit is read-only, as on DOS,
// whoever runs the program. name_for_type is the DOS name whose extension decides the execute bit
// of a new file (.EXE, .COM, .BAT). known_file: the look-up knows it for a regular file, so a file
// opened for reading needs no look at it.
HFILE OpenHostFile(const std::string& host, Access access, bool create, bool read_only_attribute,
                   const std::string& name_for_type, int* dos_error, bool known_file = false);
// An HFILE over a descriptor the platform opened for itself (an install record); closed with it.
HFILE RegisterOwnDescriptor(int fd, int* dos_error);
// The host descriptor of an open HFILE; -1 for a handle that is not open.
int HostDescriptor(HFILE hf);
// Closes an open HFILE; false for a handle that is not open. A replacement is discarded.
bool CloseHostFile(HFILE hf);
// A handle writing on a replacement's temporary; the table owns the replacement until it is taken
// back (HFILE_ERROR with DOS error 4 when no handle is free; the replacement is then discarded).
HFILE RegisterReplacement(std::unique_ptr<HostReplacement> replacement, int* dos_error);
// The replacement behind hf, its handle closed; null when hf is no open replacement.
std::unique_ptr<HostReplacement> TakeReplacement(HFILE hf);
// Whether hf is an open replacement.
bool IsReplacement(HFILE hf);
// At most this many files are open at once (then DOS error 4).
const int kMaxOpenFiles = 64;

}  // namespace kernel
