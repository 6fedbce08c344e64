// The uninstall record and the uninstall.
#include "brevixu.h"

#include <cstdlib>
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

const char kHeader[] = "Brevix uninstall record 2";
const char kOldHeader[] = "Brevix uninstall record";

struct Entry {
    char kind;
    std::vector<std::string> fields;
    bool done = false;  // taken back, not made after all, or followed by a newer entry of its file
    bool ours = false;  // a file this run made where none was
};

std::vector<Entry> entries;
std::string recordfor;                  // the destination the record is of
std::string refusal;                    // why the record was refused
HFILE record = HFILE_ERROR;             // open for appending
BOOL unsynced = FALSE;                  // appended to since the last sync
BOOL recordbroken = FALSE;              // an append failed: nothing more is done on its word
size_t runstart = 0;                    // the first entry of this run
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

// The last entry of each kind and key that is not done, by KeyText: an installation of many files
// looks each one up.
std::map<std::string, size_t> keyed;

std::string KeyTextOf(const Entry& e) {
    std::vector<std::string> key;
    for (size_t i = 0; i < KeyFields(e.kind) && i < e.fields.size(); i++) key.push_back(e.fields[i]);
    return KeyText(e.kind, key);
}

void IndexEntries() {
    keyed.clear();
    for (size_t i = 0; i < entries.size(); i++) {
        if (entries[i].done || entries[i].kind == 'Z') continue;
        auto at = keyed.find(KeyTextOf(entries[i]));
        if (at == keyed.end()) {
            keyed.emplace(KeyTextOf(entries[i]), i);
        } else if (entries[i].kind == 'F') {
            entries[at->second].done = true;  // the newer version of the file counts
            at->second = i;
        }
    }
}

// The entry of this kind whose key fields are these (without regard to case); null when none.
Entry* Find(char kind, const std::vector<std::string>& key) {
    const auto at = keyed.find(KeyText(kind, key));
    return at == keyed.end() ? nullptr : &entries[at->second];
}

std::string RecordName() {
    char name[512] = {};
    if (!GetInstallRecordName(recordfor.c_str(), name, sizeof name)) return "the uninstall record of " + recordfor;
    return name;
}

BOOL runnamed = FALSE;  // this run's title is in the record

// Appends a line to the record, opened (and begun, with the destination) on the first; false when it
// cannot be written.
bool AppendLine(const std::string& line) {
    if (recordbroken) return false;
    if (record == HFILE_ERROR) {
        record = OpenInstallRecord(recordfor.c_str(), RECORD_APPEND);
        const bool fresh = record != HFILE_ERROR && _llseek(record, 0, 2) == 0;
        const std::string head = std::string(kHeader) + "\r\n" + "W\t" + recordfor + "\r\n";
        if (record == HFILE_ERROR || (fresh && !AppendInstallRecord(record, head.data(), UINT(head.size())))) {
            recordbroken = TRUE;
            Log("cannot write the uninstall record " + RecordName());
            return false;
        }
        if (fresh) entries.assign(1, Entry{'W', {recordfor}});
        Log("uninstall record " + RecordName());
    }
    const std::string text = line + "\r\n";
    if (!AppendInstallRecord(record, text.data(), UINT(text.size()))) {
        recordbroken = TRUE;
        Log("cannot write the uninstall record " + RecordName());
        return false;
    }
    unsynced = TRUE;
    return true;
}

bool HasUnsafeCharacter(const std::vector<std::string>& fields) {
    for (const std::string& f : fields)
        if (f.find_first_of("\t\r\n") != std::string::npos) return true;
    return false;
}

