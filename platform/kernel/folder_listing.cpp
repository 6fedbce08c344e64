// The kept folder listings and what keeps them true (DESIGN.md, "Folder listings"). A folder on a
// local file system is watched with inotify from before it is read: every later change to its entries,
// by this process or any other, is a notice in the queue by the time the call that made it returns,
// and the next use of a listing applies the queued notices first. A folder whose file system gives no
// notices (network and user-space file systems) is kept by its stamp, and only once settled.
#include "kernel/folder_listing.h"

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "kernel/host_files.h"
#include "kernel/settings.h"

namespace kernel {
namespace {

// Folders kept at most; past that the listings start afresh.
const size_t kMostFolders = 256;
const uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                          IN_ONLYDIR | IN_EXCL_UNLINK;

const uint32_t kGuarded = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

struct Kept {
    FolderListing listing;
    FileStamp stamp;        // the folder's when it was read (its device and inode tell it again)
    int watch = -1;         // the inotify watch that keeps it; -1: kept by its stamp
    bool anchored = false;  // its path leads to it for as long as no notice says otherwise
};

struct Store {
    std::map<std::string, Kept> kept;
    std::unordered_map<int, std::set<std::string>> folders_of;  // watch -> the kept folders it keeps
    int notices = -1;                                           // the inotify queue of kept folders
    int guards = -1;                // the inotify queue of the folders above look-ups' first folders
    int mounts = -1;                // /proc/self/mountinfo, which tells a mount or an unmount
    int ready = -1;                 // an epoll set of the three: one call tells whether any has news
    std::set<std::string> guarded;  // first folders whose every folder above is watched
    bool follow_notices = true;
};

// [debug] folder_notices=0 keeps every folder by its stamp, as where the file system gives no notices.
Store& TheStore() {
    static Store store = [] {
        Store fresh;
        fresh.follow_notices = SpeedFeatureOn("folder_notices");
        return fresh;
    }();
    return store;
}

void DropAll(Store& store) {
    for (int* fd : {&store.notices, &store.guards, &store.mounts, &store.ready}) {
        if (*fd >= 0) close(*fd);  // and with a queue every watch
        *fd = -1;
    }
    store.kept.clear();
    store.folders_of.clear();
    store.guarded.clear();
}

bool forked = false;  // set in a forked child, which shares its parent's queue

// A forked child starts afresh with a queue of its own, so that neither process takes the other's
// notices.
Store& OwnStore() {
    static const bool watching_forks = pthread_atfork(nullptr, nullptr, [] { forked = true; }) == 0;
    Store& store = TheStore();
    if (forked || !watching_forks) {
        DropAll(store);
        forked = false;
    }
    if (store.notices < 0 && store.follow_notices) {
        store.notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        store.guards = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        store.mounts = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        store.ready = epoll_create1(EPOLL_CLOEXEC);
        const struct {
            int fd;
            uint32_t events;
        } queues[] = {{store.notices, EPOLLIN}, {store.guards, EPOLLIN}, {store.mounts, EPOLLPRI}};
        for (const auto& queue : queues) {
            epoll_event event = {};
            event.events = queue.events;
            event.data.fd = queue.fd;
            // A queue that cannot be followed this way leaves no set: each use then asks all three.
            if (store.ready >= 0 && (queue.fd < 0 || epoll_ctl(store.ready, EPOLL_CTL_ADD, queue.fd, &event) != 0)) {
                close(store.ready);
                store.ready = -1;
            }
        }
    }
    return store;
}

std::string Child(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

void Forget(Store& store, std::map<std::string, Kept>::iterator at) {
    if (at->second.watch >= 0) {
        auto folders = store.folders_of.find(at->second.watch);
        if (folders != store.folders_of.end() && folders->second.erase(at->first) && folders->second.empty()) {
            inotify_rm_watch(store.notices, at->second.watch);
            store.folders_of.erase(folders);
        }
    }
    store.kept.erase(at);
}

// Drops the listing of a folder and those of every folder below it.
void Drop(Store& store, const std::string& folder) {
    auto self = store.kept.find(folder);
    if (self != store.kept.end()) Forget(store, self);
    const std::string below = folder == "/" ? "/" : folder + "/";
    for (auto at = store.kept.lower_bound(below); at != store.kept.end();) {
        if (at->first.compare(0, below.size(), below) != 0) break;
        Forget(store, at++);
    }
}

void Apply(Store& store, const inotify_event& notice) {
    auto found = store.folders_of.find(notice.wd);
    if (found == store.folders_of.end()) return;
    const std::set<std::string> folders = found->second;
    if (notice.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        for (const std::string& folder : folders) Drop(store, folder);
        return;
    }
    if (notice.len == 0) return;
    const std::string name = notice.name;
    for (const std::string& folder : folders) {
        Drop(store, Child(folder, name));
        auto kept = store.kept.find(folder);
        if (kept == store.kept.end()) continue;
        if ((notice.mask & IN_CREATE) && !(notice.mask & IN_ISDIR) && kept->second.listing.Entry(name)) {
            // A name that is listed before its own creation's notice was noted by this process when it
            // made the entry, with its kind (a removal in between would have come first and taken the
            // name out): kept. A name moved in may replace an entry without any notice before it.
            continue;
        }
        if (notice.mask & (IN_CREATE | IN_MOVED_TO)) {
            kept->second.listing.Add(name, (notice.mask & IN_ISDIR) ? DT_DIR : DT_UNKNOWN);
        } else if (notice.mask & (IN_DELETE | IN_MOVED_FROM)) {
            kept->second.listing.Remove(name);
        }
    }
}

// Whether any of the three queues has news, without waiting: the epoll set's one call, else a poll of
// each. notices, guards and mounts say which.
bool AnyNews(const Store& store, bool* notices, bool* guards, bool* mounts) {
    *notices = *guards = *mounts = false;
    if (store.ready >= 0) {
        epoll_event events[3];
        const int n = epoll_wait(store.ready, events, 3, 0);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            *notices |= fd == store.notices && (events[i].events & EPOLLIN);
            *guards |= fd == store.guards;
            *mounts |= fd == store.mounts && (events[i].events & (EPOLLPRI | EPOLLERR));
        }
        return n > 0;
    }
    pollfd queues[3] = {{store.notices, POLLIN, 0}, {store.guards, POLLIN, 0}, {store.mounts, POLLPRI, 0}};
    if (poll(queues, 3, 0) <= 0) return false;
    *notices = queues[0].revents & POLLIN;
    *guards = queues[1].revents != 0;
    *mounts = queues[2].revents & (POLLPRI | POLLERR);
    return true;
}

// Applies every notice queued so far; a folder above a first folder moved, or a mount, drops them all.
// One call tells whether there is anything to do.
void TakeNotices(Store& store) {
    if (store.notices < 0 || store.kept.empty()) return;
    bool notices, guards, mounts;
    if (!AnyNews(store, &notices, &guards, &mounts)) return;
    if (guards || mounts) return DropAll(store);
    if (!notices) return;
    alignas(inotify_event) char buffer[16384];
    // A read gives every notice queued when it is made that fits: one that left room for the largest
    // notice has emptied the queue, and what comes after it is news for the next call.
    const ssize_t kRoomForOneMore = ssize_t(sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1);
    for (;;) {
        const ssize_t n = read(store.notices, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const inotify_event& notice = *reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + notice.len);
            if (notice.mask & IN_Q_OVERFLOW) {
                DropAll(store);  // notices were lost: nothing kept can be trusted
                return;
            }
            Apply(store, notice);
        }
        if (n <= kRoomForOneMore) return;
    }
}

// File systems whose notices tell every change, whoever makes it. A network file system tells only
// this machine's changes, a user-space one what passes through the kernel: those go by their stamps.
bool GivesNotices(int dir) {
    struct statfs fs;
    if (fstatfs(dir, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: return true;
    default: return false;
    }
}

// Reads a folder into kept. The watch is set up on the open folder before its entries are read, so a
// change made while they are read is either in what is read or in a notice after it (or both, which
// does no harm: a notice says what a name is after it, whatever it was).
bool Read(Store& store, const std::string& folder, const FileStamp& stamp, Kept* kept) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    if (store.notices >= 0 && GivesNotices(fd)) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);  // the very folder opened
        kept->watch = inotify_add_watch(store.notices, self.c_str(), kWatched);
        if (kept->watch < 0) kept->watch = inotify_add_watch(store.notices, folder.c_str(), kWatched);
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") kept->listing.Add(name, entry->d_type);
    }
    closedir(dir);
    kept->stamp = stamp;
    // Kept by its stamp, a folder changed of late is read again at each use: a change in the same
    // step of the file system's clock would not move the stamp.
    if (kept->watch < 0 && !StampIsSettled(stamp)) kept->stamp = FileStamp();
    if (kept->watch >= 0) store.folders_of[kept->watch].insert(folder);
    return true;
}

