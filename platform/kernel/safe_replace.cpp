#include "kernel/safe_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include "kernel/buffers.h"
#include "kernel/folder_listing.h"
#include "win16/kernel.h"

namespace kernel {
namespace {

const char kMark[] = ".~w16.";
const int kNameTries = 16;

unsigned long long (*random_for_test)() = nullptr;

// The host's name as it goes into a file name: letters, digits and '-' only, so the dots of the name
// keep its parts apart.
const std::string& HostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return std::string("host");
        std::string out;
        for (const char* p = name; *p && out.size() < 64; ++p) {
            bool plain = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '-';
            out += plain ? *p : '_';
        }
        return out;
    }();
    return tag;
}

unsigned long long RandomPart() {
    if (random_for_test) return random_for_test();
    unsigned long long value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) == ssize_t(sizeof value)) return value;
    // No entropy yet (early boot): the time and a counter still differ from every other writer's,
    // and O_EXCL catches what they do not.
    static unsigned long long counter = 0;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    value = (unsigned long long)now.tv_nsec * 0x9E3779B97F4A7C15ull ^ (unsigned long long)now.tv_sec ^ ++counter;
    return value ^ (unsigned long long)getpid() << 40;
}

// This process's temporaries now being written; the others bearing its pid are a dead process's
// whose pid came back.
std::mutex live_mutex;
std::set<std::string>& LiveTemporaries() {
    static std::set<std::string>* live = new std::set<std::string>;
    return *live;
}

bool IsLiveHere(const std::string& name) {
    std::lock_guard<std::mutex> hold(live_mutex);
    return LiveTemporaries().count(name) != 0;
}

void SetLive(const std::string& name, bool live) {
    std::lock_guard<std::mutex> hold(live_mutex);
    if (live) {
        LiveTemporaries().insert(name);
    } else {
        LiveTemporaries().erase(name);
    }
}

// Whether name is a temporary of this host whose writer is gone.
bool IsLeftover(const std::string& name) {
    const std::string ours = std::string(kMark) + HostTag() + ".";
    if (name.compare(0, ours.size(), ours) != 0) return false;
    size_t pid_end = name.find('.', ours.size());
    if (pid_end == std::string::npos || pid_end == ours.size()) return false;
    long pid = 0;
    for (size_t i = ours.size(); i < pid_end; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 100000000) return false;
        pid = pid * 10 + (name[i] - '0');
    }
    if (pid <= 0) return false;
    if (pid == long(getpid())) return !IsLiveHere(name);
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Removes the folder's leftover temporaries: only plain files, so a link planted under such a name
// stays for its owner to see. The names come from the folder's kept listing (its dot names starting
// "~" lie together in byte order), so a folder that fills up is not read whole at every write.
void RemoveLeftovers(int folder_fd, const std::string& folder) {
    const FolderListing* listing = ListFolder(folder);
    if (!listing) return;
    std::vector<std::string> candidates;
    for (auto at = listing->names().lower_bound(".~"); at != listing->names().end(); ++at) {
        if (at->first.compare(0, 2, ".~") != 0) break;
        if (IsLeftover(at->first)) candidates.push_back(at->first);
    }
    for (const std::string& name : candidates) {
        struct stat st;
        if (fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(folder_fd, name.c_str(), 0) == 0) NoteEntryRemoved(JoinPath(folder, name));
    }
}

// A DOS error for a failed host call on the folder: a folder that is missing is a path not found.
int FolderError(int error) { return error == ENOENT ? DOSERR_PATH_NOT_FOUND : DosErrorFromErrno(error); }

}  // namespace

std::string TemporaryPrefixOf(pid_t pid) { return std::string(kMark) + HostTag() + "." + std::to_string(pid) + "."; }

void SetReplacementRandomForTest(unsigned long long (*source)()) { random_for_test = source; }

bool HostReplacement::Begin(const std::string& target, mode_t new_file_mode, int* dos_error) {
    Discard();
    *dos_error = 0;
    host_error_ = 0;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        host_error_ = EISDIR;
        *dos_error = DOSERR_ACCESS_DENIED;
        return false;
    }
    folder_fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) {
        host_error_ = errno;
        *dos_error = FolderError(errno);
        return false;
    }
    RemoveLeftovers(folder_fd_, folder);
    const std::string prefix = TemporaryPrefixOf(getpid());
    for (int tries = 0; tries < kNameTries; ++tries) {
        char random[17];
        snprintf(random, sizeof random, "%016llx", RandomPart());
        std::string candidate = prefix + random;
        int fd = openat(folder_fd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        new_file_mode & 07777);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            host_error_ = errno;
            *dos_error = FolderError(errno);
            break;
        }
        fd_ = fd;
        target_ = name;
        temporary_name_ = candidate;
        temporary_ = JoinPath(folder, candidate);
        SetLive(candidate, true);
        NoteEntryAdded(temporary_);
        return true;
    }
    if (*dos_error == 0) {
        host_error_ = EEXIST;
        *dos_error = DOSERR_ACCESS_DENIED;
    }
    close(folder_fd_);
    folder_fd_ = -1;
    return false;
}

bool HostReplacement::Commit(int* dos_error) {
    if (fd_ < 0) {
        host_error_ = EBADF;
        *dos_error = DOSERR_INVALID_HANDLE;
        return false;
    }
    int error = 0;
    // The new file keeps the mode of the one it replaces (set before the sync, so the mode is on the
    // disk with the bytes); a link or anything but a plain file at the target gives nothing to keep.
    struct stat old;
    if (fstatat(folder_fd_, target_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = EISDIR;
        } else if (S_ISREG(old.st_mode) && fchmod(fd_, old.st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (!error && fsync(fd_) != 0) error = errno;
    // Closing can report a write the file system could not keep.
    if (close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error && renameat(folder_fd_, temporary_name_.c_str(), folder_fd_, target_.c_str()) != 0) error = errno;
    if (error) {
        Discard();
        host_error_ = error;
        *dos_error = DosErrorFromErrno(error);
        return false;
    }
    // The rename is on the disk only once the folder is: a power cut would otherwise bring back the
    // old entry, or none. Some file systems cannot sync a folder; the rename stands all the same.
    fsync(folder_fd_);
    std::string folder = temporary_.substr(0, temporary_.size() - temporary_name_.size());
    NoteEntryRemoved(temporary_);
    NoteEntryAdded(folder + target_);
    SetLive(temporary_name_, false);
    temporary_name_.clear();  // it is the target now: what is left to do is closing the folder
    Discard();
    return true;
}

void HostReplacement::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_name_.empty()) {
        if (unlinkat(folder_fd_, temporary_name_.c_str(), 0) == 0) NoteEntryRemoved(temporary_);
        SetLive(temporary_name_, false);
    }
    if (folder_fd_ >= 0) close(folder_fd_);
    folder_fd_ = -1;
    temporary_.clear();
    temporary_name_.clear();
}

bool ReplaceHostFile(const std::string& path, const std::string& data, int* host_error) {
    HostReplacement replacement;
    int error = 0;
    bool done = replacement.Begin(path, 0666, &error);
    for (size_t at = 0; done && at < data.size();) {
        ssize_t n = write(replacement.fd(), data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (host_error) *host_error = n < 0 ? errno : ENOSPC;
            return false;  // the replacement discards itself
        }
        at += size_t(n);
    }
    done = done && replacement.Commit(&error);
    if (!done && host_error) *host_error = replacement.host_error();
    return done;
}

}  // namespace kernel
