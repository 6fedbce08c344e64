// The file dialogs' templates: File Open with its file and directory lists, File Save as with the
// directory list only. Ids as FILEDB_CLASS's procedures expect them.
#include "drillo_resources_files.h"

#include "wndfiledb.h"

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

const DWORD kFileDialog = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
const DWORD kNameField = ES_AUTOHSCROLL | ES_OEMCONVERT;
const DWORD kList = LBS_SORT | WS_VSCROLL | WS_TABSTOP;

const DLGITEMDEF kFileOpenItems[] = {
    LText("File&name:", -1, 6, 7, 35, 12),
    EditText(IDD_FILENAME, 41, 5, 89, 12, kNameField),
    LText("Directory:", -1, 6, 19, 35, 12),
    LText("", IDD_FILEDIR, 41, 19, 76, 12, SS_NOPREFIX),
    LText("&Files:", -1, 6, 32, 32, 10),
    ListBox(IDD_FILELIST, 6, 44, 60, 80, kList),
    LText("&Directories:", -1, 72, 32, 54, 10),
    ListBox(IDD_FILEDIRS, 72, 44, 60, 80, kList),
    DefPushButton("OK", IDOK, 136, 4, 50, 14),
    PushButton("Cancel", IDCANCEL, 136, 21, 50, 14),
};

const DLGITEMDEF kFileSaveasItems[] = {
    LText("File&name:", -1, 5, 7, 35, 10),
    EditText(IDD_FILENAME, 40, 5, 90, 12, kNameField),
    LText("Directory:", -1, 5, 22, 35, 12),
    LText("", IDD_FILEDIR, 40, 22, 90, 12, SS_NOPREFIX),
    LText("&Directories:", -1, 5, 35, 42, 12),
    ListBox(IDD_FILEDIRS, 5, 48, 70, 60, kList),
    DefPushButton("OK", IDOK, 135, 4, 50, 14),
    PushButton("Cancel", IDCANCEL, 135, 21, 50, 14),
};

}  // namespace

const DLGTEMPLATEDEF kFileOpenDB = {
    kFileDialog, 50, 30, 192, 130, "File Open", "MS Sans Serif", 8,
    kFileOpenItems, int(sizeof kFileOpenItems / sizeof kFileOpenItems[0]), nullptr, nullptr,
};

const DLGTEMPLATEDEF kFileSaveasDB = {
    kFileDialog, 50, 30, 190, 110, "File Save as", "MS Sans Serif", 8,
    kFileSaveasItems, int(sizeof kFileSaveasItems / sizeof kFileSaveasItems[0]), nullptr, nullptr,
};
// clang-format on
