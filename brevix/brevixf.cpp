// Copying the file list from the source disks, expanded through LZEXPAND.
#include "brevixf.h"

#include "brevix.h"
#include "brevixc.h"
#include "brevixd.h"
#include "brevixl.h"
#include "brevixs.h"
#include "brevixu.h"

#include <string>
#include <vector>

char startfolder[DIRECTORY_SIZE] = {};
WORD filestotal = 0;
WORD filesdone = 0;
int16_t disk = 0;
int16_t stepresult = 0;
int16_t quit = 0;

namespace {

const int kTries = 5;
const int kPathSize = 2 * LONGLINE_SIZE;
const LONG kKeepAliveBytes = 1L << 20;  // a few milliseconds of expansion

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
        if (result == 0 || quit) break;
        tries += (result == ERROR_BADDISK && SourceOnDriveA()) ? kTries : 1;
    } while (tries < kTries);
    return result;
}

// The name after the last backslash of a path.
LPCSTR LastComponent(LPCSTR path) {
    LPCSTR slash = lstrrchr(path, '\\');
    return (slash && *slash == '\\') ? slash + 1 : path;
}

DWORD copysum = 0;  // the CRC-32 of the bytes the copy in hand has written, for the uninstall record

// After each piece of a copy its bytes are summed; now and then the dialogs get their messages: the
// status dialog repaints and shows the file's paths, and Escape there asks whether to quit. FALSE
// once the user has quit.
BOOL KeepAlive(const void* piece, LONG size, LONG written, LPARAM data) {
    copysum = Crc32(copysum, piece, size_t(size));
    static LONG looked = 0;  // bytes written when the messages were last looked at
    if (written >= looked && written - looked < kKeepAliveBytes) return !quit;
    looked = written;
    const HWND hdlg = HWND(data);
    MSG msg;
    while (!quit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));  // for the loop that waits for it
            quit = 1;
            break;
        }
        if (!IsDialogMessage(hdlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !quit;
}

// A file expanded in full, waiting in its new version beside its place to be put there together
// with the files after it: one sync of the disk for many files instead of one each.
struct WaitingFile {
    std::string line, sourcepath, destinationpath;
};

std::vector<WaitingFile> waiting;
std::vector<std::string> again;  // the lines of files that could not take their places
BOOL placealone = FALSE;         // ... are tried on their own

void Installed(const WaitingFile& file) { Log("installed " + file.sourcepath + " as " + file.destinationpath); }

// Puts the waiting files in their places; the lines of those that fail go to again.
void CommitWaiting() {
    if (waiting.empty()) return;
    std::vector<WaitingFile> files;
    files.swap(waiting);
    std::vector<int> errors(files.size(), DOSERR_INVALID_HANDLE);
    // Their entries reach the disk before they take their places: a run cut short now is undone.
    SyncRecord();
    CommitWaitingReplacements(errors.data(), int(errors.size()));
    for (size_t i = 0; i < files.size(); i++) {
        if (errors[i]) {
            Log("not put in place (DOS error " + std::to_string(errors[i]) + "): " + files[i].destinationpath);
            filesdone--;
            again.push_back(files[i].line);
        } else {
            Installed(files[i]);
        }
    }
}

// Copies the source file, open as source (closed here), to the destination directory under its
// expanded name; a counted file of the file list waits there to be put in place with the files after
// it (PlaceWaitingFiles).
int16_t CopyExpanded(HWND hdlg, LPCSTR line, LPCSTR sourcepath, HFILE source, LPCSTR directory, BOOL counted) {
    char expanded[OFS_MAXPATHNAME] = {};
    GetExpandedName(sourcepath, expanded);
    char destinationpath[kPathSize];
    lstrcpyn(destinationpath, directory, sizeof destinationpath);
    const int length = lstrlen(destinationpath);
    lstrcpyn(destinationpath + length, LastComponent(expanded), int(sizeof destinationpath) - length);
    SetDlgItemText(hdlg, IDC_DESTINATIONFILE, destinationpath);

    const HFILE from = LZInit(source);
    if (from < 0) {
        _lclose(source);
        return ERROR_READ;
    }
    // The file is expanded into a new version beside its place (made by the platform under a name no
    // one can guess, never through a link) and put there only when whole: a damaged or cut source, or
    // a quit, leaves no half-written file behind, and an installed copy stays as it was.
    int16_t result = 0;
    OFSTRUCT destinationof = {};
    // In a directory this run made, nothing was there before (and asking costs a look at the folder).
    const BOOL existed = !MadeInThisRun(directory) &&
                         OpenFile(destinationpath, &destinationof, OF_EXIST) != HFILE_ERROR;
    int error = 0;
    const HFILE to = OpenReplacement(destinationpath, &error);
    if (to == HFILE_ERROR) {
        result = ERROR_WRITE;
    } else {
        copysum = 0;
        const LONG copied = LZCopyProgress(from, to, KeepAlive, LPARAM(hdlg));
        if (copied == LZERROR_ABORTED) {
            result = ERROR_QUIT;
        } else if (copied == LZERROR_WRITE) {
            result = ERROR_WRITE;  // a full disk: the write failed, not the copy
        } else if (copied <= 0) {
            result = ERROR_COPY;
        }
        const WaitingFile file{line, sourcepath, destinationpath};
        // The record says what is about to take its place before it may.
        if (result == 0 && !RecordFile(destinationpath, existed, copysum)) result = ERROR_WRITE;
        if (result) {
            DiscardReplacement(to);
        } else if (counted && !placealone) {
            // As many wait as the host lets the platform keep open; then they take their places.
            if (CommitReplacementLater(to) == DOSERR_TOO_MANY_OPEN_FILES) {
                CommitWaiting();
                CommitReplacementLater(to);
            }
            waiting.push_back(file);
        } else if (!SyncRecord()) {
            DiscardReplacement(to);
            result = ERROR_WRITE;
        } else if (CommitReplacement(to) != 0) {
            result = ERROR_WRITE;
        } else {
            Installed(file);
        }
    }
    LZClose(from);
    if (result == 0 && counted) filesdone++;
    return result;
}

// Installs the file of a file line, asking what to do while it fails (skip it, try again, quit).
void InstallLine(HWND hdlg, LPCSTR line) {
    for (;;) {
        stepresult = TryInstall(hdlg, line);
        if (stepresult == 0) break;
        if (quit) {
            // The user quit during the copy: the step ends, with nothing more to ask.
            stepresult = ERROR_QUIT;
            break;
        }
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
}

}  // namespace

// The folder the disk in hand is read from: source; but when source lies on a drive that is not
// mapped (an unattended run started in the first disk's folder, with no drive A:), that folder, and
// for a later disk its sibling DISK2, DISK3, ... as brevix-disk make lays a set out.
void SourceFolder(LPSTR folder, int size) {
    lstrcpyn(folder, source, size);
    if (!startfolder[0] || !IsCharAlpha(source[0]) || source[1] != ':' || IsDriveMapped((source[0] & ~0x20) - 'A'))
        return;
    char first[kPathSize];
    lstrcpyn(first, startfolder, sizeof first);
    if (disk > 0) {
        LPSTR slash = lstrrchr(first, '\\');
        if (slash && *slash == '\\') *slash = 0;
        const int length = lstrlen(first);
        wsprintfn(first + length, int(sizeof first) - length, "\\DISK%d", disk + 1);
    }
    LPCSTR rest = source + 2;
    while (*rest == '\\') rest++;
    wsprintfn(folder, size, "%s%s%s", first, *rest ? "\\" : "", rest);
}

// A file that cannot take its place (its disk failed it, a directory took its name) is not installed:
// it goes through the questions again, copied and put in place on its own.
void PlaceWaitingFiles(HWND hdlg) {
    CommitWaiting();
    const int16_t result = stepresult;
    placealone = TRUE;
    std::vector<std::string> lines;
    lines.swap(again);
    for (const std::string& line : lines) {
        if (quit) break;
        InstallLine(hdlg, line.c_str());
        if (stepresult) break;
    }
    placealone = FALSE;
    if (stepresult == 0) stepresult = result;
}

void CopyNextFile(HWND hdlg) {
    char line[SHORTLINE_SIZE];
    stepresult = ReadLine(line, sizeof line);
    if (stepresult == 0 && lstrstr(line, "@@DISK@@") >= 0) {
        // A disk change before any file has been processed asks for nothing: the first disk is in.
        if (filesdone > 0) AskForNextDisk(hdlg);
        return;
    }
    if (stepresult == 0) InstallLine(hdlg, line);
    // The waiting files take their places when the list ends, in full, early or because the user quit
    // (and before, when no more may wait); those that could not go through the questions again.
    if (!again.empty() || filesdone >= filestotal || stepresult || quit) PlaceWaitingFiles(hdlg);
    if (stepresult == 0) UpdateGauge(hdlg);
}

int16_t InstallFile(HWND hdlg, LPCSTR line, BOOL counted) {
    char sourcepath[kPathSize];
    SourceFolder(sourcepath, sizeof sourcepath);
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
    const HFILE source = OpenFile(sourcepath, &of, OF_READ);
    if (source == HFILE_ERROR) {
        if (of.nErrCode == DOSERR_FILE_NOT_FOUND) {
            result = ERROR_NOTFOUND;
        } else if (of.nErrCode == DOSERR_PATH_NOT_FOUND) {
            result = ERROR_BADDISK;
        } else {
            result = ERROR_READ;
        }
    } else {
        result = CopyExpanded(hdlg, line, sourcepath, source, directory, counted);
    }
    LZDone();
    return result;
}
