// DOS paths over host directories: the drive map, the current drive and directory of each drive,
// parsing of DOS paths and their mapping to host paths (names matched without regard to case).
#pragma once

#include <string>
#include <vector>

#include "kernel/dos_names.h"  // FindHostName, DosNameOf

namespace kernel {

struct DosPath {
    int drive = 0;                   // 0 = A:
    std::vector<std::string> parts;  // ANSI names below the root; "." and ".." already resolved
};

// Parses an ANSI path ("C:\DIR\NAME", "sub/name", "..\x", "D:name") against the current drive and
// directory; ".." stops at the drive's root. Returns 0, or DOS error 3 for an empty path, a drive that
// is not mapped or a character no DOS name holds. With allow_wildcards the last part may hold * and ?.
int ParseDosPath(const std::string& path, DosPath* out, bool allow_wildcards = false);
// "C:\DIR\NAME", upper case as DOS shows names.
std::string DosPathString(const DosPath& path);

struct HostEntry {
    std::string path;  // UTF-8 host path
    bool exists = false;
    bool is_dir = false;
    bool is_file = false;  // known to be a regular file (from the folder's listing or an lstat)
};
// Maps a DOS path to the host: existing names are found whatever their case; a missing last part keeps
// the case it was given. Returns 0, or 3 when a directory on the way does not exist.
int ResolveDosPath(const DosPath& path, HostEntry* out);
// The same within a call that looks up several paths and has applied the folders' change notices
// once at its start (TakeFolderNotices in folder_listing.h).
int ResolveDosPathAsNoticed(const DosPath& path, HostEntry* out);

// The DOS path of a host path: under the drive whose folder holds it most closely (Z: = the root).
// False when a name cannot be written in ANSI.
bool HostToDosPath(const std::string& host, DosPath* out);

std::string DriveFolder(int drive);  // host folder; empty when the drive is not mapped
int CurrentDrive();
void SetCurrentDriveIndex(int drive);
std::vector<std::string> CurrentDirParts(int drive);
void SetCurrentDirParts(int drive, const std::vector<std::string>& parts);
DosPath WindowsDir();
DosPath SystemDir();
// Forgets the drive map and the current directories (they are built again on next use).
void ResetDrives();

}  // namespace kernel