// Appends an entry, in the record and here; its index, or -1 when it cannot be written.
long Append(char kind, const std::vector<std::string>& fields) {
    if (!runnamed && kind != 'T' && kind != 'Z') {
        // The first entry of this run names it, unless the record names it so already.
        runnamed = TRUE;
        std::string last;
        for (const Entry& e : entries)
            if (e.kind == 'T' && !e.fields.empty()) last = e.fields[0];
        if (last != title && Append('T', {title}) < 0) return -1;
    }
    std::string line(1, kind);
    for (const std::string& f : fields) line += "\t" + f;
    if (!AppendLine(line)) return -1;
    entries.push_back({kind, fields});
    if (kind != 'Z') {
        const std::string key = KeyTextOf(entries.back());
        auto at = keyed.find(key);
        if (at != keyed.end() && kind == 'F') entries[at->second].done = true;
        keyed[key] = entries.size() - 1;
    }
    return long(entries.size() - 1);
}

// Adds an entry unless one of the same kind and key is there; a field holding a tab or a line break
// cannot be kept and is logged instead. False only when the record cannot be written.
bool Add(char kind, const std::vector<std::string>& fields) {
    if (HasUnsafeCharacter(fields)) {
        for (const std::string& f : fields) Log("not recorded for uninstall (a tab or line break in it): " + f);
        return true;
    }
    if (Find(kind, std::vector<std::string>(fields.begin(), fields.begin() + long(KeyFields(kind))))) return true;
    return Append(kind, fields) >= 0;
}

// Marks entry i done, in the record and here.
void MarkDone(size_t i) {
    if (i >= entries.size() || entries[i].done) return;
    entries[i].done = true;
    keyed.erase(KeyTextOf(entries[i]));
    if (Append('Z', {std::to_string(i)}) < 0) Log("cannot mark in the uninstall record: " + Field(entries[i], 0));
}

// A DOS path with "." and ".." parts worked out and no trailing backslash, in upper case: the form
// paths are compared in.
std::string Folded(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= path.size(); i++) {
        const char c = i < path.size() ? path[i] : '\\';
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        if (part == "..") {
            if (parts.size() > 1) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string folded;
    for (const std::string& p : parts) folded += (folded.empty() ? "" : "\\") + p;
    AnsiUpperBuff(folded.data(), UINT(folded.size()));
    return folded;
}

// Whether a path holds a "." or ".." part: a record's paths are kept worked out.
bool HasDotParts(const std::string& path) {
    const std::string text = "\\" + path + "\\";
    return text.find("\\.\\") != std::string::npos || text.find("\\..\\") != std::string::npos;
}

// Whether path lies beneath folder (both folded).
bool Beneath(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '\\';
}

// Whether a path lies beneath the destination or a directory the installation made.
bool InsideInstallation(const std::string& path) {
    const std::string p = Folded(path);
    if (Beneath(p, Folded(recordfor))) return true;
    for (const Entry& e : entries)
        if (e.kind == 'D' && !e.done && Beneath(p, Folded(Field(e, 0)))) return true;
    return false;
}

std::string FoldedDirectory(UINT (*get)(LPSTR, UINT)) {
    char dir[LONGLINE_SIZE] = {};
    get(dir, sizeof dir);
    return Folded(dir);
}

// Whether a directory may be one the installation made: beneath its destination or one of the levels
// of the destination itself, never a drive's root nor the Windows or system directory or a level above.
bool DirectoryMayBeOurs(const std::string& path) {
    const std::string p = Folded(path);
    const std::string dest = Folded(recordfor);
    if (p.find('\\') == std::string::npos) return false;  // a drive's root
    for (const std::string& windows : {FoldedDirectory(GetWindowsDirectory), FoldedDirectory(GetSystemDirectory)})
        if (p == windows || Beneath(windows, p)) return false;
    return p == dest || Beneath(p, dest) || Beneath(dest, p);
}

bool IsFullPath(const std::string& path) {
    return path.size() >= 3 && IsCharAlpha(path[0]) && path[1] == ':' && path[2] == '\\';
}

bool IsHex8(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Whether a record's AddItem arguments stay inside their command: no bracket outside double quotes,
// every quote closed.
bool StaysInside(const std::string& args) {
    bool quoted = false;
    for (char c : args) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '[' || c == ']' || c == '\r' || c == '\n')) return false;
    }
    return !quoted;
}

