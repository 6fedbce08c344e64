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
#include <utility>
#include <vector>

#include "kernel/buffers.h"
#include "kernel/folder_listing.h"
#include "kernel/host_folder.h"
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

// Removes the folder's leftover temporaries: only plain files, so a link planted under such a name
// stays for its owner to see. The names come from the folder's kept listing (its dot names starting
// "~" lie together in byte order), so a folder that fills up is not read whole at every write.
void RemoveLeftovers(HostFolder& folder) {
    const FolderListing* listing = ListFolder(folder.path());
    if (!listing) return;
    std::vector<std::string> candidates;
    for (auto at = listing->names().lower_bound(".~"); at != listing->names().end(); ++at) {
        if (at->first.compare(0, 2, ".~") != 0) break;
        if (IsLeftover(at->first)) candidates.push_back(at->first);
    }
    for (const std::string& name : candidates) {
        struct stat st;
        if (fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        folder.RemoveFile(name);
    }
}

bool named_only_for_test = false;

// Whether a file made with O_TMPFILE can be given its name: through /proc, which may be missing.
bool UnnamedFilesWork() {
    static const bool proc = access("/proc/self/fd", X_OK) == 0;
    return proc && !named_only_for_test;
}

std::string TemporaryName() {
    char random[17];
    snprintf(random, sizeof random, "%016llx", RandomPart());
    return TemporaryPrefixOf(getpid()) + random;
}

// A DOS error for a failed host call on the folder: a folder that is missing is a path not found.
int FolderError(int error) { return error == ENOENT ? DOSERR_PATH_NOT_FOUND : DosErrorFromErrno(error); }

}  // namespace

std::string TemporaryPrefixOf(pid_t pid) { return std::string(kMark) + HostTag() + "." + std::to_string(pid) + "."; }

void SetReplacementRandomForTest(unsigned long long (*source)()) { random_for_test = source; }

void SetNamedTemporariesOnlyForTest(bool on) { named_only_for_test = on; }

bool HostReplacement::Begin(const std::string& target, mode_t new_file_mode, int* dos_error) {
    Discard();
    *dos_error = 0;
    host_error_ = 0;
    if (target.empty()) return Abandon(EISDIR, dos_error);
    std::string path = target;
    if (path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return Abandon(errno, dos_error);
        path = std::string(cwd) + "/" + target;
    }
    HostFolder folder;
    std::string name;
    const int error = folder.OpenParentOf(path, &name);
    if (error) {
        host_error_ = error;
        *dos_error = error == EISDIR ? DOSERR_ACCESS_DENIED : FolderError(error);
        return false;
    }
    return BeginIn(std::move(folder), name, new_file_mode, dos_error);
}

bool HostReplacement::BeginIn(HostFolder folder, const std::string& name, mode_t new_file_mode, int* dos_error) {
    Discard();
    *dos_error = 0;
    host_error_ = 0;
    folder_ = std::move(folder);
    RemoveLeftovers(folder_);
    target_ = name;
    // A file with no name in the folder yet: it gets its name only when whole, and a writer that dies
    // leaves nothing behind. File systems that cannot make one get a named temporary.
    if (UnnamedFilesWork()) {
        fd_ = openat(folder_.fd(), ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, new_file_mode & 07777);
        if (fd_ >= 0) return true;
    }
    for (int tries = 0; tries < kNameTries; ++tries) {
        std::string candidate = TemporaryName();
        int fd = -1;
        const int error = folder_.OpenFile(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, new_file_mode & 07777,
                                           &fd);
        if (error == EEXIST) continue;
        if (error) {
            host_error_ = error;
            *dos_error = FolderError(error);
            break;
        }
        fd_ = fd;
        Named(candidate);
        return true;
    }
    if (*dos_error == 0) {
        host_error_ = EEXIST;
        *dos_error = DOSERR_ACCESS_DENIED;
    }
    Discard();
    return false;
}

void HostReplacement::Named(const std::string& name) {
    temporary_name_ = name;
    SetLive(name, true);
}

bool HostReplacement::LinkUnnamed(int* dos_error) {
    int error = folder_.LinkUnnamed(fd_, target_);
    if (error == 0) return true;
    if (error != EEXIST) return Abandon(error, dos_error);
    // A file is at the target (or came meanwhile): the new one gets a temporary's name, and the
    // rename puts it in the old one's place.
    for (int tries = 0; tries < kNameTries; ++tries) {
        std::string candidate = TemporaryName();
        error = folder_.LinkUnnamed(fd_, candidate);
        if (error == 0) {
            Named(candidate);
            return true;
        }
        if (error != EEXIST) return Abandon(error, dos_error);
    }
    return Abandon(EEXIST, dos_error);
}

bool HostReplacement::Abandon(int host_error, int* dos_error) {
    Discard();
    host_error_ = host_error;
    *dos_error = DosErrorFromErrno(host_error);
    return false;
}

