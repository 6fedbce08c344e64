// The DOS names of host files. A host name that is a valid 8.3 name (in Windows-1252, surviving the
// trip through code page 437 that the reopen record makes) is its own DOS name, in capitals. Every
// other name (long, with blanks, not in Windows-1252, starting with a dot, or the second of two names
// that differ only in case) gets an alias of the form PPPHHH~N.EEE: up to three letters and digits
// of the name, three hex digits of a hash of the whole host name, a number 1..9 that tells apart the
// names of a folder that would share the rest, and up to three letters and digits of the last
// extension. The alias depends on the name itself, so it stays the same when other files come and
// go (but for names that share letters, hash and extension, which are numbered in byte order).
#pragma once

#include <string>
#include <vector>

namespace kernel {

struct DosNameEntry {
    std::string host;  // the host name (UTF-8)
    std::string dos;   // its DOS name, upper case ANSI
    bool hidden;       // host names starting with a dot
};

// The entries of a host folder ("." and ".." left out) with their DOS names, sorted by host name. An
// entry whose alias would need a number above 9 has no DOS name and is left out.
std::vector<DosNameEntry> DosNamesOf(const std::string& folder);
// The DOS name of one entry of a folder; empty when the folder holds no such entry.
std::string DosNameOf(const std::string& folder, const std::string& host_name);
// The entry of a folder that an ANSI name means: the one whose DOS name it is (without regard to
// case), else the one whose host name it is in ANSI (exactly, then without regard to case). False
// when none is.
bool FindHostName(const std::string& folder, const std::string& ansi_name, std::string* host_name);

// What a host name's DOS name is made of, worked out once when the name is first seen: its own DOS
// name when it can have one ("short", in capitals), else the parts of its alias but the number
// ("PPPHHH" and "EEE"). The number depends on the folder's other names (FolderListing gives it).
struct DosNameParts {
    std::string short_name;  // empty for a long name
    std::string stem, ext;   // the alias's parts, for a long name or a short one that a twin took
};
DosNameParts DosNamePartsOf(const std::string& host);
// The alias with its number 1..9.
std::string AliasOf(const DosNameParts& parts, int number);
// The stem and extension of a name of alias form (PPPHHH~N.EEE); false for any other name.
bool SplitAlias(const std::string& dos, std::string* stem, std::string* ext);

class FolderListing;
bool FindListedName(const FolderListing& listing, const std::string& ansi_name, std::string* host_name);

}  // namespace kernel
