// The entries of host folders with their DOS names, kept per folder and read again when the folder's
// stamp has moved on, so that finding a name does not read the whole folder and work out every alias
// each time. A folder changed of late is read again at each use until it has been still long enough
// for its stamp to tell the next change (StampIsSettled).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/dos_names.h"

namespace kernel {

struct FolderListing {
    std::vector<std::string> names;                    // host names (UTF-8) in byte order, without . and ..
    std::vector<DosNameEntry> dos;                     // DosNamesOf's answer
    std::unordered_map<std::string, size_t> by_dos;    // DOS name -> index into dos
    std::unordered_map<std::string, size_t> exact;     // host name -> index into names
    std::unordered_map<std::string, size_t> by_upper;  // ANSI host name in capitals -> first index into names
};

// The listing of a host folder; null when it is no folder or cannot be read. Valid until the next call.
const FolderListing* ListFolder(const std::string& folder);
void ForgetFolderListings();

// The platform's own changes to a folder, told by every kernel call that creates, renames or removes a
// host entry (host_path is the entry's full host path). The kept listing of its folder is brought up to
// date, so that our own writes do not make the next look-up read the whole folder again; a change made
// by another process is still found by the folder's stamp.
void NoteEntryAdded(const std::string& host_path);
void NoteEntryRemoved(const std::string& host_path);

}  // namespace kernel
