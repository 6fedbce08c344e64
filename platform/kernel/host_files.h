// Whole-file reads, folders and stamps of host files (UTF-8 host paths); replacing a file is
// safe_replace.h's.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kernel {

// False when the file cannot be read (missing, a directory, no permission).
bool ReadHostFile(const std::string& path, std::string* data);
// Creates a directory and its missing parents (an absolute host path); true when it exists afterwards.
bool MakeHostDirs(const std::string& path);
// Removes the file (or link) at a host path in its folder; 0 or the host's errno value.
int RemoveHostFile(const std::string& path);
bool HostIsDir(const std::string& path);
bool HostExists(const std::string& path);
// What tells one version of a file or folder from another: a replace gives it a new inode, a change in
// place new times or a new size.
struct FileStamp {
    bool exists = false;
    bool is_dir = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const;
};
FileStamp StampOf(const std::string& path);
// File systems keep times in coarse steps (down to 2 s), so a change soon after another may leave the
// stamp as it was. A stamp tells every later change only once the file has been still for longer: what
// is kept of a file by its stamp is kept only from then on.
bool StampIsSettled(const FileStamp& stamp);

// Read-only as DOS sees it: the owner may not write, whoever runs the program.
bool HostIsReadOnly(const std::string& path);

}  // namespace kernel
