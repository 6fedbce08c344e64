// FILESAVEASPROC, the File Save as dialog: a name field and the subdirectories and drives to move
// through; the default extension is added to a name typed without one.
#include "wndfiledlg.h"
#include "wndstr.h"

namespace {

void SaveasOk(HWND hdlg, FILEDB_CLASS* f) {
    GetDlgItemText(hdlg, IDD_FILENAME, f->filename, 80);
    if (!f->filename[0]) return RefuseName(f);
    if (OpenFile(f->filename, &f->of, OF_PARSE) == HFILE_ERROR || !TakeReopenPath(f)) return RefuseName(f);
    // The default extension, in capitals as the rest of the resolved path.
    char extension[sizeof f->defaultspec];
    lstrcpyn(extension, f->defaultspec[0] ? f->defaultspec + 1 : "", int(sizeof extension));
    if (!NameHasDot(f) && !AppendName(f, AnsiUpper(extension))) return RefuseName(f);
    int result = 0;
    if (OpenFile(f->filename, &f->of, OF_EXIST | OF_WRITE) != HFILE_ERROR) {
        result = 2;
    } else if (OpenFile(f->filename, &f->of, OF_EXIST | OF_CREATE) != HFILE_ERROR) {
        result = 1;  // created, empty
    }
    if (!result || !TakeReopenPath(f)) return RefuseName(f);
    EndDialog(hdlg, result);
}

void PickDirectory(HWND hdlg, FILEDB_CLASS* f) {
    if (!DlgDirSelect(hdlg, f->filename, IDD_FILEDIRS) || !AppendName(f, f->filespec)) return;
    ShowLowerName(hdlg, f->filename);
}

void EnterDirectory(HWND hdlg, FILEDB_CLASS* f) {
    if (!DlgDirSelect(hdlg, f->filename, IDD_FILEDIRS) || !AppendName(f, f->filespec)) return;
    if (!DlgDirList(hdlg, f->filename, IDD_FILEDIRS, IDD_FILEDIR, DDL_DRIVESANDDIRS)) {
        MessageBeep(0);  // it went away meanwhile
        return;
    }
    ShowLowerName(hdlg, f->filespec);
}

}  // namespace

BOOL FILESAVEASPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    FILEDB_CLASS* f = FILEDB_CLASS::Active();
    if (!f) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        FileDialogStart(hdlg, f);
        if (!f->filespec[0]) f->Setfilespec(f->defaultspec);
        ShowLowerName(hdlg, f->filespec);
        // From here on filespec is the pattern for changing directories.
        f->Setfilespec(f->defaultspec);
        DlgDirList(hdlg, f->filespec, IDD_FILEDIRS, IDD_FILEDIR, DDL_DRIVESANDDIRS);
        SendDlgItemMessage(hdlg, IDD_FILENAME, EM_LIMITTEXT, 80, 0);
        return TRUE;
    case WM_COMMAND: {
        const WORD code = HIWORD(lparam);
        if (FileDialogCommand(hdlg, wparam, code)) return TRUE;
        switch (wparam) {
        case IDD_FILEDIRS:
            if (code == LBN_SELCHANGE) PickDirectory(hdlg, f);
            if (code == LBN_DBLCLK) EnterDirectory(hdlg, f);
            return TRUE;
        case IDOK: SaveasOk(hdlg, f); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