bool HostReplacement::Seal(int* dos_error) {
    if (fd_ < 0) {
        host_error_ = EBADF;
        *dos_error = DOSERR_INVALID_HANDLE;
        return false;
    }
    // The new file keeps the mode of the one it replaces (set before the sync, so the mode is on the
    // disk with the bytes); a link or anything but a plain file at the target gives nothing to keep.
    struct stat old;
    if (fstatat(folder_.fd(), target_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (S_ISDIR(old.st_mode)) return Abandon(EISDIR, dos_error);
    if (S_ISREG(old.st_mode) && fchmod(fd_, old.st_mode & 07777) != 0) return Abandon(errno, dos_error);
    return true;
}

bool HostReplacement::Sync(int* dos_error) { return fsync(fd_) == 0 || Abandon(errno, dos_error); }

bool HostReplacement::Place(int* dos_error) {
    if (temporary_name_.empty()) {
        if (!LinkUnnamed(dos_error)) return false;
        if (temporary_name_.empty()) {
            close(fd_);  // synced already: closing has nothing left to write
            fd_ = -1;
            return true;
        }
    }
    // Closing can report a write the file system could not keep.
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) return Abandon(errno, dos_error);
    const int error = folder_.Rename(temporary_name_, folder_, target_);
    if (error) return Abandon(error, dos_error);
    SetLive(temporary_name_, false);
    temporary_name_.clear();  // it is the target now: what is left to do is syncing the folder
    return true;
}

bool HostReplacement::Commit(int* dos_error) {
    std::vector<int> errors;
    CommitTogether({this}, &errors);
    *dos_error = errors[0];
    return errors[0] == 0;
}

namespace {

// From this many files on, one sync of the whole file system costs less than a sync of each file:
// the file system writes out its journal (or its inode tables) once instead of once a file. Below it,
// other programs' unwritten data would make the one sync dearer than the few.
const size_t kSyncTogetherFrom = 8;

// Puts the bytes of the sealed replacements (errors 0) on the disk, failing those it cannot.
void SyncTogether(const std::vector<HostReplacement*>& batch, std::vector<int>* errors) {
    std::vector<size_t> sealed;
    for (size_t i = 0; i < batch.size(); ++i)
        if ((*errors)[i] == 0) sealed.push_back(i);
    if (sealed.size() < kSyncTogetherFrom) {
        for (size_t i : sealed) batch[i]->Sync(&(*errors)[i]);
        return;
    }
    // One sync for each file system the temporaries lie on, through a temporary's own descriptor: it
    // was opened before the bytes were written, so a write the file system lost since is reported.
    std::vector<dev_t> devices(batch.size());
    for (size_t i : sealed) {
        struct stat st;
        if (fstat(batch[i]->fd(), &st) == 0) {
            devices[i] = st.st_dev;
        } else {
            batch[i]->Abandon(errno, &(*errors)[i]);
        }
    }
    std::set<dev_t> synced;
    for (size_t i : sealed) {
        if ((*errors)[i] || synced.count(devices[i])) continue;
        synced.insert(devices[i]);
        if (syncfs(batch[i]->fd()) == 0) continue;
        const int error = errno;
        for (size_t j : sealed)
            if ((*errors)[j] == 0 && devices[j] == devices[i]) batch[j]->Abandon(error, &(*errors)[j]);
    }
}

// Syncs each folder a rename went into once; a file system that cannot sync a folder keeps the
// renames all the same.
void SyncFolders(const std::vector<HostReplacement*>& batch, const std::vector<int>& errors) {
    std::set<std::pair<dev_t, ino_t>> synced;
    for (size_t i = 0; i < batch.size(); ++i) {
        struct stat st;
        if (errors[i] || fstat(batch[i]->folder().fd(), &st) != 0) continue;
        if (synced.insert({st.st_dev, st.st_ino}).second) batch[i]->folder().Sync();
    }
}

}  // namespace

void CommitTogether(const std::vector<HostReplacement*>& batch, std::vector<int>* errors) {
    errors->assign(batch.size(), 0);
    for (size_t i = 0; i < batch.size(); ++i) batch[i]->Seal(&(*errors)[i]);
    SyncTogether(batch, errors);
    for (size_t i = 0; i < batch.size(); ++i)
        if ((*errors)[i] == 0) batch[i]->Place(&(*errors)[i]);
    // The renames are on the disk only once their folders are: a power cut would otherwise bring
    // back the old entries, or none.
    SyncFolders(batch, *errors);
    for (HostReplacement* replacement : batch) replacement->Discard();
}

std::string HostReplacement::temporary_path() const {
    return temporary_name_.empty() ? std::string() : folder_.PathOf(temporary_name_);
}

void HostReplacement::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_name_.empty()) {
        folder_.RemoveFile(temporary_name_);
        SetLive(temporary_name_, false);
    }
    folder_.Close();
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
