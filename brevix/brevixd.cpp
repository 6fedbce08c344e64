// The directory dialog and the creation of directories.
#include "brevixd.h"

#include "brevix.h"
#include "brevixs.h"
#include "brevixu.h"

WORD dirmode = 0;
HWND dirdialog = 0;

BOOL DIRECTORY(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        dirmode = LOWORD(lparam);
        dirdialog = hdlg;
        char text[64] = {};
        hinstance.LoadString(dirmode ? IDS_INSTALLFROM : IDS_INSTALLTO, text, sizeof text);
        SetWindowText(hdlg, text);
        SendDlgItemMessage(hdlg, IDC_DIRECTORY, EM_LIMITTEXT, DIRECTORY_SIZE - 1, 0);
        dialog.SetText(IDC_DIRECTORY, dirmode ? source : destination);
        return TRUE;
    }
    case WM_COMMAND:
        if (wparam == IDOK) {
            // OK writes straight into the global buffer, so Cancel leaves the earlier path as it
            // was.
            LPSTR directory = dirmode ? source : destination;
            dialog.GetText(IDC_DIRECTORY, directory, DIRECTORY_SIZE);
            int length = lstrlen(directory);
            while (length > 0 && directory[length - 1] == '\\') directory[--length] = 0;
            dirdialog = 0;
            dialog.End(1);
            return TRUE;
        }
        if (wparam == IDCANCEL) {
            dirdialog = 0;
            dialog.End(0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

namespace {

bool IsDirectory(LPCSTR path) {
    const DWORD attributes = GetDosFileAttributes(path);
    return attributes != 0xFFFFFFFF && (attributes & FA_DIREC) != 0;
}

// Makes one directory, recorded ahead of its making: 0, or MakeDir's error (5 when it exists; 82 when
// the record cannot be written, for nothing is made that the record would not know).
int MakeOneDirectory(LPCSTR directory) {
    if (GetDosFileAttributes(directory) != 0xFFFFFFFF) return DOSERR_ACCESS_DENIED;
    if (!RecordDirectory(directory)) return DOSERR_CANNOT_MAKE;
    const int error = MakeDir(directory);
    DirectoryMade(directory, error == 0);
    return error;
}

}  // namespace

int16_t MakeDirectory(HWND hwnd, LPCSTR path, BOOL silent) {
    char directory[LONGLINE_SIZE];
    lstrcpyn(directory, path, sizeof directory);
    const int length = lstrlen(directory);
    if (length > 0 && directory[length - 1] == '\\') directory[length - 1] = 0;

    const int error = MakeOneDirectory(directory);
    if (error == 0) return 0;
    if (error == DOSERR_ACCESS_DENIED) {
        // What creating an existing directory gives.
        if (silent) return 0;
        return MessageString(hwnd, IDS_EXISTS, MB_YESNO | MB_ICONQUESTION) == IDYES ? 0 : ERROR_QUIT;
    }

    // Level by level from the left: the earlier levels may be the drive or exist already; only the
    // whole path counts.
    int last = 0;
    for (int i = 0;; i++) {
        const char c = directory[i];
        if ((c == '\\' || c == 0) && i > 0 && directory[i - 1] != ':') {
            directory[i] = 0;
            last = MakeOneDirectory(directory);
            if (last == DOSERR_ACCESS_DENIED && IsDirectory(directory)) last = 0;
            directory[i] = c;
        }
        if (c == 0) break;
    }
    if (last == 0) return 0;
    if (!silent) ErrorMessage(hwnd, ERROR_DIRECTORY);
    return ERROR_DIRECTORY;
}
