// The uninstall record and the uninstall.
#include "brevixu.h"

#include <map>
#include <vector>

#include "brevixl.h"
#include "brevixs.h"

DWORD Crc32(DWORD crc, const void* bytes, size_t size) {
    // Eight tables, made once, take eight bytes a step ("slicing by 8"): t[0] is the step of one byte,
    // t[k] that of a byte followed by k zero bytes. A long file sums at several bytes a cycle.
    static const std::vector<std::vector<DWORD>> t = [] {
        std::vector<std::vector<DWORD>> tables(8, std::vector<DWORD>(256));
        for (DWORD n = 0; n < 256; n++) {
            DWORD c = n;
            for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
            tables[0][n] = c;
        }
        for (DWORD n = 0; n < 256; n++)
            for (int k = 1; k < 8; k++) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
        return tables;
    }();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    crc = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        const DWORD low = crc ^ (DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; size > 0; size--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return ~crc;
}

namespace {

const char kRecordName[] = "UNINSTAL.BRX";

struct Entry {
    char kind;
    std::vector<std::string> fields;
};

std::vector<Entry> entries;
std::string recordfolder;
std::vector<std::string> madenow;       // the directories this run made
std::string groupname;                  // the group the script names, while its commands are on their way
std::vector<std::string> titlesbefore;  // its items before them
std::vector<std::string> itemsbefore;   // ... as AddItem arguments
BOOL groupexisted = FALSE;

bool SameText(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

std::string Field(const Entry& e, size_t i) { return i < e.fields.size() ? e.fields[i] : std::string(); }

// The fields that tell one entry from another of its kind: file, section and key for a profile
// entry, the first field for the others.
size_t KeyFields(char kind) { return kind == 'P' ? 3 : 1; }

// The kind and key fields as one text, the case folded as lstrcmpi folds it (tabs cannot be in fields).
std::string KeyText(char kind, const std::vector<std::string>& key) {
    std::string text(1, kind);
    for (std::string field : key) {
        AnsiLowerBuff(field.data(), UINT(field.size()));
        text += "\t" + field;
    }
    return text;
}

// The first entry of each kind and key, by KeyText: an installation of many files looks each one up.
std::map<std::string, size_t> keyed;

std::string KeyTextOf(const Entry& e) {
    std::vector<std::string> key;
    for (size_t i = 0; i < KeyFields(e.kind); i++) key.push_back(Field(e, i));
    return KeyText(e.kind, key);
}

void IndexEntries() {
    keyed.clear();
    for (size_t i = 0; i < entries.size(); i++) keyed.emplace(KeyTextOf(entries[i]), i);
}

// The entry of this kind whose key fields are these (without regard to case); null when none.
Entry* Find(char kind, const std::vector<std::string>& key) {
    const auto at = keyed.find(KeyText(kind, key));
    return at == keyed.end() ? nullptr : &entries[at->second];
}

// Adds an entry unless one of the same kind and key is there; a field holding a tab or a line break
// cannot be kept and is logged instead.
void Add(char kind, const std::vector<std::string>& fields) {
    for (const std::string& f : fields) {
        if (f.find_first_of("\t\r\n") != std::string::npos) {
            Log("not recorded for uninstall (a tab or line break in it): " + f);
            return;
        }
    }
    if (Find(kind, std::vector<std::string>(fields.begin(), fields.begin() + long(KeyFields(kind))))) return;
    entries.push_back({kind, fields});
    keyed.emplace(KeyTextOf(entries.back()), entries.size() - 1);
}

std::string RecordPath() { return recordfolder + "\\" + kRecordName; }

bool ReadWhole(LPCSTR path, std::string* data) {
    OFSTRUCT of = {};
    const HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return false;
    char chunk[4096];
    for (LONG n; (n = _hread(file, chunk, sizeof chunk)) > 0;) data->append(chunk, size_t(n));
    _lclose(file);
    return true;
}

std::string CrcText(DWORD crc) {
    char text[16];
    wsprintfn(text, sizeof text, "%08lX", (unsigned long)crc);
    return text;
}

// CRC-32 of a file's bytes, read a piece at a time (an installed file may be hundreds of megabytes);
// false when it cannot be read.
bool FileCrc(LPCSTR path, std::string* hex) {
    OFSTRUCT of = {};
    const HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return false;
    DWORD crc = 0;
    std::vector<unsigned char> piece(64 * 1024);
    LONG n;
    while ((n = _hread(file, piece.data(), LONG(piece.size()))) > 0) crc = Crc32(crc, piece.data(), size_t(n));
    _lclose(file);
    if (n < 0) return false;
    *hex = CrcText(crc);
    return true;
}

void Parse(const std::string& text) {
    entries.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.size() < 2 || line[1] != '\t') continue;
        Entry e{line[0], {}};
        size_t at = 2;
        for (;;) {
            const size_t tab = line.find('\t', at);
            e.fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        entries.push_back(e);
    }
    IndexEntries();
}

// The keys of a profile section, each ended by a zero in GetPrivateProfileString's way.
std::vector<std::string> SectionKeys(LPCSTR file, LPCSTR section) {
    std::vector<char> buffer(8192);
    const int length = file ? GetPrivateProfileString(section, nullptr, "", buffer.data(), int(buffer.size()), file)
                            : GetProfileString(section, nullptr, "", buffer.data(), int(buffer.size()));
    std::vector<std::string> keys;
    for (int i = 0; i < length;) {
        std::string key(buffer.data() + i);
        if (key.empty()) break;
        keys.push_back(key);
        i += int(key.size()) + 1;
    }
    return keys;
}

std::string ProfileValue(LPCSTR file, LPCSTR section, LPCSTR key) {
    char value[LONGLINE_SIZE] = {};
    if (file) {
        GetPrivateProfileString(section, key, "", value, sizeof value, file);
    } else {
        GetProfileString(section, key, "", value, sizeof value);
    }
    return value;
}

BOOL WriteProfile(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value) {
    return file ? WritePrivateProfileString(section, key, value, file) : WriteProfileString(section, key, value);
}

struct GroupNow {
    std::string file;  // the group file's DOS path; empty: no such group
    int show = 1;
    std::vector<std::string> titles, desktops;
    std::vector<std::string> items;  // each item as the arguments of the AddItem that makes it again
};

// A Program Manager command argument, in quotes where it holds what separates arguments.
std::string Quoted(const std::string& text) {
    return text.find_first_of(",()[]") == std::string::npos ? text : "\"" + text + "\"";
}

// The AddItem arguments of an item of a group file: command, title, icon path and index, x, y,
// directory, hot key, minimize (empty where the item has none).
std::string ItemArguments(LPCSTR file, LPCSTR section) {
    std::string args;
    const char* const keys[] = {"Command", "Title",     "IconPath", "IconIndex", "X",
                                "Y",       "Directory", "HotKey",   "Minimize"};
    for (const char* key : keys) {
        if (!args.empty()) args += ", ";
        args += Quoted(ProfileValue(file, section, key));
    }
    return args;
}

// The listed group of this name, read from PROGMAN.INI and its group file.
GroupNow ReadGroup(const std::string& name) {
    GroupNow group;
    char progman[LONGLINE_SIZE];
    GetWindowsDirectory(progman, sizeof progman);
    lstrcat(progman, "\\PROGMAN.INI");
    for (const std::string& key : SectionKeys(progman, "Groups")) {
        char file[LONGLINE_SIZE] = {}, found[LONGLINE_SIZE] = {};
        GetPrivateProfileString("Groups", key.c_str(), "", file, sizeof file, progman);
        if (!file[0]) continue;
        GetPrivateProfileString("Group", "Name", "", found, sizeof found, file);
        if (!SameText(found, name)) continue;
        group.file = file;
        group.show = GetPrivateProfileInt("Group", "ShowCommand", 1, file);
        for (int i = 1;; i++) {
            char section[16];
            wsprintfn(section, sizeof section, "Item%d", i);
            if (SectionKeys(file, section).empty()) break;
            group.titles.push_back(ProfileValue(file, section, "Title"));
            group.desktops.push_back(ProfileValue(file, section, "Desktop"));
            group.items.push_back(ItemArguments(file, section));
        }
        break;
    }
    return group;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    for (const std::string& s : list)
        if (SameText(s, text)) return true;
    return false;
}

// Whether a record's AddItem arguments stay inside their command: no bracket outside double quotes,
// every quote closed (a record edited by hand could otherwise slip in commands of its own).
bool StaysInside(const std::string& args) {
    bool quoted = false;
    for (char c : args) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '[' || c == ']' || c == '\r' || c == '\n')) return false;
    }
    return !quoted;
}

