#include "kernel/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "kernel/host_files.h"
#include "kernel/safe_replace.h"

namespace kernel {
namespace {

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
    // The stamp is taken before the read: a change during the read makes the next call read again, as
    // does a file changed of late.
    std::string text;
    CachedFile& entry = Cache()[host];
    entry.stamp = ReadHostFile(host, &text) && StampIsSettled(now) ? now : FileStamp();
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
    // The file just written is not kept: its stamp cannot yet tell the next change (StampIsSettled).
    if (!ReplaceHostFile(host, ini.Text())) return ProfileChange::kFailed;
    return ProfileChange::kWritten;
}

void ForgetProfile(const std::string& host) { Cache().erase(host); }

void ForgetAllProfiles() { Cache().clear(); }

}  // namespace kernel
