// Directory lists: LB_DIR and CB_DIR fill a list from the kernel's DOS directory search; DlgDirList and
// DlgDirListComboBox change into the directory a path names and list it; DlgDirSelect and
// DlgDirSelectComboBox read back the chosen entry as a name, a directory ("NAME\") or a drive ("c:").
#include "user/controls/dirlist.h"

#include <cstring>
#include <string>

#include "kernel/find_files.h"
#include "user/controls/control_util.h"

namespace controls {

namespace {

// Longest text DlgDirSelect hands back: an 8.3 name with a backslash after it, and the NUL.
constexpr size_t kSelectSize = 15;

bool Wanted(const DOSFINDDATA& f, UINT attrs) {
    bool dir = (f.attrib & FA_DIREC) != 0;
    if (attrs & DDL_EXCLUSIVE) {
        if (dir) return (attrs & DDL_DIRECTORY) != 0;
        return ((attrs & DDL_READONLY) && (f.attrib & FA_RDONLY)) || ((attrs & DDL_HIDDEN) && (f.attrib & FA_HIDDEN)) ||
               ((attrs & DDL_SYSTEM) && (f.attrib & FA_SYSTEM)) || ((attrs & DDL_ARCHIVE) && (f.attrib & FA_ARCH));
    }
    // Ordinary files always; hidden and system files and directories when asked for.
    if (dir) return (attrs & DDL_DIRECTORY) != 0;
    if ((f.attrib & FA_HIDDEN) && !(attrs & DDL_HIDDEN)) return false;
    if ((f.attrib & FA_SYSTEM) && !(attrs & DDL_SYSTEM)) return false;
    return !(f.attrib & FA_LABEL);
}

// Runs a search, calling add for each entry wanted.
template <class Add>
void Search(LPCSTR pattern, UINT attrs, bool dirs_only, Add add) {
    DOSFINDDATA f{};
    UINT search = FA_DIREC | FA_HIDDEN | FA_SYSTEM | FA_RDONLY | FA_ARCH;
    kernel::FindChoice choice;
    choice.directories_only = dirs_only;
    choice.names_and_kinds = !(attrs & DDL_READONLY);  // the only bit of a list's choice the host must tell
    for (int rc = kernel::FindDosEntries(pattern, search, choice, &f); rc == 0; rc = FindDosNext(&f)) {
        bool dir = (f.attrib & FA_DIREC) != 0;
        if (dir != dirs_only || std::strcmp(f.name, ".") == 0) continue;
        if (Wanted(f, attrs)) add(f);
    }
    FindDosClose(&f);
}

}  // namespace

int AddDirectoryEntries(HWND list, UINT add_message, UINT attrs, LPCSTR pattern) {
    if (!pattern || IS_INTRESOURCE(pattern) || !*pattern) pattern = "*.*";
    int last = LB_ERR;
    auto add = [&](const std::string& text) {
        LRESULT r = SendMessage(list, add_message, 0, LPARAM(text.c_str()));
        if (r >= 0) last = int(r);
    };
    bool files = !(attrs & DDL_EXCLUSIVE) || (attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
    if (files) Search(pattern, attrs, false, [&](const DOSFINDDATA& f) { add(f.name); });
    // Every subdirectory is listed, whatever the pattern, so the user can move through them.
    if (attrs & DDL_DIRECTORY) {
        Search("*.*", attrs, true, [&](const DOSFINDDATA& f) { add(std::string("[") + f.name + "]"); });
    }
    if (attrs & DDL_DRIVES) {
        for (int drive = 0; drive < 26; ++drive) {
            if (!IsDriveMapped(drive)) continue;
            add(std::string("[-") + char('a' + drive) + "-]");
        }
    }
    return last;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Changes into the drive and directory part of wanted; the part after the last separator is the pattern.
// Returns false, changing nothing, when the directory does not exist.
bool EnterDirectoryOf(const std::string& wanted, std::string* pattern) {
    size_t cut = std::string::npos;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (IsSeparator(wanted[i])) cut = i;
    *pattern = cut == std::string::npos ? wanted : wanted.substr(cut + 1);
    if (cut == std::string::npos) return true;
    std::string dir = wanted.substr(0, cut + 1);
    if (dir.size() == 2 && dir[1] == ':') {
        char letter = char(dir[0] | 0x20);
        if (letter < 'a' || letter > 'z') return false;
        return SetCurrentDrive(letter - 'a') != 0;
    }
    // "C:\" and "\" name a root; otherwise the trailing separator goes.
    bool root = dir == "\\" || dir == "/" || (dir.size() == 3 && dir[1] == ':');
    if (!root && dir.size() > 1) dir.pop_back();
    return SetCurrentDir(dir.c_str()) == 0;
}

void ShowCurrentDirectory(HWND dlg, int static_id) {
    char dir[144];
    if (GetCurrentDir(0, dir, sizeof dir) != 0) dir[0] = 0;
    AnsiLower(dir);
    SetDlgItemText(dlg, static_id, dir);
}

int DirList(HWND dlg, LPSTR path, int list_id, int static_id, UINT attrs, UINT reset, UINT dir) {
    std::string wanted = path ? path : "";
    std::string pattern;
    if (!EnterDirectoryOf(wanted, &pattern)) return 0;
    if (pattern.empty()) pattern = "*.*";
    // The caller's buffer keeps only the pattern; it is never longer than what the buffer held.
    if (path) {
        if (pattern.size() <= wanted.size()) std::memcpy(path, pattern.c_str(), pattern.size() + 1);
    }
    if (list_id) {
        HWND list = GetDlgItem(dlg, list_id);
        if (!list) return 0;
        SendMessage(list, reset, 0, 0);
        SendMessage(list, dir, WPARAM(attrs & ~DDL_POSTMSGS), LPARAM(pattern.c_str()));
    }
    if (static_id) ShowCurrentDirectory(dlg, static_id);
    return 1;
}

// The chosen entry without its brackets: "NAME\" for a directory, "c:" for a drive. True for those two.
BOOL DirSelect(HWND dlg, LPSTR buffer, int list_id, UINT getsel, UINT getlen, UINT gettext) {
    HWND list = GetDlgItem(dlg, list_id);
    if (!list || !buffer) return FALSE;
    LRESULT sel = SendMessage(list, getsel, 0, 0);
    if (sel < 0) return FALSE;
    LRESULT len = SendMessage(list, getlen, WPARAM(sel), 0);
    if (len < 0) return FALSE;
    std::string text(size_t(len) + 1, '\0');
    SendMessage(list, gettext, WPARAM(sel), LPARAM(&text[0]));
    text.resize(size_t(len));
    std::string out = text;
    BOOL special = FALSE;
    if (text.size() == 5 && text.compare(0, 2, "[-") == 0 && text.compare(3, 2, "-]") == 0) {
        out = std::string(1, text[2]) + ":";
        special = TRUE;
    } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        out = text.substr(1, text.size() - 2) + "\\";
        special = TRUE;
    }
    CopyOut(out, buffer, int(kSelectSize));
    return special;
}

}  // namespace
}  // namespace controls

int DlgDirList(HWND dlg, LPSTR path, int listbox, int staticpath, UINT filetype) {
    return controls::DirList(dlg, path, listbox, staticpath, filetype, LB_RESETCONTENT, LB_DIR);
}

int DlgDirListComboBox(HWND dlg, LPSTR path, int combobox, int staticpath, UINT filetype) {
    return controls::DirList(dlg, path, combobox, staticpath, filetype, CB_RESETCONTENT, CB_DIR);
}

BOOL DlgDirSelect(HWND dlg, LPSTR buffer, int listbox) {
    return controls::DirSelect(dlg, buffer, listbox, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
}

BOOL DlgDirSelectComboBox(HWND dlg, LPSTR buffer, int combobox) {
    return controls::DirSelect(dlg, buffer, combobox, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}