// Names what a directory still holds, for the log.
std::string Contents(LPCSTR directory) {
    std::string names;
    DOSFINDDATA found = {};
    const std::string pattern = std::string(directory) + "\\*.*";
    if (FindDosFirst(pattern.c_str(), FA_DIREC | FA_HIDDEN | FA_SYSTEM, &found) != 0) return names;
    do {
        if (lstrcmp(found.name, ".") == 0 || lstrcmp(found.name, "..") == 0) continue;
        names += (names.empty() ? "" : ", ") + std::string(found.name);
    } while (FindDosNext(&found) == 0);
    FindDosClose(&found);
    return names;
}

}  // namespace

void BeginRecord() {
    recordfolder = destination;
    std::string text;
    entries.clear();
    madenow.clear();
    if (ReadWhole(RecordPath().c_str(), &text)) Parse(text);
    for (size_t i = 0; i < entries.size(); i++)
        if (entries[i].kind == 'T') entries.erase(entries.begin() + long(i--));
    entries.insert(entries.begin(), Entry{'T', {title}});
    IndexEntries();
}

void RecordDirectory(LPCSTR path) {
    Log(std::string("directory made ") + path);
    madenow.push_back(path);
    Add('D', {path});
}

BOOL MadeInThisRun(LPCSTR directory) {
    std::string dir = directory;
    while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    return Contains(madenow, dir);
}

