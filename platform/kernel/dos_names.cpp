#include "kernel/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "kernel/charset.h"
#include "kernel/folder_listing.h"

namespace kernel {
namespace {

bool IsDosNameChar(unsigned char c) {
    if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A name DOS can hold: 1 to 8 characters, then optionally a dot and 1 to 3 more.
bool IsValid83(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (unsigned char c : base + ext) {
        if (!IsDosNameChar(c)) return false;
    }
    return true;
}

// The name in capitals when the host name can be its own DOS name.
bool ShortForm(const std::string& host, std::string* dos) {
    std::string ansi;
    if (host.empty() || host[0] == '.' || !Utf8StringToAnsi(host, &ansi) || !IsValid83(ansi)) return false;
    for (unsigned char c : ansi) {
        if (OemCharToAnsi(AnsiCharToOem(c)) != c) return false;
    }
    *dos = AnsiStringUpper(ansi);
    return true;
}

std::string AliasLetters(const std::string& text, size_t most) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() == most) break;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += char(c);
        if (c >= 'a' && c <= 'z') out += char(c - 'a' + 'A');
    }
    return out;
}

// What an alias is made of but its number: "PPPHHH" and "EEE".
void AliasParts(const std::string& host, std::string* stem, std::string* ext) {
    const size_t start = host.find_first_not_of('.');
    const std::string name = start == std::string::npos ? "" : host.substr(start);
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    *ext = dot == std::string::npos ? "" : AliasLetters(name.substr(dot + 1), 3);
    uint32_t hash = 2166136261u;  // FNV-1a over the host name's bytes
    for (unsigned char c : host) hash = (hash ^ c) * 16777619u;
    const unsigned folded = (hash ^ (hash >> 12) ^ (hash >> 24)) & 0xFFF;
    const char hex[] = "0123456789ABCDEF";
    *stem = AliasLetters(base, 3) + hex[folded >> 8] + hex[(folded >> 4) & 15] + hex[folded & 15];
}

}  // namespace

std::vector<DosNameEntry> DosNamesOfSorted(const std::vector<std::string>& names) {
    std::vector<std::string> dos(names.size());
    // Short names first; of two that differ only in case, the one in capitals (else the first) keeps it.
    std::map<std::string, size_t> owner;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string upper;
        if (!ShortForm(names[i], &upper)) continue;
        auto found = owner.find(upper);
        if (found == owner.end()) {
            owner[upper] = i;
        } else if (names[i] == AnsiStringToUtf8(upper) && names[found->second] != names[i]) {
            found->second = i;
        }
    }
    std::set<std::string> taken;
    for (const auto& [upper, i] : owner) {
        dos[i] = upper;
        taken.insert(upper);
    }
    // Then the aliases, numbered in byte order past the names already taken.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!dos[i].empty()) continue;
        std::string stem, ext;
        AliasParts(names[i], &stem, &ext);
        for (char n = '1'; n <= '9'; ++n) {
            std::string alias = stem + "~" + n + (ext.empty() ? "" : "." + ext);
            if (taken.insert(alias).second) {
                dos[i] = alias;
                break;
            }
        }
    }
    std::vector<DosNameEntry> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!dos[i].empty()) entries.push_back({names[i], dos[i], names[i][0] == '.'});
    }
    return entries;
}

std::vector<DosNameEntry> DosNamesOf(const std::string& folder) {
    const FolderListing* listing = ListFolder(folder);
    return listing ? listing->dos : std::vector<DosNameEntry>();
}

std::string DosNameOf(const std::string& folder, const std::string& host_name) {
    const FolderListing* listing = ListFolder(folder);
    if (!listing) return "";
    for (const DosNameEntry& entry : listing->dos) {
        if (entry.host == host_name) return entry.dos;
    }
    return "";
}

bool FindListedName(const FolderListing& listing, const std::string& ansi_name, std::string* host_name) {
    auto dos = listing.by_dos.find(AnsiStringUpper(ansi_name));
    if (dos != listing.by_dos.end()) {
        *host_name = listing.dos[dos->second].host;
        return true;
    }
    // A long name given whole: exactly as it is, else without regard to case.
    auto exact = listing.exact.find(AnsiStringToUtf8(ansi_name));
    if (exact != listing.exact.end()) {
        *host_name = exact->first;
        return true;
    }
    auto loose = listing.by_upper.find(AnsiStringUpper(ansi_name));
    if (loose == listing.by_upper.end()) return false;
    *host_name = listing.names[loose->second];
    return true;
}

bool FindHostName(const std::string& folder, const std::string& ansi_name, std::string* host_name) {
    const FolderListing* listing = ListFolder(folder);
    return listing && FindListedName(*listing, ansi_name, host_name);
}

}  // namespace kernel
