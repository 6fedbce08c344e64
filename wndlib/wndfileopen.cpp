// FILEOPENPROC, the File Open dialog: a name field, the files of the current directory that match the
// pattern, and the subdirectories and drives to move through.
#include "wndfiledlg.h"
#include "wndstr.h"

namespace {

// filename holds a pattern, perhaps after a drive and directory: makes that directory current, lists
// it, and the pattern becomes filespec. FALSE, changing nothing, when the directory does not exist or
// the pattern does not fit filespec.
BOOL ListPattern(HWND hdlg, FILEDB_CLASS* f) {
    LPCSTR pattern = f->filename;
    for (LPCSTR p = f->filename; *p; p = AnsiNext(p)) {
        if (*p == '\\' || *p == '/' || *p == ':') pattern = p + 1;
    }
    if (lstrlen(pattern) >= int(sizeof f->filespec)) return FALSE;
    if (!DlgDirList(hdlg, f->filename, IDD_FILEDIRS, IDD_FILEDIR, DDL_DRIVESANDDIRS)) return FALSE;
    DlgDirList(hdlg, f->filename, IDD_FILELIST, 0, 0);
    f->Setfilespec(f->filename);
    ShowLowerName(hdlg, f->filespec);
    return TRUE;
}

void OpenOk(HWND hdlg, FILEDB_CLASS* f) {
    GetDlgItemText(hdlg, IDD_FILENAME, f->filename, 80);
    rid(f->filename);
    const int n = lstrlen(f->filename);
    if (n == 0) return RefuseName(f);
    // A bare directory or drive stands for the pattern in it.
    LPCSTR last = AnsiPrev(f->filename, f->filename + n);
    if (*last == '\\' || *last == ':') AppendName(f, f->filespec);
    if (lstrchr(f->filename, '*') || lstrchr(f->filename, '?')) {
        if (!ListPattern(hdlg, f)) RefuseName(f);
        return;
    }
    // A directory's name: it becomes the current one.
    if (AppendName(f, "\\") && AppendName(f, f->filespec) && ListPattern(hdlg, f)) return;
    f->filename[n] = 0;
    if (OpenFile(f->filename, &f->of, OF_PARSE) == HFILE_ERROR || !TakeReopenPath(f)) return RefuseName(f);
    // A name typed without an extension means a file without one.
    if (!NameHasDot(f) && !AppendName(f, ".")) return RefuseName(f);
    if (OpenFile(f->filename, &f->of, OF_EXIST) == HFILE_ERROR || !TakeReopenPath(f)) return RefuseName(f);
    EndDialog(hdlg, 1);
}

// The name picked in the file list becomes the pattern and is shown.
void PickFile(HWND hdlg, FILEDB_CLASS* f) {
    DlgDirSelect(hdlg, f->filespec, IDD_FILELIST);
    rid(f->filespec);
    SetDlgItemText(hdlg, IDD_FILENAME, f->filespec);
    SendDlgItemMessage(hdlg, IDD_FILEDIRS, LB_SETCURSEL, WPARAM(-1), 0);
}

void PickDirectory(HWND hdlg, FILEDB_CLASS* f) {
    if (!DlgDirSelect(hdlg, f->filename, IDD_FILEDIRS) || !AppendName(f, f->filespec)) return;
    SetDlgItemText(hdlg, IDD_FILENAME, f->filename);
    SendDlgItemMessage(hdlg, IDD_FILELIST, LB_SETCURSEL, WPARAM(-1), 0);
}

void EnterDirectory(HWND hdlg, FILEDB_CLASS* f) {
    if (!DlgDirSelect(hdlg, f->filename, IDD_FILEDIRS) || !AppendName(f, f->filespec)) return;
    if (!DlgDirList(hdlg, f->filename, IDD_FILEDIRS, 0, DDL_DRIVESANDDIRS)) {
        MessageBeep(0);  // it went away meanwhile
        return;
    }
    DlgDirList(hdlg, f->filename, IDD_FILELIST, IDD_FILEDIR, 0);
    ShowLowerName(hdlg, f->filespec);
}

}  // namespace

BOOL FILEOPENPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    FILEDB_CLASS* f = FILEDB_CLASS::Active();
    if (!f) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        FileDialogStart(hdlg, f);
        f->Setfilespec(f->defaultspec);
        SendDlgItemMessage(hdlg, IDD_FILENAME, EM_LIMITTEXT, 80, 0);
        DlgDirList(hdlg, f->filespec, IDD_FILEDIRS, IDD_FILEDIR, DDL_DRIVESANDDIRS);
        DlgDirList(hdlg, f->filespec, IDD_FILELIST, IDD_FILENAME, 0);
        lstrtolower(f->filespec);
        SetDlgItemText(hdlg, IDD_FILENAME, f->filespec);
        return TRUE;
    case WM_COMMAND: {
        const WORD code = HIWORD(lparam);
        if (FileDialogCommand(hdlg, wparam, code)) return TRUE;
        switch (wparam) {
        case IDD_FILELIST:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) PickFile(hdlg, f);
            if (code == LBN_DBLCLK) SendMessage(hdlg, WM_COMMAND, IDOK, 0);
            return TRUE;
        case IDD_FILEDIRS:
            if (code == LBN_SELCHANGE) PickDirectory(hdlg, f);
            if (code == LBN_DBLCLK) EnterDirectory(hdlg, f);
            return TRUE;
        case IDOK: OpenOk(hdlg, f); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
