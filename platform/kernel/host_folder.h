// A host folder the platform writes in, opened once. Every entry the platform creates, replaces,
// removes or renames goes through one of these: the act is made relative to the folder's descriptor,
// so no check is separated from its act by another walk of the path, and the folder itself tells the
// folder listings (folder_listing.h) what it changed: no caller notes an entry by hand.
//
// Names handed to a folder are single host names: the bytes the host stores (UTF-8), never empty, "."
// or "..", never holding '/'. Turning a DOS name into a host name (the ANSI code page, case, aliases)
// is dos_path's and dos_names' work, done before a folder is asked; a folder knows nothing of DOS names
// or code pages.
//
// While writes are confined (write_policy.h), a folder is opened from the confinement's root with
// openat2(RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS): a folder outside it, or a link anywhere on the way,
// fails the open (EXDEV or ELOOP) instead of leading elsewhere, and the acts below never follow a link
// at the last name; a refusal is told in the debug output. Not confined, a folder is opened as its path
// leads (links followed), as before.
//
// Every act returns 0 or the host's errno value; DosErrorFromErrno turns it into a DOS error.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace kernel {

class HostFolder {
public:
    HostFolder() = default;
    ~HostFolder();
    HostFolder(HostFolder&& other) noexcept;
    HostFolder& operator=(HostFolder&& other) noexcept;
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    // Opens the folder at an absolute host path; 0 or an errno value.
    int Open(const std::string& host_path);
    // Opens the folder that holds host_path and gives its last name in *name.
    int OpenParentOf(const std::string& host_path, std::string* name);

    void Close();

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }                     // O_PATH | O_DIRECTORY; for fstatat and reads
    const std::string& path() const { return path_; }  // the host path it was opened by
    std::string PathOf(const std::string& name) const;

    // Opens name for writing with open(2)'s flags (O_CREAT, O_EXCL, O_TRUNC, ...), never through a link
    // at name while confined (EACCES); *fd_out is the new descriptor. A file it made is told to the listing.
    int OpenFile(const std::string& name, int flags, mode_t mode, int* fd_out);
    int MakeDir(const std::string& name, mode_t mode = 0777);
    int RemoveDir(const std::string& name);
    int RemoveFile(const std::string& name);
    // Renames name here to to_name in folder to (this one or another); replace: a file there is
    // replaced, else the rename fails with EEXIST when to_name is taken.
    int Rename(const std::string& name, const HostFolder& to, const std::string& to_name, bool replace = true);
    // Gives the unnamed file open as fd (O_TMPFILE) the name; fails with EEXIST when it is taken.
    int LinkUnnamed(int fd, const std::string& name);
    // Puts the folder's entries on the disk (after a rename into it).
    int Sync() const;

private:
    // Opens the folder at host_path for a write at entry (which a refusal names).
    int OpenFor(const std::string& host_path, const std::string& entry);

    int fd_ = -1;
    std::string path_;
};

}  // namespace kernel