void RecordFile(LPCSTR path, BOOL existed, DWORD sum) {
    const std::string crc = CrcText(sum);
    if (Entry* e = Find('F', {path})) {
        e->fields[1] = crc;  // installed again: the file it made is still its own
        return;
    }
    Add('F', {path, crc, existed ? "0" : "1"});
}

void RecordProfile(LPCSTR file, LPCSTR section, LPCSTR key) {
    const std::string filefield = file ? file : "";
    if (Find('P', {filefield, section, key})) return;  // the first value is the one to give back
    std::string had;
    const std::vector<std::string> keys = SectionKeys(file, section);
    if (Contains(keys, key)) had += 'K';
    if (!keys.empty()) had += 'S';
    OFSTRUCT of = {};
    if (!file || OpenFile(file, &of, OF_EXIST) != HFILE_ERROR) had += 'F';
    Add('P',
        {filefield, section, key, had, had.find('K') != std::string::npos ? ProfileValue(file, section, key) : ""});
}

void GroupBefore(LPCSTR name) {
    groupname = name;
    const GroupNow group = ReadGroup(groupname);
    groupexisted = !group.file.empty();
    titlesbefore = group.titles;
    itemsbefore = group.items;
}

void GroupAfter() {
    if (groupname.empty()) return;
    const GroupNow group = ReadGroup(groupname);
    if (group.file.empty()) return;
    Log("group " + groupname + (groupexisted ? " (there before)" : " made"));
    Add('G', {groupname, groupexisted ? "0" : "1"});
    for (size_t i = 0; i < group.titles.size(); i++) {
        if (Contains(titlesbefore, group.titles[i])) {
            // The item as it was is kept, to be made again at uninstall.
            for (size_t k = 0; k < titlesbefore.size(); k++) {
                if (SameText(titlesbefore[k], group.titles[i]) && itemsbefore[k] != group.items[i]) {
                    Log("item " + group.titles[i] + " replaced");
                    Add('R', {group.titles[i], itemsbefore[k]});
                }
            }
            continue;
        }
        Log("item " + group.titles[i] + ", desktop entry " + group.desktops[i]);
        Add('I', {group.titles[i], group.desktops[i]});
    }
    groupname.clear();
}

void RecordProgram(LPCSTR command) { Add('X', {command}); }

BOOL WriteRecord() {
    if (recordfolder.empty() || GetDosFileAttributes(recordfolder.c_str()) == 0xFFFFFFFF) return FALSE;
    std::string text = "Brevix uninstall record\r\n";
    for (const Entry& e : entries) {
        text += e.kind;
        for (const std::string& f : e.fields) text += "\t" + f;
        text += "\r\n";
    }
    // Whole or not at all: a run that ends while the record is written leaves the older one.
    int error = 0;
    const HFILE file = OpenReplacement(RecordPath().c_str(), &error);
    const bool whole = file != HFILE_ERROR && _hwrite(file, text.data(), LONG(text.size())) == LONG(text.size());
    if (!whole || CommitReplacement(file) != 0) {
        if (file != HFILE_ERROR && !whole) DiscardReplacement(file);
        Log("cannot write the uninstall record " + RecordPath());
        return FALSE;
    }
    Log("uninstall record " + RecordPath());
    return TRUE;
}

BOOL LoadRecord(LPCSTR folder) {
    recordfolder = folder;
    std::string text;
    if (!ReadWhole(RecordPath().c_str(), &text) || text.compare(0, 23, "Brevix uninstall record") != 0) return FALSE;
    Parse(text);
    return TRUE;
}

