#include "kernel/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "kernel/charset.h"
#include "kernel/folder_listing.h"
#include "kernel/host_files.h"
#include "kernel/safe_replace.h"
#include "kernel/ini_text.h"
#include "kernel/settings.h"

namespace kernel {
namespace {

const int kDriveC = 2;
const int kDriveZ = 25;

struct DriveState {
    std::string folder[26];
    std::vector<std::string> cwd[26];
    int current = kDriveC;
};

std::unique_ptr<DriveState>& Cached() {
    static std::unique_ptr<DriveState> state;
    return state;
}

std::string RealFolder(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// The host name of a folder's entry, creating it as a directory when it is missing.
std::string EnsureSubfolder(const std::string& folder, const std::string& name) {
    std::string found;
    if (!FindHostName(folder, name, &found)) found = name;
    std::string path = folder + "/" + found;
    MakeHostDirs(path);
    return path;
}

// Drive C: holds the Windows and system directories and WIN.INI from the first use on. Where they cannot
// be made (drive C: a file, a folder without write rights) programs would start without them and without
// a word, so the folder is named on stderr, once.
void PrepareDriveC(const std::string& folder) {
    std::string windows, ini;
    bool ok = MakeHostDirs(folder);
    if (ok) {
        windows = EnsureSubfolder(folder, "WINDOWS");
        ok = HostIsDir(windows) && HostIsDir(EnsureSubfolder(windows, "SYSTEM"));
    }
    if (ok && !FindHostName(windows, "WIN.INI", &ini)) ok = ReplaceHostFile(windows + "/WIN.INI", "");
    static std::set<std::string> warned;
    if (!ok && warned.insert(folder).second) {
        fprintf(stderr,
                "win16: cannot make C:\\WINDOWS, C:\\WINDOWS\\SYSTEM and WIN.INI in %s "
                "(a file in the way, or no right to write there); profiles will not be kept\n",
                folder.c_str());
    }
}

void LoadDriveMap(DriveState* state) {
    state->folder[kDriveC] = DriveCFolder();
    state->folder[kDriveZ] = "/";
    for (int d = 0; d < 26; ++d) {
        std::string value;
        if (!PlatformSettingValue("drives", std::string(1, char('A' + d)), &value)) continue;
        if (!value.empty() && value[0] != '/') value = SettingsFolder() + "/" + value;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        state->folder[d] = value;
    }
    if (!state->folder[kDriveC].empty()) PrepareDriveC(state->folder[kDriveC]);
    // The folders stay as they are named: a drive mapped to a link follows the link at each use, so
    // the user changes disks by pointing the link (or mounting) elsewhere.
}

DriveState& State() {
    std::unique_ptr<DriveState>& cached = Cached();
    if (cached) return *cached;
    cached = std::make_unique<DriveState>();
    LoadDriveMap(cached.get());
    // The host's working directory, seen through the map, is the current one.
    char cwd[PATH_MAX];
    DosPath start;
    if (getcwd(cwd, sizeof cwd) && HostToDosPath(cwd, &start)) {
        cached->current = start.drive;
        cached->cwd[start.drive] = start.parts;
    } else {
        if (cached->folder[kDriveC].empty()) cached->current = kDriveZ;
        fprintf(stderr, "win16: the working directory %s has no DOS path; starting in %c:\\\n",
                getcwd(cwd, sizeof cwd) ? cwd : "(unknown)", char('A' + cached->current));
    }
    return *cached;
}

// The bytes of the character at text[i]: 2 for a double-byte character, whose trail byte may look like
// a backslash or another mark but is none.
size_t CharLength(const std::string& text, size_t i) {
    return i + 1 < text.size() && IsAnsiLeadByte(uint8_t(text[i])) ? 2 : 1;
}

bool EndsInPair(const std::string& text) {
    size_t i = 0, last = 0;
    while (i < text.size()) {
        last = CharLength(text, i);
        i += last;
    }
    return last == 2;
}

bool IsBadNameChar(unsigned char c, bool allow_wildcards) {
    if (c < 0x20) return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '|':
    case ':': return true;
    case '*':
    case '?': return !allow_wildcards;
    default: return false;
    }
}

// A name of the path as DOS sees it: trailing dots and blanks mean nothing ("NAME." is "NAME").
bool CleanPart(std::string* part, bool allow_wildcards) {
    if (*part == "." || *part == "..") return true;
    while (!part->empty() && (part->back() == '.' || part->back() == ' ') && !EndsInPair(*part)) part->pop_back();
    if (part->empty()) return false;
    for (size_t i = 0; i < part->size();) {
        const size_t length = CharLength(*part, i);
        if (length == 1 && IsBadNameChar(uint8_t((*part)[i]), allow_wildcards)) return false;
        i += length;
    }
    return true;
}

}  // namespace

int ParseDosPath(const std::string& path, DosPath* out, bool allow_wildcards) {
    if (path.empty()) return 3;
    DriveState& state = State();
    size_t at = 0;
    int drive = state.current;
    if (path.size() >= 2 && path[1] == ':') {
        char letter = char(AnsiCharUpper(uint8_t(path[0])));
        if (letter < 'A' || letter > 'Z') return 3;
        drive = letter - 'A';
        at = 2;
    }
    if (state.folder[drive].empty()) return 3;
    std::vector<std::string> parts;
    bool absolute = at < path.size() && (path[at] == '\\' || path[at] == '/');
    if (!absolute) parts = state.cwd[drive];
    std::vector<std::string> given;
    std::string current;
    for (size_t i = at; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (!current.empty()) given.push_back(current);
            current.clear();
        } else if (CharLength(path, i) == 2) {
            current.append(path, i, 2);
            ++i;
        } else {
            current += path[i];
        }
    }
    for (size_t i = 0; i < given.size(); ++i) {
        std::string part = given[i];
        if (!CleanPart(&part, allow_wildcards && i + 1 == given.size())) return 3;
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    out->drive = drive;
    out->parts = parts;
    return 0;
}

std::string DosPathString(const DosPath& path) {
    std::string s(1, char('A' + path.drive));
    s += ":\\";
    for (size_t i = 0; i < path.parts.size(); ++i) {
        if (i > 0) s += '\\';
        s += AnsiStringUpper(path.parts[i]);
    }
    return s;
}

namespace {

std::string Below(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// What the host has under a name that the folder's listing holds: the listing's kind where it knows
// it, else what lstat says (remembered, as the kind of a name changes only with a notice), through a
// link what it leads to.
void DescribeEntry(const std::string& folder, const std::string& name, unsigned char type, HostEntry* out) {
    out->path = Below(folder, name);
    out->exists = true;
    out->is_dir = type == DT_DIR;
    out->is_file = type == DT_REG;
    if (type == DT_DIR || type == DT_REG) return;
    struct stat st;
    if (type != DT_LNK && lstat(out->path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        RememberEntryType(folder, name, S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN);
    } else if (stat(out->path.c_str(), &st) != 0) {
        out->exists = false;
        return;
    }
    out->is_dir = S_ISDIR(st.st_mode);
    out->is_file = S_ISREG(st.st_mode);
}

}  // namespace

// Each folder of the path comes from its kept listing: anchored ones without asking the host, others
// after a look at the folder's stamp (ListFolderInChain).
int ResolveDosPathAsNoticed(const DosPath& path, HostEntry* out) {
    std::string folder = DriveFolder(path.drive);
    if (folder.empty()) return 3;
    std::string above;
    bool anchored = false;
    const FolderListing* listing = ListFolderInChain(folder, nullptr, &anchored);
    for (size_t i = 0; i < path.parts.size(); ++i) {
        if (!listing) return 3;  // not a folder, or one that cannot be read
        const bool last = i + 1 == path.parts.size();
        std::string name;
        if (!FindListedName(*listing, path.parts[i], &name)) {
            if (!last) return 3;
            out->path = Below(folder, AnsiStringToUtf8(path.parts[i]));
            out->exists = false;
            out->is_dir = false;
            return 0;
        }
        if (last) {
            DescribeEntry(folder, name, listing->Entry(name)->type, out);
            return 0;
        }
        above = folder;
        folder = Below(folder, name);
        listing = ListFolderInChain(folder, &above, &anchored);
    }
    if (!listing) return 3;
    out->path = folder;
    out->exists = true;
    out->is_dir = true;
    return 0;
}

int ResolveDosPath(const DosPath& path, HostEntry* out) {
    TakeFolderNotices();
    return ResolveDosPathAsNoticed(path, out);
}

bool HostToDosPath(const std::string& host, DosPath* out) {
    std::string real = RealFolder(host);
    const DriveState& state = State();
    int best = -1;
    size_t best_length = 0;
    std::string reals[26];
    for (int d = 0; d < 26; ++d) {
        if (state.folder[d].empty()) continue;
        const std::string& folder = reals[d] = RealFolder(state.folder[d]);
        bool under = folder == "/" || real == folder ||
                     (real.compare(0, folder.size(), folder) == 0 && real.size() > folder.size() &&
                      real[folder.size()] == '/');
        size_t length = folder == "/" ? 0 : folder.size();
        if (under && (best < 0 || length > best_length)) {
            best = d;
            best_length = length;
        }
    }
    if (best < 0) return false;
    DosPath path;
    path.drive = best;
    std::string rest = real.substr(best_length);
    std::string folder = reals[best];
    size_t start = 0;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        if (slash > start) {
            std::string name = rest.substr(start, slash - start);
            std::string ansi;
            bool usable = Utf8StringToAnsi(name, &ansi);
            for (size_t i = 0; usable && i < ansi.size(); i += CharLength(ansi, i)) {
                const auto c = uint8_t(ansi[i]);
                usable = CharLength(ansi, i) == 2 || (c != '\\' && !IsBadNameChar(c, false));
            }
            // A name no DOS path can hold (not in ANSI, or with : * ? " < > |) goes by its alias, as the
            // directory listings show it.
            if (!usable) ansi = DosNameOf(folder, name);
            if (ansi.empty()) return false;
            path.parts.push_back(AnsiStringUpper(ansi));
            folder = (folder == "/" ? "" : folder) + "/" + name;
        }
        start = slash + 1;
    }
    *out = path;
    return true;
}

std::string DriveFolder(int drive) {
    if (drive < 0 || drive >= 26) return "";
    return State().folder[drive];
}

int CurrentDrive() { return State().current; }

void SetCurrentDriveIndex(int drive) {
    if (!DriveFolder(drive).empty()) State().current = drive;
}

std::vector<std::string> CurrentDirParts(int drive) {
    if (drive < 0 || drive >= 26) return {};
    return State().cwd[drive];
}

void SetCurrentDirParts(int drive, const std::vector<std::string>& parts) {
    if (drive >= 0 && drive < 26) State().cwd[drive] = parts;
}

DosPath WindowsDir() {
    State();  // drive C: and its folders exist from here on
    DosPath path;
    path.drive = kDriveC;
    path.parts = {"WINDOWS"};
    return path;
}

DosPath SystemDir() {
    DosPath path = WindowsDir();
    path.parts.push_back("SYSTEM");
    return path;
}

void ResetDrives() {
    Cached().reset();
    ForgetFolderListings();
}

}  // namespace kernel
