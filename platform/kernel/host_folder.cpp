/*
 * Carries out file-system acts relative to one open folder descriptor. Open and OpenParentOf both
 * lead to OpenFor, which sets fd_ and path_ together and only on success. The acts then check that
 * the folder is open and that the name is a single one, make one of the host's calls on fd_, and
 * pass errno back when it fails. The folder listing is told of a change only after the host has
 * made it, under the path PathOf builds from path_.
 */
#include "kernel/host_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "kernel/debug_output.h"
#include "kernel/folder_listing.h"
#include "kernel/write_policy.h"

namespace kernel {
namespace {

// openat2(2), declared from the kernel's documented values.
const long kOpenat2 = 437;
const uint64_t kResolveNoSymlinks = 0x04;
const uint64_t kResolveBeneath = 0x08;

// The kernel reads this structure by layout and is told its size, so the order and width of the
// fields must stay.
struct OpenHow {
    uint64_t flags;
    uint64_t mode;
    uint64_t resolve;
};

// O_PATH asks for no read permission on the folder itself; the descriptor serves as a base for the
// calls relative to it, not for reading or syncing.
const int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The folder rest (relative, maybe empty) beneath the folder open as root_fd, every part a real
// directory: a link on the way fails with ELOOP, a way out with EXDEV. A kernel without openat2 is
// walked part by part, each opened without following a link.
int OpenBeneath(int root_fd, const std::string& rest) {
    // The mode must be 0 here: openat2 refuses any other when nothing is to be created.
    OpenHow how = {uint64_t(kFolderFlags), 0, kResolveBeneath | kResolveNoSymlinks};
    // An empty path would fail with ENOENT, while "." opens the root folder itself.
    const std::string relative = rest.empty() ? "." : rest;
    const int fd = int(syscall(kOpenat2, root_fd, relative.c_str(), &how, sizeof how));
    if (fd >= 0 || errno != ENOSYS) return fd;
    int at = dup(root_fd);
    // With rest "a//b" the parts are "a", "" and "b"; the empty one is skipped, and after "b"
    // start lies past the end, which stops the loop.
    for (size_t start = 0; at >= 0 && start < rest.size();) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            close(at);
            errno = EXDEV;
            return -1;
        }
        const int next = openat(at, part.c_str(), kFolderFlags | O_NOFOLLOW);
        // The close below may change errno, so the reason of a failed openat is kept across it;
        // next is then -1, which ends the walk.
        const int error = errno;
        close(at);
        at = next;
        errno = error;
    }
    return at;
}

// A '/' would make the host walk a path again, and ".." would lead out of the open folder.
bool IsSingleName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

HostFolder::~HostFolder() { Close(); }

