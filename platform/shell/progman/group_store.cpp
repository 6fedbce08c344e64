// PROGMAN.INI and the group files in the Windows directory.
#include "shell/progman/group_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/host_files.h"
#include "kernel/safe_replace.h"
#include "kernel/ini_text.h"

namespace progman {

namespace {

// Stores program groups as INI text: one file per group, plus numbered keys in PROGMAN.INI that
// say which of those files count as groups. Nothing is cached, so each lookup lists the groups
// from disk again and then parses the group files it needs. Saving writes the group file first and
// adds a PROGMAN.INI key only if the file is not listed yet; removing takes the key out before
// deleting the file. File names are compared in upper case or without regard to case throughout.
const char kProgmanIni[] = "PROGMAN.INI";
const char kGroups[] = "Groups";
const char kGroupSection[] = "Group";

// Host path of a file directly in the Windows directory; empty when it cannot be mapped.
std::string WindowsFileHost(const std::string& name) {
    kernel::DosPath path = kernel::WindowsDir();
    path.parts.push_back(name);
    kernel::HostEntry entry;
    // Existence is not checked here, because SaveGroup and ChooseGroupFile need a path for files
    // still to be created.
    if (kernel::ResolveDosPath(path, &entry) != 0 || entry.is_dir) return "";
    return entry.path;
}

std::string WindowsFileDos(const std::string& name) {
    kernel::DosPath path = kernel::WindowsDir();
    path.parts.push_back(name);
    return kernel::DosPathString(path);
}

kernel::IniText ReadIni(const std::string& host) {
    std::string text;
    // With no host path the result is an INI built from empty text, so callers see no keys rather
    // than an error.
    if (!host.empty()) kernel::ReadHostFile(host, &text);
    return kernel::IniText(text);
}

// The number of a key or section "<prefix><digits>"; 0 when it is not one.
long NumberAfter(const std::string& text, const std::string& prefix) {
    // At most six digits are accepted, so the sum below cannot overflow a long. "Item12" with
    // prefix "Item" gives 12; "Items" gives 0 because of the letter.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 6) return 0;
    if (!kernel::AnsiEqualNoCase(text.substr(0, prefix.size()), prefix)) return 0;
    long n = 0;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// On failure *value keeps what it held, which is how the readers below fall back to a field's
// default. The limit of seven characters keeps the number within a 32-bit int.
bool ParseInt(const std::string& text, int* value) {
    if (text.empty() || text.size() > 7) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = int(v);
    return true;
}

struct Listed {
    long number;
    std::string file;  // upper case, in the Windows directory
};

// The group files PROGMAN.INI lists in the Windows directory, in the order of their numbers.
std::vector<Listed> ListedGroups() {
    kernel::IniText ini = ReadIni(WindowsFileHost(kProgmanIni));
    kernel::DosPath windows = kernel::WindowsDir();
    std::vector<Listed> listed;
    for (const std::string& key : ini.Keys(kGroups)) {
        long number = NumberAfter(key, "Group");
        std::string value;
        kernel::DosPath path;
        if (number <= 0 || !ini.Find(kGroups, key, &value) || kernel::ParseDosPath(value, &path) != 0) continue;
        // The path must have exactly one part more than the Windows directory: when that is
        // C:\WINDOWS, C:\WINDOWS\GAMES.GRP passes and C:\WINDOWS\SUB\GAMES.GRP does not. This also
        // keeps the index in the loop below within path.parts.
        if (path.drive != windows.drive || path.parts.size() != windows.parts.size() + 1) continue;
        bool inside = true;
        for (size_t i = 0; i < windows.parts.size(); ++i) {
            if (!kernel::AnsiEqualNoCase(path.parts[i], windows.parts[i])) inside = false;
        }
        std::string file = kernel::AnsiStringUpper(path.parts.back());
        if (!inside || !IsGroupFileName(file)) continue;
        // Insertion goes after entries with an equal or smaller number, so keys 3, 1, 2 come out
        // as 1, 2, 3 and equal numbers keep their order in the INI.
        auto at = listed.begin();
        while (at != listed.end() && at->number <= number) ++at;
        listed.insert(at, Listed{number, file});
    }
    return listed;
}

// Fills a local Group and assigns it only at the end, so *group is untouched on failure. A group
// without a name counts as unreadable.
bool ReadGroupFile(const std::string& file, Group* group) {
    std::string host = WindowsFileHost(file), text;
    if (host.empty() || !kernel::ReadHostFile(host, &text)) return false;
    kernel::IniText ini(text);
    Group g;
    g.file = file;
    if (!ini.Find(kGroupSection, "Name", &g.name) || g.name.empty()) return false;
    std::string value;
    if (ini.Find(kGroupSection, "ShowCommand", &value)) ParseInt(value, &g.show);
    std::vector<std::pair<long, std::string>> sections;
    for (const std::string& section : ini.Sections()) {
        long number = NumberAfter(section, "Item");
        if (number > 0) sections.emplace_back(number, section);
    }
    // Sorting by the parsed number puts Item10 after Item2, which sorting by section name would
    // not.
    std::sort(sections.begin(), sections.end());
    for (const auto& numbered : sections) {
        const std::string& s = numbered.second;
        Item item;
        // An item without a command is dropped; the next save numbers the remaining ones without a
        // gap.
        if (!ini.Find(s, "Command", &item.command) || item.command.empty()) continue;
        ini.Find(s, "Title", &item.title);
        ini.Find(s, "IconPath", &item.icon_path);
        if (ini.Find(s, "IconIndex", &value)) ParseInt(value, &item.icon_index);
        std::string x, y;
        // A position counts only when both coordinates are present and parse. x may have been set
        // even when this ends up false, so test has_position before using either.
        item.has_position = ini.Find(s, "X", &x) && ini.Find(s, "Y", &y) && ParseInt(x, &item.x) &&
                            ParseInt(y, &item.y);
        ini.Find(s, "Directory", &item.directory);
        item.has_hotkey = ini.Find(s, "HotKey", &value) && ParseInt(value, &item.hotkey);
        int minimize = 0;
        // has_minimize keeps "Minimize=0" apart from a missing key, so a save writes back only
        // what was given.
        item.has_minimize = ini.Find(s, "Minimize", &value) && ParseInt(value, &minimize);
        item.minimize = minimize != 0;
        ini.Find(s, "Desktop", &item.desktop);
        g.items.push_back(item);
    }
    *group = g;
    return true;
}

std::string GroupFileText(const Group& group) {
    // Starts from an empty INI, so keys in the old group file that Group and Item do not hold are
    // lost on saving.
    kernel::IniText ini;
    ini.Set(kGroupSection, "Name", group.name);
    ini.Set(kGroupSection, "ShowCommand", std::to_string(group.show));
    for (size_t i = 0; i < group.items.size(); ++i) {
        const Item& item = group.items[i];
        // Sections are numbered from 1 by place in the vector, since NumberAfter's 0 means "not an
        // item". The vector's order is thus the order read back.
        std::string s = "Item" + std::to_string(i + 1);
        ini.Set(s, "Command", item.command);
        ini.Set(s, "Title", item.title);
        if (!item.icon_path.empty()) ini.Set(s, "IconPath", item.icon_path);
        ini.Set(s, "IconIndex", std::to_string(item.icon_index));
        if (item.has_position) {
            ini.Set(s, "X", std::to_string(item.x));
            ini.Set(s, "Y", std::to_string(item.y));
        }
        if (!item.directory.empty()) ini.Set(s, "Directory", item.directory);
        if (item.has_hotkey) ini.Set(s, "HotKey", std::to_string(item.hotkey));
        if (item.has_minimize) ini.Set(s, "Minimize", item.minimize ? "1" : "0");
        ini.Set(s, "Desktop", item.desktop);
    }
    return ini.Text();
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool IsGroupFileName(const std::string& file) {
    size_t dot = file.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 8) return false;
    for (size_t i = 0; i < dot; ++i) {
        if (!IsNameChar(file[i])) return false;
    }
    // The comparison covers everything from the first dot on, so a name with a second dot, such as
    // A.B.GRP, is refused.
    return kernel::AnsiEqualNoCase(file.substr(dot), ".GRP");
}

bool LoadGroup(const std::string& file, Group* group) {
    for (const Listed& listed : ListedGroups()) {
        if (kernel::AnsiEqualNoCase(listed.file, file)) return ReadGroupFile(listed.file, group);
    }
    return false;
}

bool FindGroup(const std::string& name, Group* group) {
    for (const Listed& listed : ListedGroups()) {
        Group g;
        // Groups whose file cannot be read are passed over. If two share a name, the one with the
        // lower number wins.
        if (ReadGroupFile(listed.file, &g) && kernel::AnsiEqualNoCase(g.name, name)) {
            *group = g;
            return true;
        }
    }
    return false;
}

bool LastGroup(Group* group) {
    std::vector<Listed> listed = ListedGroups();
    // Walks from the highest number down, so an unreadable last group gives way to the one before
    // it.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        if (ReadGroupFile(it->file, group)) return true;
    }
    return false;
}

bool GroupFileTaken(const std::string& file, const std::string& name) {
    for (const Listed& listed : ListedGroups()) {
        if (!kernel::AnsiEqualNoCase(listed.file, file)) continue;
        Group g;
        // A listed file is free only for the group that already bears this name; one that cannot
        // be read counts as taken.
        return !ReadGroupFile(listed.file, &g) || !kernel::AnsiEqualNoCase(g.name, name);
    }
    std::string host = WindowsFileHost(file);
    return host.empty() || kernel::HostExists(host);  // a file that is not a listed group is not ours
}

std::string ChooseGroupFile(const std::string& name) {
    std::string base;
    for (char c : name) {
        if (base.size() < 8 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            base += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    if (base.empty()) base = "GROUP";
    std::vector<Listed> listed = ListedGroups();
    for (int n = 0; n < 1000; ++n) {
        std::string digits = n == 0 ? "" : std::to_string(n);
        // The base is shortened to make room for the digits, keeping the name within eight
        // characters: "Games & Fun" tries GAMESFUN.GRP, then GAMESFU1.GRP, and at ten
        // GAMESF10.GRP.
        std::string file = base.substr(0, 8 - digits.size()) + digits + ".GRP";
        bool taken = false;
        for (const Listed& l : listed) taken = taken || l.file == file;
        std::string host = WindowsFileHost(file);
        // Both checks matter: a listed group may have lost its file, and a file on disk may belong
        // to no group.
        if (!taken && !host.empty() && !kernel::HostExists(host)) return file;
    }
    return "";
}

bool SaveGroup(const Group& group) {
    std::string host = WindowsFileHost(group.file);
    if (host.empty() || !kernel::ReplaceHostFile(host, GroupFileText(group))) return false;
    std::vector<Listed> listed = ListedGroups();
    long last = 0;
    for (const Listed& l : listed) {
        // A group already listed keeps its number, and PROGMAN.INI is not rewritten.
        if (l.file == kernel::AnsiStringUpper(group.file)) return true;
        last = l.number > last ? l.number : last;
    }
    std::string ini_host = WindowsFileHost(kProgmanIni);
    if (ini_host.empty()) return false;
    kernel::IniText ini = ReadIni(ini_host);
    // A key of that number may be there already, naming a file that is not a group of ours.
    long number = last + 1;
    // Numbers go on from the highest listed one and gaps are not filled: with 1 and 3 listed the
    // new group gets 4, or 5 if a Group4 key exists. That places it last, where LastGroup looks
    // first.
    std::string unused;
    while (ini.Find(kGroups, "Group" + std::to_string(number), &unused)) ++number;
    ini.Set(kGroups, "Group" + std::to_string(number), WindowsFileDos(kernel::AnsiStringUpper(group.file)));
    return kernel::ReplaceHostFile(ini_host, ini.Text());
}

bool RemoveGroup(const Group& group) {
    std::string ini_host = WindowsFileHost(kProgmanIni);
    if (ini_host.empty()) return false;
    kernel::IniText ini = ReadIni(ini_host);
    const std::string file = kernel::AnsiStringUpper(group.file);
    // ListedGroups reads PROGMAN.INI from disk, so removing keys from the copy in ini does not
    // disturb this loop. It runs to the end because several keys may name the same file.
    for (const Listed& l : ListedGroups()) {
        if (l.file == file) ini.RemoveKey(kGroups, "Group" + std::to_string(l.number));
    }
    if (ini.Keys(kGroups).empty()) ini.RemoveSection(kGroups);
    bool written;
    // Once no section is left, the file itself is deleted instead of being written empty.
    if (ini.Sections().empty()) {
        written = kernel::RemoveHostFile(ini_host) == 0;
    } else {
        written = kernel::ReplaceHostFile(ini_host, ini.Text());
    }
    std::string host = WindowsFileHost(group.file);
    // The outcome of this deletion is not reported; the return value speaks for PROGMAN.INI alone.
    if (!host.empty()) kernel::RemoveHostFile(host);
    return written;
}

}  // namespace progman
