// Drives, current directories and the directory and file operations of the API over the drive map.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/buffers.h"
#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/file_table.h"
#include "kernel/host_files.h"
#include "kernel/host_folder.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

using kernel::DosPath;
using kernel::HostEntry;

namespace {

// Parses and maps a path; 0 or a DOS error.
int Locate(LPCSTR path, DosPath* dos, HostEntry* host) {
    // Reports a null path as 3, path not found. Success does not mean that the entry exists:
    // callers check host->exists or host->is_dir themselves, and MakeDir relies on getting a path
    // for something not yet there.
    if (!path) return 3;
    int error = kernel::ParseDosPath(path, dos);
    return error ? error : kernel::ResolveDosPath(*dos, host);
}

// Whether a directory is the current directory of its drive or holds it.
bool HoldsCurrentDir(const DosPath& dir) {
    // Compares the leading parts without regard to case. With current directory WORK\SRC, both
    // WORK and WORK\SRC give true, and WORK\SRC\OLD gives false. A root has no parts, so it holds
    // every current directory of its drive.
    std::vector<std::string> cwd = kernel::CurrentDirParts(dir.drive);
    if (cwd.size() < dir.parts.size()) return false;
    for (size_t i = 0; i < dir.parts.size(); ++i) {
        if (!kernel::AnsiEqualNoCase(cwd[i], dir.parts[i])) return false;
    }
    return true;
}

// Moves the entry at a host path to another, each folder opened once; replace: a file at to may be
// replaced, else the move fails when to is taken (even when it came meanwhile).
int RenameHost(const std::string& from, const std::string& to, bool replace) {
    kernel::HostFolder from_folder, to_folder;
    std::string from_name, to_name;
    int error = from_folder.OpenParentOf(from, &from_name);
    if (!error) error = to_folder.OpenParentOf(to, &to_name);
    if (!error) error = from_folder.Rename(from_name, to_folder, to_name, replace);
    return error ? kernel::DosErrorFromErrno(error) : 0;
}

// A rename takes an entry away from one place and puts one at another: both must be writable.
bool MayMove(const HostEntry& from, const HostEntry& to) {
    return kernel::MayWriteHost(from.path, "rename") && kernel::MayWriteHost(to.path, "rename to");
}

// Returns the length without the NUL when the text fits, otherwise the size needed with it. For
// C:\WINDOWS, 10 characters, a size of 11 returns 10, while a size of 10 returns 11 and leaves an
// empty string. A result below size thus means success.
UINT CopyDirectory(const DosPath& dir, LPSTR buffer, UINT size) {
    std::string text = kernel::DosPathString(dir);
    if (!kernel::CopyWhole(text, buffer, size)) return UINT(text.size() + 1);
    return UINT(text.size());
}

}  // namespace

int GetCurrentDrive() { return kernel::CurrentDrive(); }

BOOL SetCurrentDrive(int drive) {
    if (!IsDriveMapped(drive)) return FALSE;
    kernel::SetCurrentDriveIndex(drive);
    return TRUE;
}

BOOL IsDriveMapped(int drive) { return !kernel::DriveFolder(drive).empty(); }

int GetCurrentDir(int drive, LPSTR buffer, int size) {
    // Here 0 means the current drive and 1 the first, whereas SetCurrentDrive and IsDriveMapped
    // count from 0.
    int index = drive == 0 ? kernel::CurrentDrive() : drive - 1;
    if (!IsDriveMapped(index)) return DOSERR_INVALID_DRIVE;
    DosPath dir;
    dir.drive = index;
    dir.parts = kernel::CurrentDirParts(index);
    // The sign is tested before the cast, since a negative size would turn into a huge size_t and
    // pass as ample room.
    if (size <= 0 || !kernel::CopyWhole(kernel::DosPathString(dir), buffer, size_t(size))) {
        return DOSERR_PATH_NOT_FOUND;
    }
    return 0;
}

int SetCurrentDir(LPCSTR path) {
    DosPath dos;
    HostEntry host;
    int error = Locate(path, &dos, &host);
    if (error) return error;
    if (!host.is_dir) return DOSERR_PATH_NOT_FOUND;
    // Changes the current drive as well as the directory; both are set after the checks, so an
    // error leaves them as they were.
    kernel::SetCurrentDirParts(dos.drive, dos.parts);
    kernel::SetCurrentDriveIndex(dos.drive);
    return 0;
}

int MakeDir(LPCSTR path) {
    DosPath dos;
    HostEntry host;
    int error = Locate(path, &dos, &host);
    if (error) return error;
    if (host.exists) return DOSERR_ACCESS_DENIED;
    if (!kernel::MayWriteHost(host.path, "make the directory")) return DOSERR_CANNOT_MAKE;
    kernel::HostFolder folder;
    std::string name;
    int host_error = folder.OpenParentOf(host.path, &name);
    if (!host_error) host_error = folder.MakeDir(name);
    if (!host_error) return 0;
    // Access denied means the directory is there already, as DOS reports it; one that cannot be
    // made (no permission, a read-only file system, a full disk) is a failure to create.
    if (host_error == EEXIST) return DOSERR_ACCESS_DENIED;
    error = kernel::DosErrorFromErrno(host_error);
    return error == DOSERR_ACCESS_DENIED ? DOSERR_CANNOT_MAKE : error;
}

