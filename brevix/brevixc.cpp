// The command line and the answers of the silent modes.
#include "brevixc.h"

#include <string>
#include <vector>

#include "brevix.h"
#include "brevixl.h"

BYTE silent = SHOW_ALL;
BYTE noicons = 0;
BYTE rollback = 0;
char givendir[DIRECTORY_SIZE] = {};
char logpath[LONGLINE_SIZE] = {};
char uninstallpath[DIRECTORY_SIZE] = {};
char badswitch[LONGLINE_SIZE] = {};

namespace {

// The command line's words: blanks separate, double quotes keep blanks inside a word.
std::vector<std::string> Words(LPCSTR cmdline) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (LPCSTR p = cmdline ? cmdline : ""; *p; p++) {
        if (*p == '"') {
            quoted = !quoted;
            any = true;
        } else if ((*p == ' ' || *p == '\t') && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += *p;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// Whether word is the switch name (without regard to case), followed by '=' when it takes a value;
// *value is what follows.
bool IsSwitch(const std::string& word, LPCSTR name, std::string* value) {
    const std::string w = word.substr(0, lstrlen(name));
    if (lstrcmpi(w.c_str(), name) != 0) return false;
    if (!value) return word.size() == w.size();
    *value = word.substr(w.size());
    return true;
}

// Copies value into field (size bytes) with its trailing backslashes gone; false when it does not fit
// or is empty.
bool TakeDirectory(const std::string& value, LPSTR field, int size) {
    if (value.empty() || int(value.size()) >= size) return false;
    lstrcpyn(field, value.c_str(), size);
    TrimDirectory(field);
    return true;
}

// The log's DOS path: a host path (from the root) is turned into one, its folder through the drive
// map and its name as given, so that a new log takes the case it was given.
bool TakeLogPath(const std::string& value) {
    if (value.empty() || value.size() >= sizeof logpath) return false;
    if (value[0] != '/') {
        lstrcpyn(logpath, value.c_str(), sizeof logpath);
        return true;
    }
    const size_t slash = value.find_last_of('/');
    const std::string folder = slash == 0 ? "/" : value.substr(0, slash);
    const std::string name = value.substr(slash + 1);
    if (name.empty() || !HostPathToDos(folder.c_str(), logpath, sizeof logpath)) return false;
    const int length = lstrlen(logpath);
    if (length > 0 && logpath[length - 1] != '\\') lstrcat(logpath, "\\");
    if (lstrlen(logpath) + int(name.size()) >= int(sizeof logpath)) return false;
    lstrcat(logpath, name.c_str());
    return true;
}

}  // namespace

int16_t ReadCommandLine(LPCSTR cmdline) {
    for (const std::string& word : Words(cmdline)) {
        std::string value;
        bool taken = true;
        if (IsSwitch(word, "/SILENT", nullptr)) {
            if (silent < SHOW_WINDOWS) silent = SHOW_WINDOWS;
        } else if (IsSwitch(word, "/VERYSILENT", nullptr)) {
            silent = SHOW_NOTHING;
        } else if (IsSwitch(word, "/NOICONS", nullptr)) {
            noicons = 1;
        } else if (IsSwitch(word, "/ROLLBACK", nullptr)) {
            rollback = 1;
        } else if (IsSwitch(word, "/DIR=", &value)) {
            taken = TakeDirectory(value, givendir, sizeof givendir);
        } else if (IsSwitch(word, "/UNINSTALL=", &value)) {
            taken = TakeDirectory(value, uninstallpath, sizeof uninstallpath);
        } else if (IsSwitch(word, "/LOG=", &value)) {
            taken = TakeLogPath(value);
        } else {
            taken = false;
        }
        if (!taken) {
            lstrcpyn(badswitch, word.c_str(), sizeof badswitch);
            return 1;
        }
    }
    return 0;
}

BOOL WantsNoWindow(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (lstrcmpi(argv[i], "/VERYSILENT") == 0) return TRUE;
    return FALSE;
}

int SilentAnswer(LPCSTR text, UINT type) {
    Log(std::string("message: ") + text);
    switch (type & 0x0F) {
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

int ExitCodeOf(WORD error) {
    if (error == 0) return EXIT_INSTALLED;
    if (error == ERROR_QUIT) return EXIT_ABORTED;
    return EXIT_WITHERRORS;
}