bool StillServes(const Kept& kept, const FileStamp& stamp) {
    if (kept.watch >= 0) return kept.stamp.device == stamp.device && kept.stamp.inode == stamp.inode;
    return kept.stamp.exists && kept.stamp == stamp;
}

}  // namespace

void TakeFolderNotices() { TakeNotices(OwnStore()); }

const FolderListing* ListFolder(const std::string& folder, bool* was_kept) {
    TakeFolderNotices();
    return ListFolderAsNoticed(folder, was_kept);
}

const FolderListing* ListFolderAsNoticed(const std::string& folder, bool* was_kept) {
    if (was_kept) *was_kept = false;
    Store& store = OwnStore();
    const FileStamp stamp = StampOf(folder);
    auto found = store.kept.find(folder);
    if (found != store.kept.end()) {
        if (stamp.is_dir && StillServes(found->second, stamp)) {
            if (was_kept) *was_kept = true;
            return &found->second.listing;
        }
        Drop(store, folder);  // another folder by that path now, or one changed behind a stamp
    }
    if (!stamp.is_dir) return nullptr;
    if (store.kept.size() >= kMostFolders) {
        DropAll(store);
        OwnStore();
    }
    Kept& kept = store.kept[folder];
    if (!Read(store, folder, stamp, &kept)) {
        Drop(store, folder);
        return nullptr;
    }
    return &kept.listing;
}