int RemoveDir(LPCSTR path) {
    DosPath dos;
    HostEntry host;
    int error = Locate(path, &dos, &host);
    if (error) return error;
    if (!host.is_dir) return DOSERR_PATH_NOT_FOUND;
    if (HoldsCurrentDir(dos)) return DOSERR_CURRENT_DIRECTORY;
    if (!kernel::MayWriteHost(host.path, "remove the directory")) return DOSERR_ACCESS_DENIED;
    kernel::HostFolder folder;
    std::string name;
    int host_error = folder.OpenParentOf(host.path, &name);
    if (!host_error) host_error = folder.RemoveDir(name);
    return host_error ? kernel::DosErrorFromErrno(host_error) : 0;
}

int kernel::DeleteHostFile(const HostEntry& host) {
    if (!host.exists) return DOSERR_FILE_NOT_FOUND;
    if (host.is_dir) return DOSERR_ACCESS_DENIED;
    if (!MayWriteHost(host.path, "delete")) return DOSERR_ACCESS_DENIED;
    HostFolder folder;
    std::string name;
    int host_error = folder.OpenParentOf(host.path, &name);
    if (host_error) return DosErrorFromErrno(host_error);
    // Judged as it is in the folder now: a folder there is no file, and a file its owner may not
    // write is read-only, as on DOS (a link is judged by what it leads to, and removed itself).
    struct stat st;
    if (fstatat(folder.fd(), name.c_str(), &st, 0) != 0 &&
        fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return DOSERR_FILE_NOT_FOUND;
    }
    if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    host_error = folder.RemoveFile(name);
    return host_error ? DosErrorFromErrno(host_error) : 0;
}

int DeleteDosFile(LPCSTR path) {
    DosPath dos;
    HostEntry host;
    int error = Locate(path, &dos, &host);
    return error ? error : kernel::DeleteHostFile(host);
}

int RenameDosFile(LPCSTR from, LPCSTR to) {
    DosPath dos_from, dos_to;
    HostEntry host_from, host_to;
    int error = Locate(from, &dos_from, &host_from);
    if (error) return error;
    if (!host_from.exists) return DOSERR_FILE_NOT_FOUND;
    error = Locate(to, &dos_to, &host_to);
    if (error) return error;
    if (dos_from.drive != dos_to.drive) return DOSERR_NOT_SAME_DEVICE;
    if (host_to.exists) return DOSERR_ACCESS_DENIED;
    if (!MayMove(host_from, host_to)) return DOSERR_ACCESS_DENIED;
    return RenameHost(host_from.path, host_to.path, false);
}

int ReplaceDosFile(LPCSTR from, LPCSTR to) {
    DosPath dos_from, dos_to;
    HostEntry host_from, host_to;
    int error = Locate(from, &dos_from, &host_from);
    if (error) return error;
    if (!host_from.exists || host_from.is_dir) return DOSERR_FILE_NOT_FOUND;
    error = Locate(to, &dos_to, &host_to);
    if (error) return error;
    if (dos_from.drive != dos_to.drive) return DOSERR_NOT_SAME_DEVICE;
    if (host_to.is_dir || (host_to.exists && kernel::HostIsReadOnly(host_to.path))) return DOSERR_ACCESS_DENIED;
    if (!MayMove(host_from, host_to)) return DOSERR_ACCESS_DENIED;
    // The host's rename puts the new file in place in one step: the old one stays whole until then.
    return RenameHost(host_from.path, host_to.path, true);
}

DWORD GetDosFileAttributes(LPCSTR path) {
    DosPath dos;
    HostEntry host;
    // All bits set stands for failure, so callers must compare with it before testing single
    // attribute bits.
    if (Locate(path, &dos, &host) != 0 || !host.exists) return 0xFFFFFFFF;
    DWORD attributes = host.is_dir ? FA_DIREC : FA_NORMAL;
    if (kernel::HostIsReadOnly(host.path)) attributes |= FA_RDONLY;
    return attributes;
}

bool DosPathToHost(LPCSTR dospath, char* hostpath, size_t size) {
    DosPath dos;
    HostEntry host;
    // The entry need not exist, so a path for a file about to be created can be mapped too. The
    // buffer is left untouched when the path cannot be mapped, but set to an empty string when the
    // result does not fit.
    if (Locate(dospath, &dos, &host) != 0) return false;
    return kernel::CopyWhole(host.path, hostpath, size);
}

bool HostPathToDos(const char* hostpath, LPSTR dospath, size_t size) {
    DosPath dos;
    // Takes absolute host paths alone; an empty string fails the '/' test.
    if (!hostpath || hostpath[0] != '/' || !kernel::HostToDosPath(hostpath, &dos)) return false;
    return kernel::CopyWhole(kernel::DosPathString(dos), dospath, size);
}

// Follows CopyDirectory's rule for the result, as does GetSystemDirectory: a value of size or more
// means that the buffer was too small.
UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return CopyDirectory(kernel::WindowsDir(), buffer, size); }

UINT GetSystemDirectory(LPSTR buffer, UINT size) { return CopyDirectory(kernel::SystemDir(), buffer, size); }
