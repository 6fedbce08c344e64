#include "kernel/folder_listing.h"

#include <dirent.h>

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
        if (name == "." || name == "..") continue;
        size_t index = out->names.size();
        out->names.push_back(name);
        out->exact.emplace(name, index);
        std::string ansi;
        if (Utf8StringToAnsi(name, &ansi)) out->by_upper.emplace(AnsiStringUpper(ansi), index);
    }
    closedir(dir);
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

}  // namespace kernel