namespace {

// Watches every folder above a look-up's first folder for being moved or removed; false when they
// cannot all be watched (or mounts cannot be followed), so the first folder is never anchored.
bool Guard(Store& store, const std::string& folder) {
    if (store.guards < 0 || store.mounts < 0) return false;
    if (store.guarded.count(folder)) return true;
    for (size_t slash = 0; slash < folder.size(); slash = folder.find('/', slash + 1)) {
        const std::string above = slash == 0 ? "/" : folder.substr(0, slash);
        if (inotify_add_watch(store.guards, above.c_str(), kGuarded) < 0) return false;
        if (folder.find('/', slash + 1) == std::string::npos) break;
    }
    store.guarded.insert(folder);
    return true;
}

}  // namespace

const FolderListing* ListFolderInChain(const std::string& folder, const std::string* parent, bool* anchored) {
    Store& store = OwnStore();
    bool chain = false;
    if (!parent) {
        chain = Guard(store, folder);
    } else {
        auto above = store.kept.find(*parent);
        const ListedName* entry = above == store.kept.end()
                                      ? nullptr
                                      : above->second.listing.Entry(folder.substr(folder.rfind('/') + 1));
        chain = above != store.kept.end() && above->second.anchored && entry && entry->type == DT_DIR;
    }
    auto found = store.kept.find(folder);
    if (chain && found != store.kept.end() && found->second.anchored) {
        *anchored = true;
        return &found->second.listing;
    }
    const FolderListing* listing = ListFolderAsNoticed(folder);
    found = store.kept.find(folder);
    *anchored = listing && chain && found != store.kept.end() && found->second.watch >= 0;
    if (*anchored) found->second.anchored = true;
    return listing;
}

void RememberEntryType(const std::string& folder, const std::string& host_name, unsigned char type) {
    Store& store = OwnStore();
    auto found = store.kept.find(folder);
    if (found != store.kept.end()) found->second.listing.SetType(host_name, type);
}

void ForgetFolderListings() { DropAll(TheStore()); }

void FollowChangeNotices(bool follow) {
    DropAll(TheStore());
    TheStore().follow_notices = follow;
}

namespace {

void SplitHostPath(const std::string& host_path, std::string* folder, std::string* name) {
    const size_t slash = host_path.rfind('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host_path.substr(0, slash);
    *name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

void Note(const std::string& host_path, bool added, unsigned char type) {
    Store& store = OwnStore();
    std::string folder, name;
    SplitHostPath(host_path, &folder, &name);
    Drop(store, host_path);  // a folder moved or removed takes the listings below it along
    auto kept = store.kept.find(folder);
    if (kept == store.kept.end()) return;
    // A folder kept by its stamp cannot tell our change from another's made in the same step: it is
    // read again.
    if (kept->second.watch < 0) return Drop(store, folder);
    if (added) {
        kept->second.listing.Add(name, type);
    } else {
        kept->second.listing.Remove(name);
    }
}

}  // namespace

void NoteEntryAdded(const std::string& host_path, unsigned char type) { Note(host_path, true, type); }
void NoteEntryRemoved(const std::string& host_path) { Note(host_path, false, DT_UNKNOWN); }

}  // namespace kernel
