// The entries of host folders with their DOS names, kept per folder, so that finding a name does not
// read the whole folder and work out every alias each time. The rule that keeps them true is in
// DESIGN.md ("Folder listings"): a kept listing follows the host's change notices (inotify) where the
// folder's file system gives them, and the folder's stamp where it does not; the platform's own
// changes are told here by HostFolder (NoteEntryAdded/NoteEntryRemoved) and change the listing in place.
#pragma once

#include <dirent.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "kernel/dos_names.h"

namespace kernel {

struct ListedName {
    DosNameParts parts;  // worked out once, when the name comes
    std::string dos;     // its DOS name; empty when it has none (a tenth name of the same alias)
    unsigned char type;  // the entry's kind as readdir gives it (DT_DIR, DT_REG, DT_LNK, ...; DT_UNKNOWN)
};

// One folder's names. Adding or removing a name changes only the DOS names it touches: the owner of
// its short name and the aliases numbered with it.
class FolderListing {
public:
    void Add(const std::string& host, unsigned char type);
    void Remove(const std::string& host);
    void SetType(const std::string& host, unsigned char type);

    const std::map<std::string, ListedName>& names() const { return names_; }  // in byte order
    const ListedName* Entry(const std::string& host) const;
    const std::string* HostOfDos(const std::string& dos) const;  // dos in capitals
    // The first host name in byte order that is upper_ansi in ANSI capitals.
    const std::string* HostOfUpper(const std::string& upper_ansi) const;

private:
    void Reown(const std::string& short_name);
    void Renumber(const std::string& group);
    static std::string GroupOf(const DosNameParts& parts) { return parts.stem + "|" + parts.ext; }

    std::map<std::string, ListedName> names_;
    std::map<std::string, std::set<std::string>> claims_;  // short name -> the host names that are it
    std::map<std::string, std::set<std::string>> groups_;  // stem|ext -> the host names that need an alias
    std::unordered_map<std::string, std::string> by_dos_;  // DOS name -> host name
    std::unordered_map<std::string, std::set<std::string>> by_upper_;
};

// The listing of a host folder; null when it is no folder or cannot be read. Valid until the next call.
// was_kept tells whether the kept listing served (false: the folder was read now).
const FolderListing* ListFolder(const std::string& folder, bool* was_kept = nullptr);
// A look-up of several folders applies the queued notices once (TakeFolderNotices), then lists them
// as noticed so far, from its first folder (parent null) down through entries of kind DT_DIR, each
// with the folder above it (parent). A listing is anchored when its path is known to lead to it for
// as long as no notice says otherwise: the first folder, when every folder above it is watched for
// being moved or removed and mounts are followed; a folder below, when the folder above is anchored
// and holds it as a directory. An anchored listing is taken as kept without asking the host; any
// other is checked by ListFolderAsNoticed, and anchored from then on where the chain allows.
void TakeFolderNotices();
const FolderListing* ListFolderAsNoticed(const std::string& folder, bool* was_kept = nullptr);
const FolderListing* ListFolderInChain(const std::string& folder, const std::string* parent, bool* anchored);
// What a look-up learnt of an entry's kind (from lstat, so never a link's target).
void RememberEntryType(const std::string& folder, const std::string& host_name, unsigned char type);
void ForgetFolderListings();
// On by default. Off, every folder is kept by its stamp, as on a file system that gives no notices
// (for tests of that way).
void FollowChangeNotices(bool follow);

// The platform's own changes to a folder, told by the host folder (host_folder.h) that every write goes
// through, once the host has made the change (host_path is the entry's full host path); nothing else
// calls these. The kept listing of
// its folder takes the change in place, so that our own writes do not make the next look-up read the
// whole folder again; listings kept of folders below a removed or replaced entry are dropped. The
// kind of an added entry (a dirent type) is given where the call that made it knows it for sure.
void NoteEntryAdded(const std::string& host_path, unsigned char type = DT_UNKNOWN);
void NoteEntryRemoved(const std::string& host_path);

}  // namespace kernel
