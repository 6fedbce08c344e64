#include "kernel/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "kernel/host_files.h"

namespace kernel {
namespace {

// What identifies one version of a file: a replace gives it a new inode, an edit in place a new
// change time or size.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp StampOf(const std::string& host) {
    FileStamp stamp;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

struct CachedFile {
    FileStamp stamp;
    IniText ini;
};

std::map<std::string, CachedFile>& Cache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

// An exclusive lock on the folder that holds host, held for the object's life. A folder lock leaves
// no lock file among the folder's entries, where programs would list it.
class FolderLock {
public:
    explicit FolderLock(const std::string& host) {
        size_t slash = host.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

const IniText& CachedProfile(const std::string& host) {
    FileStamp now = StampOf(host);
    auto found = Cache().find(host);
    if (found != Cache().end() && found->second.stamp == now) return found->second.ini;
    // The stamp is taken before the read: a change during the read makes the next call read again.
    std::string text;
    CachedFile& entry = Cache()[host];
    entry.stamp = ReadHostFile(host, &text) ? now : FileStamp();
    entry.ini = IniText(text);
    return entry.ini;
}

ProfileChange ChangeProfile(const std::string& host, const std::function<bool(IniText*)>& change) {
    FolderLock lock(host);
    if (!lock.Held()) return ProfileChange::kFailed;
    ForgetProfile(host);
    std::string text;
    bool existed = ReadHostFile(host, &text);
    if (!existed && HostExists(host)) return ProfileChange::kFailed;
    if (existed && HostIsReadOnly(host)) return ProfileChange::kFailed;  // as DOS would refuse to open it
    IniText ini(text);
    if (!change(&ini)) return ProfileChange::kUnchanged;
    if (!ReplaceHostFile(host, ini.Text())) return ProfileChange::kFailed;
    Cache()[host] = CachedFile{StampOf(host), ini};
    return ProfileChange::kWritten;
}

void ForgetProfile(const std::string& host) { Cache().erase(host); }

void ForgetAllProfiles() { Cache().clear(); }

}  // namespace kernel