// Why entry i breaks the rules of a record; empty when it keeps them.
std::string Broken(size_t i) {
    const Entry& e = entries[i];
    static const std::string kinds = "WTDFPgbGIRXZ";
    static const size_t counts[] = {1, 1, 1, 3, 5, 2, 1, 2, 2, 2, 1, 1};
    const size_t k = kinds.find(e.kind);
    if (k == std::string::npos) return std::string("an entry of unknown kind ") + e.kind;
    if (e.fields.size() != counts[k]) return std::string("an entry ") + e.kind + " of the wrong length";
    const std::string& first = e.fields[0];
    switch (e.kind) {
    case 'W':
        if (i != 0) return "a second destination";
        if (!SameText(Folded(first), Folded(recordfor))) return "it is the record of " + first;
        break;
    case 'D':
        if (HasDotParts(first) || !DirectoryMayBeOurs(first))
            return "a directory that is not the installation's: " + first;
        break;
    case 'F':
        if (!IsHex8(e.fields[1]) || (e.fields[2] != "0" && e.fields[2] != "1")) return "a damaged file entry: " + first;
        if (e.fields[2] == "1" && (HasDotParts(first) || !InsideInstallation(first)))
            return "a file outside the installation's directories: " + first;
        break;
    case 'P':
        if (!first.empty() && (!IsFullPath(first) || HasDotParts(first)))
            return "a profile without its folder: " + first;
        if (e.fields[3].find_first_not_of("KSF") != std::string::npos) return "a damaged profile entry";
        break;
    case 'R':
        if (!StaysInside(e.fields[1])) return "an item that does not stay one command: " + first;
        break;
    case 'Z': {
        char* end = nullptr;
        const unsigned long n = std::strtoul(first.c_str(), &end, 10);
        if (first.empty() || *end || n >= i) return "a damaged mark";
        break;
    }
    default: break;
    }
    return "";
}

// Reads the record's lines (a last line without its end, cut by a full disk or a crash, is not one)
// and checks them; false with refusal set when the record cannot be used.
bool Parse(const std::string& text) {
    entries.clear();
    const size_t first = text.find('\n');
    std::string header = text.substr(0, first);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    if (header != kHeader) {
        refusal = header.compare(0, sizeof kOldHeader - 1, kOldHeader) == 0 ? "it was written by an older Brevix"
                                                                            : "it is no uninstall record";
        return false;
    }
    size_t start = first + 1;
    while (first != std::string::npos && start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        Entry e{line.empty() ? '\0' : line[0], {}};
        if (line.size() >= 2 && line[1] == '\t') {
            size_t at = 2;
            for (;;) {
                const size_t tab = line.find('\t', at);
                e.fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
                if (tab == std::string::npos) break;
                at = tab + 1;
            }
        }
        entries.push_back(e);
    }
    if (entries.empty() || entries[0].kind != 'W') {
        refusal = "it names no destination";
        return false;
    }
    for (size_t i = 0; i < entries.size(); i++) {
        refusal = Broken(i);
        if (!refusal.empty()) return false;
        if (entries[i].kind == 'Z') entries[std::strtoul(entries[i].fields[0].c_str(), nullptr, 10)].done = true;
    }
    IndexEntries();
    return true;
}