// The source gives up its descriptor, or its destructor would close the one now held here.
HostFolder::HostFolder(HostFolder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

HostFolder& HostFolder::operator=(HostFolder&& other) noexcept {
    // Moving a folder onto itself must not reach Close, which would drop the descriptor being
    // moved.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

void HostFolder::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    path_.clear();
}

int HostFolder::Open(const std::string& host_path) { return OpenFor(host_path, host_path); }

int HostFolder::OpenFor(const std::string& host_path, const std::string& entry) {
    Close();
    if (host_path.empty() || host_path[0] != '/') return EINVAL;
    int fd;
    if (WritesConfined()) {
        // From the confinement folder that holds it, with no link below that folder followed.
        const std::string root = ConfinementRootOf(host_path);
        if (root.empty()) {
            DebugOutput("win16: writes are confined to the prefix: refused to write at " + entry);
            return EACCES;
        }
        const int root_fd = open(root.c_str(), kFolderFlags);
        if (root_fd < 0) return errno;
        // With root "/p/c", the path "/p/c/a/b" leaves "a/b", the + 1 skipping the slash; the root
        // itself leaves an empty rest.
        const std::string rest = host_path.size() > root.size() ? host_path.substr(root.size() + 1) : "";
        fd = OpenBeneath(root_fd, rest);
        // Taken before root_fd is closed, since close may overwrite errno.
        const int error = errno;
        close(root_fd);
        if (fd < 0 && (error == ELOOP || error == EXDEV)) {
            DebugOutput("win16: writes are confined to the prefix: refused to write through a link at " + entry);
            return EACCES;
        }
        if (fd < 0) return error;
    } else {
        fd = open(host_path.c_str(), kFolderFlags);
        if (fd < 0) return errno;
    }
    fd_ = fd;
    path_ = host_path;
    return 0;
}

// "/a/b" gives the name "b" and opens "/a"; "/b" opens "/". "/a/" has an empty last name and fails
// with EISDIR.
int HostFolder::OpenParentOf(const std::string& host_path, std::string* name) {
    Close();
    const size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return EINVAL;
    *name = host_path.substr(slash + 1);
    if (!IsSingleName(*name)) return EISDIR;  // the root, or a path that names a folder by "." or ".."
    return OpenFor(slash == 0 ? "/" : host_path.substr(0, slash), host_path);
}

std::string HostFolder::PathOf(const std::string& name) const { return path_ == "/" ? "/" + name : path_ + "/" + name; }

int HostFolder::OpenFile(const std::string& name, int flags, mode_t mode, int* fd_out) {
    *fd_out = -1;
    if (fd_ < 0) return EBADF;
    if (!IsSingleName(name)) return EINVAL;
    if (WritesConfined()) flags |= O_NOFOLLOW;
    flags |= O_CLOEXEC;
    // A file that may be made is tried made first, so the listing learns of it when it is.
    const bool may_make = (flags & O_CREAT) != 0;
    int fd = openat(fd_, name.c_str(), may_make ? flags | O_EXCL : flags, mode);
    bool made = may_make && fd >= 0;
    // EEXIST may come only from the O_EXCL added above. A caller that did not ask for it gets the
    // existing file, with its other flags such as O_TRUNC still applied; one that did gets EEXIST.
    if (fd < 0 && may_make && errno == EEXIST && !(flags & O_EXCL))
        fd = openat(fd_, name.c_str(), flags & ~O_CREAT, mode);
    if (fd < 0 && errno == ELOOP && WritesConfined()) {
        DebugOutput("win16: writes are confined to the prefix: refused to write through a link at " + PathOf(name));
        return EACCES;
    }
    if (fd < 0) return errno;
    if (made) NoteEntryAdded(PathOf(name), DT_REG);  // O_CREAT | O_EXCL made it, a regular file
    *fd_out = fd;
    return 0;
}

int HostFolder::MakeDir(const std::string& name, mode_t mode) {
    if (fd_ < 0) return EBADF;
    if (!IsSingleName(name)) return EINVAL;
    if (mkdirat(fd_, name.c_str(), mode) != 0) return errno;
    NoteEntryAdded(PathOf(name));
    return 0;
}

int HostFolder::RemoveDir(const std::string& name) {
    if (fd_ < 0) return EBADF;
    if (!IsSingleName(name)) return EINVAL;
    // AT_REMOVEDIR makes this act as rmdir, so a folder that still has entries is refused.
    if (unlinkat(fd_, name.c_str(), AT_REMOVEDIR) != 0) return errno;
    NoteEntryRemoved(PathOf(name));
    return 0;
}

int HostFolder::RemoveFile(const std::string& name) {
    if (fd_ < 0) return EBADF;
    if (!IsSingleName(name)) return EINVAL;
    if (unlinkat(fd_, name.c_str(), 0) != 0) return errno;
    NoteEntryRemoved(PathOf(name));
    return 0;
}

int HostFolder::Rename(const std::string& name, const HostFolder& to, const std::string& to_name, bool replace) {
    if (fd_ < 0 || to.fd_ < 0) return EBADF;
    if (!IsSingleName(name) || !IsSingleName(to_name)) return EINVAL;
    if (renameat2(fd_, name.c_str(), to.fd_, to_name.c_str(), replace ? 0 : RENAME_NOREPLACE) != 0) {
        // A file system that cannot refuse to replace is asked first.
        struct stat st;
        // EINVAL can mean that the file system does not know RENAME_NOREPLACE. With replace no
        // flag was passed, so the error stands.
        if (errno != EINVAL || replace) return errno;
        // The link itself is looked at, so even one that leads nowhere counts as a taken name.
        if (fstatat(to.fd_, to_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
        if (renameat(fd_, name.c_str(), to.fd_, to_name.c_str()) != 0) return errno;
    }
    // Removal is told before addition, so a name renamed onto itself ends up told as present.
    NoteEntryRemoved(PathOf(name));
    NoteEntryAdded(to.PathOf(to_name));
    return 0;
}

int HostFolder::LinkUnnamed(int fd, const std::string& name) {
    if (fd_ < 0) return EBADF;
    if (!IsSingleName(name)) return EINVAL;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is a link to the open file; AT_SYMLINK_FOLLOW names that file instead of the
    // link. The descriptor stays the caller's to close.
    if (linkat(AT_FDCWD, self.c_str(), fd_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    NoteEntryAdded(PathOf(name));
    return 0;
}

int HostFolder::Sync() const {
    if (fd_ < 0) return EBADF;
    // A descriptor opened as a path cannot be synced: the folder itself is opened for that.
    const int readable = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) return errno;
    // The result is settled before close can change errno.
    const int synced = fsync(readable) == 0 ? 0 : errno;
    close(readable);
    return synced;
}

}  // namespace kernel
