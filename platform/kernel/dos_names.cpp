#include "kernel/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernel/charset.h"
#include "kernel/folder_listing.h"

namespace kernel {
namespace {

bool IsDosNameChar(unsigned char c) {
    if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // The test for zero is needed because strchr also finds the string's closing null.
    return c != 0 && strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A name DOS can hold: 1 to 8 characters, then optionally a dot and 1 to 3 more.
bool IsValid83(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    // The limits count bytes; a double-byte character is two, and its pair must lie whole in the
    // part (its trail byte is never a mark of its own).
    for (const std::string& part : {base, ext}) {
        for (size_t i = 0; i < part.size(); ++i) {
            const auto c = uint8_t(part[i]);
            if (IsAnsiLeadByte(c)) {
                if (++i == part.size()) return false;
                continue;
            }
            if (!IsDosNameChar(c)) return false;
        }
    }
    return true;
}

// The name in capitals when the host name can be its own DOS name.
bool ShortForm(const std::string& host, std::string* dos) {
    std::string ansi;
    if (host.empty() || host[0] == '.' || !Utf8StringToAnsi(host, &ansi) || !IsValid83(ansi)) return false;
    for (unsigned char c : ansi) {
        // A character that code page 437 would change rules out the short form, as the name could
        // not be found again after the trip.
        if (OemCharToAnsi(AnsiCharToOem(c)) != c) return false;
    }
    *dos = AnsiStringUpper(ansi);
    return true;
}

std::string AliasLetters(const std::string& text, size_t most) {
    // The host name is UTF-8, whose bytes of other characters are never ASCII: an alias holds no part
    // of a character that is not a letter or digit.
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
    // Leading dots are skipped so that ".profile" gives the letters PRO and no extension; a name
    // of dots alone gives no letters.
    const size_t start = host.find_first_not_of('.');
    const std::string name = start == std::string::npos ? "" : host.substr(start);
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    *ext = dot == std::string::npos ? "" : AliasLetters(name.substr(dot + 1), 3);
    uint32_t hash = 2166136261u;  // FNV-1a over the host name's bytes
    for (unsigned char c : host) hash = (hash ^ c) * 16777619u;
    // Folds all 32 bits into 12: 0x12345678 gives 0x678 ^ 0x345 ^ 0x012 = 0x52F, written "52F".
    const unsigned folded = (hash ^ (hash >> 12) ^ (hash >> 24)) & 0xFFF;
    const char hex[] = "0123456789ABCDEF";
    *stem = AliasLetters(base, 3) + hex[folded >> 8] + hex[(folded >> 4) & 15] + hex[folded & 15];
}

}  // namespace

DosNameParts DosNamePartsOf(const std::string& host) {
    DosNameParts parts;
    // The result can be ignored, since short_name is written only on success and otherwise stays
    // empty.
    ShortForm(host, &parts.short_name);
    AliasParts(host, &parts.stem, &parts.ext);
    return parts;
}

// The number must be one digit, as it is added to '0': stem "LON52F", extension "TXT" and 2 give
// "LON52F~2.TXT".
std::string AliasOf(const DosNameParts& parts, int number) {
    return parts.stem + "~" + char('0' + number) + (parts.ext.empty() ? "" : "." + parts.ext);
}

bool SplitAlias(const std::string& dos, std::string* stem, std::string* ext) {
    const size_t tilde = dos.find('~');
    if (tilde == std::string::npos || tilde + 1 >= dos.size() || dos[tilde + 1] < '1' || dos[tilde + 1] > '9')
        return false;
    const std::string rest = dos.substr(tilde + 2);
    // Only a dot or the end may follow the digit, so "ABC~12" is refused.
    if (!rest.empty() && rest[0] != '.') return false;
    *stem = dos.substr(0, tilde);
    *ext = rest.empty() ? "" : rest.substr(1);
    return true;
}

std::vector<DosNameEntry> DosNamesOf(const std::string& folder) {
    std::vector<DosNameEntry> entries;
    const FolderListing* listing = ListFolder(folder);
    if (!listing) return entries;
    for (const auto& [host, name] : listing->names()) {
        if (!name.dos.empty()) entries.push_back({host, name.dos, host[0] == '.'});
    }
    return entries;
}

std::string DosNameOf(const std::string& folder, const std::string& host_name) {
    const FolderListing* listing = ListFolder(folder);
    const ListedName* name = listing ? listing->Entry(host_name) : nullptr;
    return name ? name->dos : "";
}

bool FindListedName(const FolderListing& listing, const std::string& ansi_name, std::string* host_name) {
    const std::string upper = AnsiStringUpper(ansi_name);
    // DOS names come first, so a long name never hides a file's DOS name.
    if (const std::string* host = listing.HostOfDos(upper)) {
        *host_name = *host;
        return true;
    }
    // A long name given whole: exactly as it is, else without regard to case.
    const std::string exact = AnsiStringToUtf8(ansi_name);
    // Tried before the caseless search, so names differing only in case each reach their own file.
    if (listing.Entry(exact)) {
        *host_name = exact;
        return true;
    }
    const std::string* loose = listing.HostOfUpper(upper);
    if (!loose) return false;
    *host_name = *loose;
    return true;
}

bool FindHostName(const std::string& folder, const std::string& ansi_name, std::string* host_name) {
    const FolderListing* listing = ListFolder(folder);
    // On failure host_name keeps what it held.
    return listing && FindListedName(*listing, ansi_name, host_name);
}

}  // namespace kernel
