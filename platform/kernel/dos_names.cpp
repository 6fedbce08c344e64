#include "kernel/dos_names.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "kernel/charset.h"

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

std::vector<std::string> HostNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The DOS names of a folder's host names (sorted); an entry that gets none keeps an empty one.
std::vector<DosNameEntry> Assign(const std::vector<std::string>& names) {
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
    for (size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], dos[i], names[i][0] == '.'});
    return entries;
}

}  // namespace

std::vector<DosNameEntry> DosNamesOf(const std::string& folder) {
    std::vector<DosNameEntry> entries = Assign(HostNames(folder));
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const DosNameEntry& e) { return e.dos.empty(); }),
                  entries.end());
    return entries;
}

std::string DosNameOf(const std::string& folder, const std::string& host_name) {
    for (const DosNameEntry& entry : DosNamesOf(folder)) {
        if (entry.host == host_name) return entry.dos;
    }
    return "";
}

bool FindHostName(const std::string& folder, const std::string& ansi_name, std::string* host_name) {
    const std::vector<DosNameEntry> entries = Assign(HostNames(folder));
    for (const DosNameEntry& entry : entries) {
        if (!entry.dos.empty() && AnsiEqualNoCase(entry.dos, ansi_name)) {
            *host_name = entry.host;
            return true;
        }
    }
    // A long name given whole: exactly as it is, else without regard to case.
    const std::string utf8 = AnsiStringToUtf8(ansi_name);
    std::string loose;
    for (const DosNameEntry& entry : entries) {
        if (entry.host == utf8) {
            *host_name = entry.host;
            return true;
        }
        std::string ansi;
        if (loose.empty() && Utf8StringToAnsi(entry.host, &ansi) && AnsiEqualNoCase(ansi, ansi_name)) loose = entry.host;
    }
    if (loose.empty()) return false;
    *host_name = loose;
    return true;
}

}  // namespace kernel