LPCSTR RecordTitle() {
    for (const Entry& e : entries)
        if (e.kind == 'T' && !e.fields.empty()) return e.fields[0].c_str();
    return "";
}

void UndoProfiles() {
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->kind != 'P' || e->fields.size() < 5) continue;
        const std::string& filefield = e->fields[0];
        LPCSTR file = filefield.empty() ? nullptr : filefield.c_str();
        LPCSTR section = e->fields[1].c_str();
        LPCSTR key = e->fields[2].c_str();
        const std::string& had = e->fields[3];
        const bool keyhad = had.find('K') != std::string::npos;
        WriteProfile(file, section, key, keyhad ? e->fields[4].c_str() : nullptr);
        if (had.find('S') == std::string::npos && SectionKeys(file, section).empty())
            WriteProfile(file, section, nullptr, nullptr);
        WriteProfile(nullptr, nullptr, nullptr, file);
        Log("profile [" + e->fields[1] + "] " + e->fields[2] + (keyhad ? " = " + e->fields[4] + " again" : " removed") +
            " in " + (file ? filefield : std::string("WIN.INI")));
        std::string rest;
        if (file && had.find('F') == std::string::npos && ReadWhole(file, &rest) &&
            rest.find_first_not_of(" \t\r\n") == std::string::npos) {
            DeleteDosFile(file);
            Log("removed " + filefield);
        }
    }
}

std::string UndoGroupCommands() {
    const Entry* g = nullptr;
    std::vector<std::string> ours;
    std::vector<const Entry*> replaced;
    for (const Entry& e : entries) {
        if (e.kind == 'G') g = &e;
        if (e.kind == 'I' && !e.fields.empty()) ours.push_back(e.fields[0]);
        if (e.kind == 'R' && e.fields.size() == 2) replaced.push_back(&e);
    }
    if (!g || g->fields.size() < 2) return "";
    const GroupNow group = ReadGroup(g->fields[0]);
    if (group.file.empty()) return "";
    std::vector<std::string> remove;
    for (const std::string& t : group.titles)
        if (Contains(ours, t)) remove.push_back(t);
    const bool allours = remove.size() == group.titles.size();
    if (g->fields[1] == "1" && allours) {
        Log("group " + g->fields[0] + " removed");
        return "[DeleteGroup(" + Quoted(g->fields[0]) + ")]";
    }
    std::string again;
    for (const Entry* r : replaced) {
        if (!Contains(group.titles, r->fields[0]) || !StaysInside(r->fields[1])) continue;
        again += "[AddItem(" + r->fields[1] + ")]";
        Log("item " + r->fields[0] + " as it was before the installation");
    }
    if (remove.empty() && again.empty()) return "";
    const int show = (group.show == 2 || group.show == 3 || group.show == 5) ? group.show : 1;
    std::string command = "[ShowGroup(" + Quoted(g->fields[0]) + ", " + std::to_string(show) + ")]";
    for (const std::string& t : remove) {
        command += "[DeleteItem(" + Quoted(t) + ")]";
        Log("item " + t + " removed");
    }
    command += again;
    if (g->fields[1] == "1") Log("group " + g->fields[0] + " stays: it holds items of others");
    return command;
}

int UndoFiles() {
    int left = 0;
    DeleteDosFile(RecordPath().c_str());
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->fields.empty()) continue;
        LPCSTR path = e->fields[0].c_str();
        if (e->kind == 'F') {
            std::string crc;
            if (!FileCrc(path, &crc)) continue;  // gone already
            if (Field(*e, 2) != "1") {
                Log("left " + e->fields[0] + ": it was there before the installation");
                left++;
            } else if (crc != Field(*e, 1)) {
                Log("left " + e->fields[0] + ": changed since the installation");
                left++;
            } else if (DeleteDosFile(path) == 0) {
                Log("removed " + e->fields[0]);
            } else {
                Log("left " + e->fields[0] + ": cannot be removed");
                left++;
            }
        } else if (e->kind == 'D') {
            if (GetDosFileAttributes(path) == 0xFFFFFFFF) continue;
            if (RemoveDir(path) == 0) {
                Log("removed directory " + e->fields[0]);
            } else {
                Log("left directory " + e->fields[0] + ": not empty (" + Contents(path) + ")");
                left++;
            }
        } else if (e->kind == 'X') {
            Log("program " + e->fields[0] + " was started by the installation: nothing to take back");
        }
    }
    return left;
}
