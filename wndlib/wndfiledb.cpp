// FILEDB_CLASS: running the file dialogs, undoing one that chose nothing, and the file messages.
#include "wndfiledb.h"

#include "wnddb.h"
#include "wndfiledlg.h"
#include "wndshell.h"
#include "wndstr.h"

namespace {
// Runs the open and save dialogs on a FILEDB_CLASS and gives their procedures the helpers they
// share. Run keeps the present name and reopen record, points this variable at the object while
// the dialog is up, and puts the kept pair back if nothing was chosen. The helpers edit filename
// and the record in place, so Keep must come before them and Restore can undo them.
FILEDB_CLASS* active = nullptr;
}

FILEDB_CLASS::FILEDB_CLASS()
    : filename(),
      filespec(),
      defaultspec("*.*"),
      caption(),
      description(),
      applicationname(nullptr),
      status(0),
      head(0),
      flag(0),
      hinstance(0),
      keptfilename(),
      keptof() {}

FILEDB_CLASS* FILEDB_CLASS::Active() { return active; }

void FILEDB_CLASS::Keep() {
    lstrcpyn(keptfilename, filename, int(sizeof keptfilename));
    keptof = of;
}

void FILEDB_CLASS::Restore() {
    lstrcpyn(filename, keptfilename, int(sizeof filename));
    of = keptof;
}

int FILEDB_CLASS::Run(HWND hwnd, int f, DLGPROC procedure, LPCSTR templatename) {
    head = 0;
    flag = BYTE(f);
    Keep();
    // The previous object is saved and put back, so one dialog run inside another leaves the outer
    // one active.
    FILEDB_CLASS* outer = active;
    active = this;
    DIALOGBOX_CLASS dialog(hinstance, hwnd);
    int result = dialog.DialogBox(procedure, templatename);
    active = outer;
    // A dialog that chose nothing (or could not be made) leaves the last chosen file as it was.
    if (result <= 0) {
        // Covers both Cancel, which ends the dialog with 0, and a negative result; callers see 0
        // for either.
        Restore();
        result = 0;
    }
    return result;
}

int FILEDB_CLASS::FileOpen(HWND hwnd, int f) { return Run(hwnd, f, FILEOPENPROC, "FILEOPENDB"); }

int FILEDB_CLASS::FileSaveas(HWND hwnd, int f) { return Run(hwnd, f, FILESAVEASPROC, "FILESAVEASDB"); }

int FILEDB_CLASS::FileMessage(HWND hwnd, int code) {
    static const char* const texts[6] = {
        "Memory error, task aborted", "Cannot open file %s", "File %s is wrong type",
        "Cannot create file %s",      "Replace existing %s", "File %s is wrong version",
    };
    if (code < FILEMSG_NOMEMORY || code > FILEMSG_WRONGVERSION) return 0;
    // The name part after the last backslash, whole (a long name too); a bare pattern left by a
    // cancelled dialog stands for itself.
    char name[sizeof filename];
    LPCSTR slash = lstrrchr(filename, '\\');
    lstrcpyn(name, slash ? slash + 1 : filename, int(sizeof name));
    lstrtoupper(name);
    char text[40 + sizeof filename];
    // The memory message has no %s for a name, so it is passed as the argument of a plain "%s";
    // either way the format takes exactly one string.
    wsprintfn(text, sizeof text, code == FILEMSG_NOMEMORY ? "%s" : texts[code],
              code == FILEMSG_NOMEMORY ? texts[0] : name);
    UINT style = code == FILEMSG_REPLACE ? MB_YESNO | MB_ICONQUESTION : MB_OK | MB_ICONEXCLAMATION;
    return MessageBox(hwnd, text, applicationname, style);
}

void FileDialogStart(HWND hdlg, FILEDB_CLASS* f) {
    if (f->flag & 1) {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
    }
    if (f->caption[0]) SetWindowText(hdlg, f->caption);
}

// TRUE means the command was dealt with. IDOK gets FALSE and is left to the caller; its button is
// enabled only while the name field holds text.
BOOL FileDialogCommand(HWND hdlg, WPARAM id, WORD code) {
    if (id == IDD_FILENAME) {
        if (code == EN_CHANGE) {
            HWND field = GetDlgItem(hdlg, IDD_FILENAME);
            EnableWindow(GetDlgItem(hdlg, IDOK), SendMessage(field, WM_GETTEXTLENGTH, 0, 0) > 0);
        }
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(hdlg, 0);
        return TRUE;
    }
    return FALSE;
}

void ShowLowerName(HWND hdlg, LPCSTR text) {
    char lower[sizeof FILEDB_CLASS::filename];
    lstrcpyn(lower, text, int(sizeof lower));
    SetDlgItemText(hdlg, IDD_FILENAME, lstrtolower(lower));
    // Selected, so that the next name typed replaces it.
    SendDlgItemMessage(hdlg, IDD_FILENAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

BOOL TakeReopenPath(FILEDB_CLASS* f) {
    char path[OFS_MAXPATHNAME];
    lstrcpyn(path, f->of.szPathName, int(sizeof path));
    // The length is checked first because OemToAnsi takes no limit. A path that does not fit
    // leaves filename unchanged.
    if (lstrlen(path) >= int(sizeof f->filename)) return FALSE;
    OemToAnsi(path, f->filename);
    return TRUE;
}

BOOL AppendName(FILEDB_CLASS* f, LPCSTR text) {
    // The >= leaves room for the null: a 13-byte buffer takes 8 + 4 characters but refuses 8 + 5.
    if (lstrlen(f->filename) + lstrlen(text) >= int(sizeof f->filename)) return FALSE;
    lstrcat(f->filename, text);
    return TRUE;
}

BOOL NameHasDot(FILEDB_CLASS* f) {
    LPCSTR slash = lstrrchr(f->filename, '\\');
    // Searching from the last backslash ignores dots in folder names: C:\A.B\LIST has none,
    // C:\A.B\LIST.CRD has one.
    return lstrchr(slash ? slash : f->filename, '.') != NULL;
}

// Goes back to the pair Run kept and beeps, but does not end the dialog.
void RefuseName(FILEDB_CLASS* f) {
    f->Restore();
    MessageBeep(0);
}
