// Whole-file reads and safe replacement of host files (UTF-8 host paths).
#pragma once

#include <string>

namespace kernel {

// False when the file cannot be read (missing, a directory, no permission).
bool ReadHostFile(const std::string& path, std::string* data);
// Writes data to a temporary file in the same folder and renames it over path, so that a write that
// cannot complete leaves the old file whole. Keeps the old file's permissions.
bool ReplaceHostFile(const std::string& path, const std::string& data);
// Creates a directory and its missing parents; true when it exists afterwards.
bool MakeHostDirs(const std::string& path);
bool HostIsDir(const std::string& path);
bool HostExists(const std::string& path);
// Read-only as DOS sees it: the owner may not write, whoever runs the program.
bool HostIsReadOnly(const std::string& path);

}  // namespace kernel
