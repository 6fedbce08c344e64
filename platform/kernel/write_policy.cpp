#include "kernel/write_policy.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "kernel/debug_output.h"
#include "kernel/dos_path.h"
#include "kernel/host_files.h"
#include "kernel/landlock.h"
#include "kernel/settings.h"
#include "win16/kernel.h"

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

// The state folder's path as the settings give it (not made), and with its links followed, worked out
// again only when the settings change.
struct StatePaths {
    unsigned generation = ~0u;
    std::string written, real;
};

const StatePaths& StateFolderPaths() {
    static StatePaths paths;
    if (paths.generation != SettingsGeneration()) {
        const std::string& prefix = PrefixFolder();
        const std::string& drive_c = DriveCFolder();
        paths.written = (prefix.empty() ? drive_c.substr(0, drive_c.rfind('/')) : prefix) + "/uninstall";
        paths.real = Real(paths.written);
        paths.generation = SettingsGeneration();
    }
    return paths;
}

bool InStateFolder(const std::string& path) {
    const StatePaths& state = StateFolderPaths();
    return Within(path, state.written) || Within(path, state.real);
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
    if (!confined) return !InStateFolder(host_path) || Refuse(what, host_path);
    const std::string reached = ReachedPath(host_path);
    return (InConfinementFolder(reached) && !InStateFolder(reached)) || Refuse(what, host_path);
}

bool MayWriteAt(int folder_fd, const std::string& name, bool name_is_link, const std::string& host_path,
                const char* what) {
    if (!confined) return !InStateFolder(host_path) || Refuse(what, host_path);
    std::string folder = PathOfOpen(folder_fd);
    if (folder.empty()) folder = Real(FolderOf(host_path));
    const std::string reached = EntryIn(folder, name, name_is_link);
    return (InConfinementFolder(reached) && !InStateFolder(reached)) || Refuse(what, host_path);
}

bool MayStartHost(const std::string& host_path) {
    return !confined || InsideConfinement(host_path) || Refuse("start", host_path);
}

std::string StateFolder() {
    const std::string& written = StateFolderPaths().written;
    if (!MakeHostDirs(written)) return "";
    return Real(written);
}

namespace {

// The folders a confined thread writes beneath, but the state folder; made when missing.
std::vector<std::string> FoldersButState() {
    std::vector<std::string> wanted = {DriveFolder(kDriveC)};
    const std::string prefix = PrefixRoot();
    for (int d = 0; d < 26; ++d) {
        if (d == kDriveC || DriveFolder(d).empty()) continue;
        const std::string folder = Real(DriveFolder(d));
        if (folder != "/" && Within(folder, prefix)) wanted.push_back(folder);
    }
    // The shell writes its desktop entries, menu folders and merged menus here (menu_entries.cpp).
    wanted.push_back(XdgDataHome() + "/applications");
    wanted.push_back(XdgDataHome() + "/desktop-directories");
    wanted.push_back(XdgConfigHome() + "/menus/applications-merged");
    const char* tmp = getenv("TMPDIR");
    wanted.push_back(tmp && *tmp ? tmp : "/tmp");
    std::vector<std::string> folders;
    for (const std::string& folder : wanted) {
        if (folder.empty() || folder[0] != '/') continue;
        MakeHostDirs(folder);
        const std::string real = Real(folder);
        if (!real.empty()) folders.push_back(real);
    }
    return folders;
}

// A program that writes to /dev/null (a shell script's "> /dev/null") is no writer of files.
const std::vector<std::string> kWritableFiles = {"/dev/null"};

// Restricts the calling thread to the folders; says once in the debug output why it could not.
bool Restrict(const std::vector<std::string>& folders) {
    std::string why;
    static bool said = false;
    const int abi = LandlockAbi();
    if (abi > 0 && abi < 3 && !said) {
        DebugOutput("win16: Landlock ABI " + std::to_string(abi) + " confines writes without the right to " +
                    (abi < 2 ? "truncate or to move entries between folders" : "truncate"));
    }
    if (RestrictWritesBeneath(folders, kWritableFiles, &why)) {
        said = true;
        return true;
    }
    if (!said) DebugOutput("win16: writes are confined by the platform's own check only: " + why);
    said = true;
    return false;
}

}  // namespace

std::string ConfinementRootOf(const std::string& host_path) {
    // Each folder as the settings write it and as it resolves, worked out again when the settings or
    // the temporary folder change.
    static unsigned generation = ~0u;
    static std::string tmp_seen;
    static std::vector<std::string> roots;
    const char* tmp = getenv("TMPDIR");
    const std::string tmp_now = tmp && *tmp ? tmp : "/tmp";
    if (generation != SettingsGeneration() || tmp_seen != tmp_now) {
        roots.clear();
        std::vector<std::string> written = {DriveFolder(kDriveC),
                                            StateFolderPaths().written,
                                            tmp_now,
                                            XdgDataHome() + "/applications",
                                            XdgDataHome() + "/desktop-directories",
                                            XdgConfigHome() + "/menus/applications-merged"};
        for (int d = 0; d < 26; ++d)
            if (d != kDriveC && !DriveFolder(d).empty()) written.push_back(DriveFolder(d));
        const std::string prefix = PrefixRoot();
        for (size_t i = 0; i < written.size(); ++i) {
            const std::string real = Real(written[i]);
            const bool drive_outside = i >= 6 && (real == "/" || !Within(real, prefix));
            if (drive_outside) continue;
            for (const std::string& form : {written[i], real})
                if (IsNormalAbsolute(form) && form != "/") roots.push_back(form);
        }
        generation = SettingsGeneration();
        tmp_seen = tmp_now;
    }
    std::string nearest;
    for (const std::string& root : roots)
        if (root.size() > nearest.size() && Within(host_path, root)) nearest = root;
    return nearest;
}

std::vector<std::string> ConfinementFolders() {
    std::vector<std::string> folders = FoldersButState();
    const std::string state = StateFolder();
    if (!state.empty()) folders.push_back(state);
    return folders;
}

bool ShutStateFolder() {
    const std::string state = StateFolder();
    const std::vector<std::string> others = FoldersButState();
    for (const std::string& folder : others) {
        if (!state.empty() && Within(state, folder)) {
            DebugOutput("win16: the state folder " + state + " lies inside " + folder + ": it stays open to writers");
            return false;
        }
    }
    return Restrict(others);
}

}  // namespace kernel

BOOL ConfineWrites(LPCSTR section) {
    std::string value;
    const bool lifted = section && kernel::PlatformSettingValue(section, "confine", &value) && value == "0";
    // The folders are made before writes are confined: those above them are no place to write then.
    if (!lifted) kernel::Restrict(kernel::ConfinementFolders());
    kernel::SetWritesConfined(!lifted);
    return lifted ? FALSE : TRUE;
}