// Reads and checks the record of recordfor; false when there is none or it is refused.
bool ReadRecord() {
    entries.clear();
    keyed.clear();
    refusal.clear();
    const HFILE file = OpenInstallRecord(recordfor.c_str(), RECORD_READ);
    if (file == HFILE_ERROR) return false;
    std::string text;
    char chunk[4096];
    for (LONG n; (n = _hread(file, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    _lclose(file);
    if (Parse(text)) return true;
    refusal = "The uninstall record " + RecordName() + " is refused: " + refusal + ".";
    entries.clear();
    keyed.clear();
    return false;
}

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

// The profile file's full path, found as the profile calls find it: a bare name lies in the Windows
// directory, any other name goes through the drive map from the current directory. An uninstall
// run from elsewhere then names the same file.
std::string ProfileFilePath(LPCSTR file) {
    if (!file || !file[0]) return "";
    char full[LONGLINE_SIZE] = {};
    if (!lstrchr(file, '\\') && !lstrchr(file, '/') && !lstrchr(file, ':')) {
        GetWindowsDirectory(full, sizeof full);
        return Folded(std::string(full) + "\\" + file);
    }
    OFSTRUCT of = {};
    if (OpenFile(file, &of, OF_PARSE) == HFILE_ERROR) return Folded(file);
    OemToAnsi(of.szPathName, full);
    return Folded(full);
}

}  // namespace

BOOL BeginRecord() {
    if (record != HFILE_ERROR) _lclose(record);
    record = HFILE_ERROR;
    recordfor = destination;
    recordbroken = FALSE;
    runnamed = FALSE;
    unsynced = FALSE;
    madenow.clear();
    if (!ReadRecord() && !refusal.empty()) {
        Log(refusal);
        runstart = 0;
        recordbroken = TRUE;  // nothing is done on the word of a record that cannot be trusted
        return FALSE;
    }
    runstart = entries.size();
    return TRUE;
}

const std::string& RecordRefusal() { return refusal; }

BOOL RecordDirectory(LPCSTR path) {
    const std::string folded = Folded(path);
    if (!DirectoryMayBeOurs(folded)) {
        Log(std::string("directory ") + path + " is not recorded for uninstall: it lies outside the destination");
        return TRUE;
    }
    if (Find('D', {folded})) return TRUE;
    return Append('D', {folded}) >= 0;
}

void DirectoryMade(LPCSTR path, BOOL made) {
    const std::string folded = Folded(path);
    if (made) {
        Log(std::string("directory made ") + path);
        madenow.push_back(folded);
        return;
    }
    // Not made after all (it was there, or cannot be made): not the installation's.
    const auto at = keyed.find(KeyText('D', {folded}));
    if (at != keyed.end() && at->second >= runstart) MarkDone(at->second);
}

BOOL MadeInThisRun(LPCSTR directory) {
    const std::string dir = Folded(directory);
    for (const std::string& made : madenow)
        if (made == dir) return TRUE;
    return FALSE;
}

BOOL RecordFile(LPCSTR path, BOOL existed, DWORD sum) {
    const std::string folded = Folded(path);
    const std::string crc = CrcText(sum);
    std::string created = existed ? "0" : "1";
    bool ours = !existed;
    if (const Entry* e = Find('F', {folded})) {
        // Installed again: a file the installation made stays its own.
        created = Field(*e, 2);
        ours = ours && e->ours;
        if (Field(*e, 1) == crc) return TRUE;
    }
    if (created == "1" && !InsideInstallation(folded)) {
        Log(std::string("kept at uninstall: ") + path + " lies outside the installation's directories");
        created = "0";
        ours = false;
    }
    const long at = Append('F', {folded, crc, created});
    if (at < 0) return FALSE;
    entries[size_t(at)].ours = ours;
    return TRUE;
}

BOOL SyncRecord() {
    if (recordbroken) return FALSE;
    if (!unsynced || record == HFILE_ERROR) return TRUE;
    if (!SyncInstallRecord(record)) {
        Log("cannot put the uninstall record on the disk: " + RecordName());
        recordbroken = TRUE;
        return FALSE;
    }
    unsynced = FALSE;
    return TRUE;
}

BOOL RecordProfile(LPCSTR file, LPCSTR section, LPCSTR key) {
    const std::string filefield = ProfileFilePath(file);
    if (HasUnsafeCharacter({filefield, section, key})) return FALSE;
    if (Find('P', {filefield, section, key})) return TRUE;  // the first value is the one to give back
    std::string had;
    const std::vector<std::string> keys = SectionKeys(file, section);
    if (Contains(keys, key)) had += 'K';
    if (!keys.empty()) had += 'S';
    OFSTRUCT of = {};
    if (!file || OpenFile(filefield.c_str(), &of, OF_EXIST) != HFILE_ERROR) had += 'F';
    std::string old = had.find('K') != std::string::npos ? ProfileValue(file, section, key) : "";
    if (HasUnsafeCharacter({old})) old.clear();
    return Append('P', {filefield, section, key, had, old}) >= 0 && SyncRecord();
}

void GroupBefore(LPCSTR name) {
    groupname = name;
    const GroupNow group = ReadGroup(groupname);
    groupexisted = !group.file.empty();
    titlesbefore = group.titles;
    itemsbefore = group.items;
    Add('g', {groupname, groupexisted ? "1" : "0"});
    for (const std::string& t : titlesbefore) Add('b', {t});
    SyncRecord();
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

BOOL RecordProgram(LPCSTR command) {
    if (!Add('X', {command}) || !SyncRecord()) return FALSE;
    // From here on programs run: none of them may reach the records.
    ShutInstallRecords();
    return TRUE;
}

BOOL RunInstalledAnything() {
    for (size_t i = runstart; i < entries.size(); i++)
        if (!entries[i].done && std::string("FPgGIRX").find(entries[i].kind) != std::string::npos) return TRUE;
    return FALSE;
}

void EndRecord() {
    SyncRecord();
    bool any = false;
    for (const Entry& e : entries)
        if (!e.done && std::string("DFPgbGIRX").find(e.kind) != std::string::npos) any = true;
    if (!any && !entries.empty()) RemoveRecord();
    if (record != HFILE_ERROR) _lclose(record);
    record = HFILE_ERROR;
}

BOOL LoadRecord(LPCSTR folder) {
    if (record != HFILE_ERROR) _lclose(record);
    record = HFILE_ERROR;
    recordfor = folder;
    recordbroken = FALSE;
    runnamed = TRUE;  // an uninstall adds only marks
    runstart = 0;
    return ReadRecord() ? TRUE : FALSE;
}

LPCSTR RecordTitle() {
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        if (e->kind == 'T' && !e->fields.empty()) return e->fields[0].c_str();
    return "";
}

size_t RunStart() { return runstart; }

void UndoProfiles(size_t from) {
    for (size_t i = entries.size(); i-- > from;) {
        Entry* e = &entries[i];
        if (e->kind != 'P' || e->done) continue;
        const std::string filefield = e->fields[0];
        LPCSTR file = filefield.empty() ? nullptr : filefield.c_str();
        const std::string section = e->fields[1], key = e->fields[2], had = e->fields[3], old = e->fields[4];
        const bool keyhad = had.find('K') != std::string::npos;
        WriteProfile(file, section.c_str(), key.c_str(), keyhad ? old.c_str() : nullptr);
        if (had.find('S') == std::string::npos && SectionKeys(file, section.c_str()).empty())
            WriteProfile(file, section.c_str(), nullptr, nullptr);
        WriteProfile(nullptr, nullptr, nullptr, file);
        Log("profile [" + section + "] " + key + (keyhad ? " = " + old + " again" : " removed") + " in " +
            (file ? filefield : std::string("WIN.INI")));
        std::string rest;
        // A profile file goes only when the installation made it and nothing is left in it.
        if (file && had.find('F') == std::string::npos && ReadWhole(file, &rest) &&
            rest.find_first_not_of(" \t\r\n") == std::string::npos) {
            DeleteDosFile(file);
            Log("removed " + filefield);
        }
        MarkDone(i);
        SyncRecord();
    }
}

std::string UndoGroupCommands(size_t from) {
    const Entry* g = nullptr;  // the group after the step, else the step about to go
    bool created = false;
    std::vector<std::string> ours, before;
    std::vector<const Entry*> replaced;
    bool after = false;
    for (size_t i = from; i < entries.size(); i++) {
        const Entry& e = entries[i];
        if (e.done) continue;
        if (e.kind == 'G') {
            g = &e;
            created = e.fields[1] == "1";
            after = true;
        }
        if (e.kind == 'g' && !after) {
            g = &e;
            created = e.fields[1] == "0";
        }
        if (e.kind == 'b') before.push_back(e.fields[0]);
        if (e.kind == 'I') ours.push_back(e.fields[0]);
        if (e.kind == 'R') replaced.push_back(&e);
    }
    if (!g) return "";
    const std::string name = g->fields[0];
    const GroupNow group = ReadGroup(name);
    if (group.file.empty()) return "";
    if (!after) {
        // The step was cut short: the items that were not there before are its own.
        for (const std::string& t : group.titles)
            if (!Contains(before, t)) ours.push_back(t);
    }
    std::vector<std::string> remove;
    for (const std::string& t : group.titles)
        if (Contains(ours, t)) remove.push_back(t);
    const bool allours = remove.size() == group.titles.size();
    if (created && allours) {
        Log("group " + name + " removed");
        return "[DeleteGroup(" + Quoted(name) + ")]";
    }
    std::string again;
    for (const Entry* r : replaced) {
        if (!Contains(group.titles, r->fields[0])) continue;
        again += "[AddItem(" + r->fields[1] + ")]";
        Log("item " + r->fields[0] + " as it was before the installation");
    }
    if (remove.empty() && again.empty()) return "";
    const int show = (group.show == 2 || group.show == 3 || group.show == 5) ? group.show : 1;
    std::string command = "[ShowGroup(" + Quoted(name) + ", " + std::to_string(show) + ")]";
    for (const std::string& t : remove) {
        command += "[DeleteItem(" + Quoted(t) + ")]";
        Log("item " + t + " removed");
    }
    command += again;
    if (created) Log("group " + name + " stays: it holds items of others");
    return command;
}

void GroupUndone(size_t from) {
    for (size_t i = entries.size(); i-- > from;)
        if (std::string("gbGIR").find(entries[i].kind) != std::string::npos) MarkDone(i);
    SyncRecord();
}

int UndoFiles(size_t from) {
    int left = 0;
    for (size_t i = entries.size(); i-- > from;) {
        const Entry& e = entries[i];
        if (e.done || e.fields.empty()) continue;
        const std::string path = e.fields[0];
        if (e.kind == 'F') {
            // A rollback takes back only the files this run made; an uninstall those the installation made.
            const bool made = from > 0 ? e.ours : Field(e, 2) == "1";
            std::string crc;
            if (!FileCrc(path.c_str(), &crc)) {
                MarkDone(i);  // gone already, or never put in place
            } else if (!made) {
                Log("left " + path + ": it was there before the installation");
                if (from == 0) left++;
                MarkDone(i);  // nothing to take back
            } else if (crc != Field(e, 1)) {
                Log("left " + path + ": changed since the installation");
                left++;
            } else if (DeleteDosFile(path.c_str()) == 0) {
                Log("removed " + path);
                MarkDone(i);
            } else {
                Log("left " + path + ": cannot be removed");
                left++;
            }
        } else if (e.kind == 'D') {
            if (GetDosFileAttributes(path.c_str()) == 0xFFFFFFFF) {
                MarkDone(i);
            } else if (RemoveDir(path.c_str()) == 0) {
                Log("removed directory " + path);
                MarkDone(i);
            } else {
                Log("left directory " + path + ": not empty (" + Contents(path.c_str()) + ")");
                left++;
            }
        } else if (e.kind == 'X') {
            Log("program " + path + ": nothing to take back");
            MarkDone(i);
        }
    }
    SyncRecord();
    return left;
}

void RemoveRecord() {
    if (record != HFILE_ERROR) SyncInstallRecord(record);
    if (RemoveInstallRecord(recordfor.c_str()) == 0) {
        Log("uninstall record removed: " + RecordName());
    } else {
        Log("cannot remove the uninstall record " + RecordName());
    }
    if (record != HFILE_ERROR) _lclose(record);
    record = HFILE_ERROR;
    entries.clear();
    keyed.clear();
}
