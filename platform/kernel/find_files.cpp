// Directory listings with DOS wildcards. Names are matched the way DOS matches them: both the pattern
// and the name are laid out as an 8-character name and a 3-character extension, '*' fills the rest of
// its field with '?', and '?' matches any character, a missing one included. So "*.*" matches every
// name, with or without a dot, and "A?.TXT" matches A.TXT and AB.TXT.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/find_files.h"
#include "kernel/folder_listing.h"
#include "win16/kernel.h"

namespace {

struct Found {
    std::string name;
    BYTE attrib;
    DWORD size;
};

struct Search {
    std::vector<Found> entries;
    size_t next = 0;
};

typedef char FcbName[11];

void ToFcb(const std::string& text, FcbName out) {
    memset(out, ' ', sizeof(FcbName));
    if (text == "." || text == "..") {
        memcpy(out, text.data(), text.size());
        return;
    }
    size_t i = 0;
    for (int field = 0, start = 0, width = 8; field < 2; ++field, start = 8, width = 3) {
        for (int pos = 0; i < text.size() && text[i] != '.'; ++i) {
            if (text[i] == '*') {
                while (pos < width) out[start + pos++] = '?';
            } else if (kernel::IsAnsiLeadByte(uint8_t(text[i])) && i + 1 < text.size()) {
                // A double-byte character keeps its bytes, and fits whole or not at all.
                if (pos + 2 <= width) {
                    out[start + pos++] = text[i];
                    out[start + pos++] = text[i + 1];
                }
                ++i;
            } else if (pos < width) {
                out[start + pos++] = char(kernel::AnsiCharUpper(uint8_t(text[i])));
            }
        }
        if (i < text.size()) ++i;  // the dot
    }
}

bool FcbMatches(const FcbName pattern, const FcbName name) {
    for (size_t i = 0; i < sizeof(FcbName); ++i) {
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    }
    return true;
}

// The entries of a folder by their DOS names (see kernel/dos_names.h); "." and ".." below a root. An
// entry is asked of the host only when it matches, is of a kind asked for (as far as the listing
// knows its kind) and the caller wants what only the host can tell: its size and read-only bit.
void Collect(const std::string& folder, bool at_root, const std::string& pattern, UINT attrib,
             kernel::FindChoice choice, std::vector<Found>* out) {
    const bool directories_only = choice.directories_only;
    FcbName fcb_pattern;
    ToFcb(pattern, fcb_pattern);
    struct Entry {
        kernel::DosNameEntry name;
        unsigned char type;
    };
    std::vector<Entry> entries;
    const kernel::FolderListing* listing = kernel::ListFolder(folder);
    if (!listing) return;
    if (!at_root && (attrib & FA_DIREC)) {
        entries.push_back({{".", ".", false}, DT_DIR});
        entries.push_back({{"..", "..", false}, DT_DIR});
    }
    for (const auto& [host, name] : listing->names()) {
        if (name.dos.empty() || (host[0] == '.' && !(attrib & FA_HIDDEN))) continue;
        const bool dir = name.type == DT_DIR, other = name.type == DT_UNKNOWN || name.type == DT_LNK;
        if ((dir && !(attrib & FA_DIREC)) || (directories_only && !dir && !other)) continue;
        entries.push_back({{host, name.dos, host[0] == '.'}, name.type});
    }
    // Each entry is looked at relative to the folder, so the host does not walk the whole path again.
    int dir = -1;
    for (const auto& [entry, type] : entries) {
        FcbName fcb_name;
        ToFcb(entry.dos, fcb_name);
        if (!FcbMatches(fcb_pattern, fcb_name)) continue;
        Found found{entry.dos, BYTE(entry.hidden ? FA_HIDDEN : FA_NORMAL), 0};
        if (choice.names_and_kinds && (type == DT_REG || type == DT_DIR)) {
            if (type == DT_DIR) found.attrib |= FA_DIREC;
            out->push_back(found);
            continue;
        }
        if (dir < 0) dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (dir < 0 || fstatat(dir, entry.host.c_str(), &st, 0) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!(attrib & FA_DIREC)) continue;
            found.attrib |= FA_DIREC;
        } else if (S_ISREG(st.st_mode) && !directories_only) {
            found.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : DWORD(st.st_size);
        } else {
            continue;
        }
        if ((st.st_mode & S_IWUSR) == 0) found.attrib |= FA_RDONLY;
        out->push_back(found);
    }
    if (dir >= 0) close(dir);
    std::sort(out->begin(), out->end(), [](const Found& a, const Found& b) { return a.name < b.name; });
}

void Fill(const Found& found, DOSFINDDATA* data) {
    size_t n = std::min(found.name.size(), sizeof data->name - 1);
    memcpy(data->name, found.name.data(), n);
    data->name[n] = '\0';
    data->attrib = found.attrib;
    data->size = found.size;
}

}  // namespace

namespace kernel {

int FindDosEntries(LPCSTR pattern, UINT attrib, FindChoice choice, DOSFINDDATA* data) {
    if (!data) return DOSERR_PATH_NOT_FOUND;
    data->handle = nullptr;
    kernel::DosPath path;
    if (!pattern || kernel::ParseDosPath(pattern, &path, true) != 0) return DOSERR_PATH_NOT_FOUND;
    if (path.parts.empty()) return DOSERR_NO_MORE_FILES;
    std::string name = path.parts.back();
    path.parts.pop_back();
    kernel::HostEntry folder;
    if (kernel::ResolveDosPath(path, &folder) != 0 || !folder.is_dir) return DOSERR_PATH_NOT_FOUND;
    Search* search = new Search;
    Collect(folder.path, path.parts.empty(), name, attrib, choice, &search->entries);
    if (search->entries.empty()) {
        delete search;
        return DOSERR_NO_MORE_FILES;
    }
    data->handle = search;
    return FindDosNext(data);
}

}  // namespace kernel

int FindDosFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* data) {
    return kernel::FindDosEntries(pattern, attrib, kernel::FindChoice(), data);
}

int FindDosNext(DOSFINDDATA* data) {
    if (!data || !data->handle) return DOSERR_NO_MORE_FILES;
    Search* search = static_cast<Search*>(data->handle);
    if (search->next >= search->entries.size()) return DOSERR_NO_MORE_FILES;
    Fill(search->entries[search->next++], data);
    return 0;
}

void FindDosClose(DOSFINDDATA* data) {
    if (!data) return;
    delete static_cast<Search*>(data->handle);
    data->handle = nullptr;
}
