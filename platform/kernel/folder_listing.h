// The entries of host folders, kept per folder and read again when the folder's stamp (inode, change
// and modification times) has moved on, so that finding a name without regard to case does not read the
// whole folder every time. A folder changed too recently for its stamp to tell a later change apart is
// read again at each use until it has been still long enough.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace kernel {

struct FolderListing {
    std::vector<std::string> names;  // host names (UTF-8), as the folder lists them, without . and ..
    std::unordered_map<std::string, size_t> exact;     // host name -> index
    std::unordered_map<std::string, size_t> by_upper;  // ANSI name in upper case -> first index
};

// The listing of a host folder; null when it cannot be read.
const FolderListing* ListFolder(const std::string& folder);
void ForgetFolderListings();

}  // namespace kernel
