// Copying the file list from the source disks, expanded through LZEXPAND.
#include "brevixf.h"

#include "brevix.h"
#include "brevixc.h"
#include "brevixd.h"
#include "brevixl.h"
#include "brevixs.h"
#include "brevixu.h"

WORD filestotal = 0;
WORD filesdone = 0;
int16_t disk = 0;
int16_t stepresult = 0;
int16_t quit = 0;

namespace {

const int kTries = 5;
const int kPathSize = 2 * LONGLINE_SIZE;

// A source on drive A: is a floppy: a missing disk is put to the user at once.
bool SourceOnDriveA() { return (source[0] == 'A' || source[0] == 'a') && source[1] == ':'; }

void AskForNextDisk(HWND hdlg) {
    disk++;
    char format[64] = {};
    char text[80];
    hinstance.LoadString(IDS_INSERTDISK, format, sizeof format);
    wsprintfn(text, sizeof text, format, disk + 1);
    if (silent) {
        // Nobody to change the disk: the change is taken as done.
        SilentAnswer(text, MB_OK);
    } else {
        MessageBox(hdlg, text, caption, MB_OK);
    }
}

// Installs the file of a file line, trying again without a word as long as the tries allow.
int16_t TryInstall(HWND hdlg, LPCSTR line) {
    int tries = 0;
    int16_t result;
    do {
        result = InstallFile(hdlg, line, 1);
        if (result == 0) break;
        tries += (result == ERROR_BADDISK && SourceOnDriveA()) ? kTries : 1;
    } while (tries < kTries);
    return result;
}

// The name after the last backslash of a path.
LPCSTR LastComponent(LPCSTR path) {
    LPCSTR slash = lstrrchr(path, '\\');
    return (slash && *slash == '\\') ? slash + 1 : path;
}

// The name a file is expanded under before it takes its place: ~BREVIX with the file's own extension
// (which decides whether the platform makes it a program), in the same directory.
void WorkPath(LPCSTR destinationpath, LPSTR workpath, int size) {
    lstrcpyn(workpath, destinationpath, size);
    LPSTR name = workpath + (LastComponent(workpath) - workpath);
    LPCSTR dot = lstrrchr(LastComponent(destinationpath), '.');
    const int room = size - int(name - workpath);
    lstrcpyn(name, "~BREVIX", room);
    if (dot && *dot == '.') {
        const int length = lstrlen(workpath);
        lstrcpyn(workpath + length, dot, size - length);
    }
}

// Copies the existing source file to the destination directory under its expanded name.
int16_t CopyExpanded(HWND hdlg, LPCSTR sourcepath, LPCSTR directory, BOOL counted) {
    char expanded[OFS_MAXPATHNAME] = {};
    GetExpandedName(sourcepath, expanded);
    char destinationpath[kPathSize];
    lstrcpyn(destinationpath, directory, sizeof destinationpath);
    const int length = lstrlen(destinationpath);
    lstrcpyn(destinationpath + length, LastComponent(expanded), int(sizeof destinationpath) - length);
    SetDlgItemText(hdlg, IDC_DESTINATIONFILE, destinationpath);

    OFSTRUCT sourceof = {};
    const HFILE from = LZOpenFile(sourcepath, &sourceof, OF_READ);
    if (from == HFILE_ERROR) return ERROR_READ;
    // The file is expanded beside its place and put there only when whole: a damaged or cut source
    // leaves no half-written file behind, and an installed copy stays as it was.
    char workpath[kPathSize];
    WorkPath(destinationpath, workpath, sizeof workpath);
    int16_t result = 0;
    OFSTRUCT destinationof = {};
    // In a directory this run made, nothing was there before (and asking costs a look at the folder).
    const BOOL existed = !MadeInThisRun(directory) &&
                         OpenFile(destinationpath, &destinationof, OF_EXIST) != HFILE_ERROR;
    const HFILE to = LZOpenFile(workpath, &destinationof, OF_CREATE);
    if (to == HFILE_ERROR) {
        result = ERROR_WRITE;
    } else {
        if (LZCopy(from, to) <= 0) result = ERROR_COPY;
        LZClose(to);
        if (result == 0 && ReplaceDosFile(workpath, destinationpath) != 0) result = ERROR_WRITE;
        if (result) DeleteDosFile(workpath);
    }
    if (result == 0) {
        RecordFile(destinationpath, existed);
        Log(std::string("installed ") + sourcepath + " as " + destinationpath);
    }
    LZClose(from);
    if (result == 0 && counted) filesdone++;
    return result;
}

}  // namespace

void CopyNextFile(HWND hdlg) {
    char line[SHORTLINE_SIZE];
    stepresult = ReadLine(line, sizeof line);
    if (stepresult) return;
    if (lstrstr(line, "@@DISK@@") >= 0) {
        // A disk change before any file has been processed asks for nothing: the first disk is in.
        if (filesdone > 0) AskForNextDisk(hdlg);
        return;
    }
    for (;;) {
        stepresult = TryInstall(hdlg, line);
        if (stepresult == 0) break;
        const int answer = ErrorMessage(hdlg, WORD(stepresult));
        if (answer == IDYES) {
            // Skipped: left out, counted, remembered for the closing message.
            Log(std::string("skipped ") + line);
            installerror = WORD(stepresult);
            stepresult = 0;
            filesdone++;
            break;
        }
        if ((answer == IDCANCEL || answer == 0) && QuitInstallation(hdlg)) {
            stepresult = ERROR_QUIT;
            quit = 1;
            break;
        }
        // No, OK, or No to quitting: try again with fresh tries.
    }
    if (stepresult == 0) UpdateGauge(hdlg);
}

int16_t InstallFile(HWND hdlg, LPCSTR line, BOOL counted) {
    char sourcepath[kPathSize];
    lstrcpyn(sourcepath, source, sizeof sourcepath);
    lstrcat(sourcepath, "\\");

    char text[LONGLINE_SIZE];
    lstrcpyn(text, line, sizeof text);
    const WORD flags = ExpandMacros(text, sizeof text, TRUE);

    // The destination directory keeps its final backslash; the name after it is the source's.
    char directory[LONGLINE_SIZE];
    LPCSTR name = LastComponent(text);
    const int dirlength = int(name - text);
    lstrcpyn(directory, text, dirlength + 1);
    if ((flags & MACRO_SUB) && dirlength > 0) {
        directory[dirlength - 1] = 0;
        if (lstrlen(directory) > lstrlen(destination) && MakeDirectory(hdlg, directory, TRUE))
            return ERROR_SUBDIRECTORY;
        directory[dirlength - 1] = '\\';
    }

    const int length = lstrlen(sourcepath);
    lstrcpyn(sourcepath + length, name, int(sizeof sourcepath) - length);
    SetDlgItemText(hdlg, IDC_SOURCEFILE, sourcepath);
    SetDlgItemText(hdlg, IDC_DESTINATIONFILE, "");

    LZStart();
    int16_t result;
    OFSTRUCT of = {};
    if (OpenFile(sourcepath, &of, OF_EXIST) == HFILE_ERROR) {
        if (of.nErrCode == DOSERR_FILE_NOT_FOUND) {
            result = ERROR_NOTFOUND;
        } else if (of.nErrCode == DOSERR_PATH_NOT_FOUND) {
            result = ERROR_BADDISK;
        } else {
            result = ERROR_READ;
        }
    } else {
        result = CopyExpanded(hdlg, sourcepath, directory, counted);
    }
    LZDone();
    return result;
}
