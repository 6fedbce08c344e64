#include "kernel/write_policy.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "kernel/debug_output.h"
#include "kernel/dos_path.h"
#include "kernel/settings.h"

namespace kernel {
namespace {

const int kDriveC = 2;

bool confined = false;

// Where an open descriptor lies, as the kernel tells it through /proc; empty when it cannot tell
// (no /proc) or the entry is gone.
std::string PathOfOpen(int fd) {
    char told[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(self.c_str(), told, sizeof told);
    if (n <= 0 || n >= ssize_t(sizeof told) || told[0] != '/') return "";
    const std::string path(told, size_t(n));
    const std::string deleted = " (deleted)";
    const bool gone = path.size() > deleted.size() &&
                      path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0;
    return gone ? "" : path;
}

// The host path with every link followed; empty when some part of it does not exist. The kernel
// resolves it in one walk; without /proc, realpath reads each part's link.
std::string Real(const std::string& path) {
    const int fd = path.empty() ? -1 : open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0) {
        const std::string told = PathOfOpen(fd);
        close(fd);
        if (!told.empty()) return told;
    }
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : "";
}

bool Within(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return false;
    if (folder == "/") return true;
    return path == folder || (path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// An absolute path without ".", ".." or empty parts and no slash at its end (the root aside).
bool IsNormalAbsolute(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    if (path == "/") return true;
    if (path.back() == '/') return false;
    const std::string parts = path + "/";
    return parts.find("//") == std::string::npos && parts.find("/./") == std::string::npos &&
           parts.find("/../") == std::string::npos;
}

// The prefix: $WIN16_PREFIX, or the data folder that holds drive C:.
std::string PrefixRoot() {
    if (!PrefixFolder().empty()) return Real(PrefixFolder());
    const std::string& drive_c = DriveCFolder();
    return Real(drive_c.substr(0, drive_c.rfind('/')));
}

// Whether reached lies in drive C: or in a drive whose folder lies inside the prefix, as they resolve
// now (a drive mapped to a link follows the link's present target). Drive C: is looked at first:
// nearly every write lands there, and the others need the prefix resolved too.
bool InConfinementFolder(const std::string& reached) {
    // reached has no links left in it: when drive C:'s folder, as written, starts it, every part of
    // that folder is a real directory, and the folder is its own resolution (no call needed).
    const std::string drive_c = DriveFolder(kDriveC);
    if (IsNormalAbsolute(drive_c) && Within(reached, drive_c)) return true;
    if (Within(reached, Real(drive_c))) return true;
    const std::string prefix = PrefixRoot();
    for (int d = 0; d < 26; ++d) {
        if (d == kDriveC || DriveFolder(d).empty()) continue;
        const std::string folder = Real(DriveFolder(d));
        if (folder != "/" && Within(folder, prefix) && Within(reached, folder)) return true;
    }
    return false;
}

// The folder part of a host path ("/" for an entry of the root).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The entry name in a folder whose links are followed already, and where it leads when it is a link:
// the place a write would really reach. Empty without a folder.
std::string EntryIn(const std::string& folder, const std::string& name, bool is_link) {
    if (folder.empty()) return "";
    const std::string entry = (folder == "/" ? "" : folder) + "/" + name;
    return is_link ? Real(entry) : entry;
}

// The place a write at a host path would really reach, every link on the way followed; empty when
// the folder does not exist.
std::string ReachedPath(const std::string& path) {
    if (path.find('/') == std::string::npos) return "";
    const std::string folder = Real(FolderOf(path));
    const std::string name = path.substr(path.rfind('/') + 1);
    if (folder.empty() || name.empty() || name == "." || name == "..") return folder;
    struct stat st;
    const bool link = lstat(EntryIn(folder, name, false).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    return EntryIn(folder, name, link);
}

bool Refuse(const char* what, const std::string& path) {
    DebugOutput(std::string("win16: writes are confined to the prefix: refused to ") + what + " " + path);
    return false;
}

}  // namespace

void SetWritesConfined(bool on) { confined = on; }

bool WritesConfined() { return confined; }

bool InsideConfinement(const std::string& host_path) { return InConfinementFolder(ReachedPath(host_path)); }

bool MayWriteHost(const std::string& host_path, const char* what) {
    return !confined || InsideConfinement(host_path) || Refuse(what, host_path);
}

bool MayWriteAt(int folder_fd, const std::string& name, bool name_is_link, const std::string& host_path,
                const char* what) {
    if (!confined) return true;
    std::string folder = PathOfOpen(folder_fd);
    if (folder.empty()) folder = Real(FolderOf(host_path));
    return InConfinementFolder(EntryIn(folder, name, name_is_link)) || Refuse(what, host_path);
}

bool MayStartHost(const std::string& host_path) {
    return !confined || InsideConfinement(host_path) || Refuse("start", host_path);
}

}  // namespace kernel
