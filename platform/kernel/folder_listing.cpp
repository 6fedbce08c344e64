#include "kernel/folder_listing.h"

#include <dirent.h>

#include <algorithm>
#include <map>

#include "kernel/charset.h"
#include "kernel/host_files.h"

namespace kernel {
namespace {

// Folders kept at most; past that the listings start afresh.
const size_t kMostFolders = 256;

struct Kept {
    FileStamp stamp;
    FolderListing listing;
};

std::map<std::string, Kept>& Listings() {
    static std::map<std::string, Kept> listings;
    return listings;
}

bool Read(const std::string& folder, FolderListing* out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") out->names.push_back(name);
    }
    closedir(dir);
    std::sort(out->names.begin(), out->names.end());
    for (size_t i = 0; i < out->names.size(); ++i) {
        out->exact.emplace(out->names[i], i);
        std::string ansi;
        if (Utf8StringToAnsi(out->names[i], &ansi)) out->by_upper.emplace(AnsiStringUpper(ansi), i);
    }
    out->dos = DosNamesOfSorted(out->names);
    for (size_t i = 0; i < out->dos.size(); ++i) out->by_dos.emplace(out->dos[i].dos, i);
    return true;
}

}  // namespace

const FolderListing* ListFolder(const std::string& folder) {
    FileStamp stamp = StampOf(folder);
    if (!stamp.is_dir) return nullptr;
    auto& listings = Listings();
    auto found = listings.find(folder);
    if (found != listings.end() && found->second.stamp == stamp) return &found->second.listing;
    if (found == listings.end() && listings.size() >= kMostFolders) listings.clear();
    Kept& kept = listings[folder];
    kept = Kept();
    if (!Read(folder, &kept.listing)) {
        listings.erase(folder);
        return nullptr;
    }
    // A folder changed of late keeps no stamp: the next use reads it again.
    kept.stamp = StampIsSettled(stamp) ? stamp : FileStamp();
    return &kept.listing;
}

void ForgetFolderListings() { Listings().clear(); }

namespace {
std::string FolderOf(const std::string& host_path) {
    size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host_path.substr(0, slash);
}
}  // namespace

// For now a change of ours drops the folder's listing, so the next use reads it afresh.
void NoteEntryAdded(const std::string& host_path) { Listings().erase(FolderOf(host_path)); }
void NoteEntryRemoved(const std::string& host_path) { Listings().erase(FolderOf(host_path)); }

}  // namespace kernel
