/*
 * Reads, makes and removes files and folders by host path, and answers questions about them with
 * stat. Changes go through HostFolder, which opens the parent folder and then acts on the last
 * name in it; reads and questions use the path directly. Nothing is kept between calls, so an
 * answer holds only for the moment it was asked.
 */
#include "kernel/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "kernel/host_folder.h"

namespace kernel {

bool ReadHostFile(const std::string& path, std::string* data) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    // Cleared only once the file is open and known to be regular, so earlier failures leave the
    // caller's data alone; a later read error leaves the part read so far.
    data->clear();
    char chunk[8192];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        data->append(chunk, size_t(n));
    }
    close(fd);
    return true;
}

bool MakeHostDirs(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    if (HostIsDir(path)) return true;
    // Each missing folder is made in the one above it, opened for the purpose.
    for (size_t i = 1; i <= path.size(); ++i) {
        // Stops at each slash and at the end: "/a/b" gives "/a" at i = 2, then "/a/b" at i = 4.
        if (i < path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (HostIsDir(part)) continue;
        HostFolder folder;
        std::string name;
        int error = folder.OpenParentOf(part, &name);
        if (!error) error = folder.MakeDir(name);
        // EEXIST may mean that someone else just made the folder, or that a plain file has the
        // name; the final HostIsDir tells which.
        if (error && error != EEXIST) return false;
    }
    return HostIsDir(path);
}

int RemoveHostFile(const std::string& path) {
    HostFolder folder;
    std::string name;
    const int error = folder.OpenParentOf(path, &name);
    return error ? error : folder.RemoveFile(name);
}

bool HostIsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// stat follows links, so a link whose target is gone counts as missing.
bool HostExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The change time also shows a rewrite that kept the size and put the modified time back.
bool FileStamp::operator==(const FileStamp& o) const {
    return exists == o.exists && is_dir == o.is_dir && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.is_dir = S_ISDIR(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// A change soon after another can leave the same times, so a recent stamp proves little. With the
// newest time at 100, now = 102 is not settled and 103 is; a time in the future is not either.
bool StampIsSettled(const FileStamp& stamp) {
    const time_t kStillSeconds = 2;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    time_t newest = stamp.modified.tv_sec > stamp.changed.tv_sec ? stamp.modified.tv_sec : stamp.changed.tv_sec;
    return stamp.exists && now.tv_sec - newest > kStillSeconds;
}

// Looks only at the owner's write bit, not at whether this process may write; a missing file gives
// false.
bool HostIsReadOnly(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

}  // namespace kernel
