// Brevix's spine: the entry point, the main window procedure and the run as posted messages.
#include "brevix.h"

#include <cstdio>
#include <string>

#include "brevixc.h"
#include "brevixd.h"
#include "brevixf.h"
#include "brevixm.h"
#include "brevixp.h"
#include "brevixl.h"
#include "brevixs.h"
#include "brevixu.h"

INSTANCE_CLASS hinstance;
char caption[41] = {};
WORD installerror = 0;
BYTE hard = 0;

namespace {

const char szAppName[] = "Brevix";

BYTE closing = 0;       // the closing message is up or has been shown
BYTE running = 0;       // a step is in progress, perhaps with its dialog open
BYTE closewanted = 0;   // the window was closed during a step: the step quits, then the run closes
BYTE scriptfailed = 0;  // the script could not be read
BYTE uninstalling = 0;  // the uninstall (1) or the rollback (2) waits for the Program Manager
BYTE tookback = 0;      // what the run did is taken back: 1 as asked (a quit, /ROLLBACK), 2 as it made only directories
int uninstallleft = 0;  // what the uninstall left in place
int uninstallexit = EXIT_INSTALLED;
std::string uninstallcommands;

void PostClose(HWND hwnd) { PostMessage(hwnd, WM_CLOSE, 0, 0); }

// The record of the installation into destination is begun; one that cannot be trusted stops the
// run with code 1, named.
BOOL StartRecord(HWND hwnd) {
    if (BeginRecord()) return TRUE;
    if (silent) {
        SilentAnswer(RecordRefusal().c_str(), MB_OK);
    } else {
        MessageBox(hwnd, RecordRefusal().c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    }
    installerror = ERROR_SCRIPTEND;
    stop = 1;
    return FALSE;
}

// Whether a file can be made in the destination (a read-only one fails every file): a new version of
// a file that is never put in place.
BOOL DestinationWritable() {
    if (!lstrchr(destination, '\\')) return TRUE;
    char probe[DIRECTORY_SIZE + 16];
    wsprintfn(probe, sizeof probe, "%s\\BREVIX.$$$", destination);
    int error = 0;
    const HFILE file = OpenReplacement(probe, &error);
    if (file == HFILE_ERROR) return FALSE;
    DiscardReplacement(file);
    return TRUE;
}

// The warning of code 2, then a line that names the destination.
void NameTheDestination(HWND hwnd) {
    ErrorMessage(hwnd, ERROR_DIRECTORY);
    char text[DIRECTORY_SIZE + 64];
    wsprintfn(text, sizeof text, "The destination %s cannot be made or written.", destination);
    SilentAnswer(text, MB_OK);
}

// Step A: the destination, asked for until it is accepted or the user quits.
void AskDestination(HWND hwnd, DIALOGBOX_CLASS& dialog) {
    if (silent) {
        // No question: the script's destination, or /DIR='s; one that exists is used.
        Log(std::string("destination ") + destination);
        if (!StartRecord(hwnd)) return;
        installerror = 0;
        if (lstrchr(destination, '\\')) installerror = WORD(MakeDirectory(hwnd, destination, TRUE));
        if (installerror == 0 && !DestinationWritable()) installerror = ERROR_DIRECTORY;
        if (installerror) {
            NameTheDestination(hwnd);
            stop = 1;
        }
        return;
    }
    for (;;) {
        WORD error = ERROR_QUIT;
        if (dialog.DialogBoxParam(DIRECTORY, MAKEINTRESOURCE(IDD_DIRECTORY), 0) == 1) {
            if (!StartRecord(hwnd)) return;
            error = 0;
            if (lstrchr(destination, '\\')) error = WORD(MakeDirectory(hwnd, destination, 0));
        }
        installerror = error;
        if (error == 0) return;
        if (QuitInstallation(hwnd)) {
            stop = 1;
            return;
        }
    }
}

// Step C: the file count, and the status dialog that copies the files.
void CopyFiles(DIALOGBOX_CLASS& dialog) {
    char line[SHORTLINE_SIZE];
    if (ReadLine(line, sizeof line)) {
        installerror = ERROR_SCRIPTEND;
        stop = 1;
        return;
    }
    const int16_t count = GetCount(line);
    if (count <= 0) {
        filestotal = 0;
        return;
    }
    filestotal = WORD(count);
    const int16_t result = silent == SHOW_NOTHING ? CopyWithoutDialog()
                                                  : int16_t(dialog.DialogBox(STATUS, MAKEINTRESOURCE(IDD_STATUS)));
    if (result) {
        installerror = WORD(result);
        stop = 1;
    }
}

// Step E: what follows the group step.
void AfterGroup(HWND hwnd) {
    if (!stop && version > 110) {
        PostMessage(hwnd, WM_COMMAND, IDM_PROFILES, 0);
    } else {
        PostClose(hwnd);
    }
}

// Step D: the Program Manager group.
void CreateGroup(HWND hwnd) {
    if (noicons) {
        Log("no program group (/NOICONS)");
        if (SkipGroup()) {
            installerror = ERROR_GROUP;
            stop = 1;
            PostClose(hwnd);
            return;
        }
        AfterGroup(hwnd);
        return;
    }
    switch (StartGroup(hwnd)) {
    case GROUP_SENT: return;  // the server's terminate goes on (step E)
    case GROUP_STOPPED: break;
    case GROUP_FAILED:
        installerror = ERROR_GROUP;
        ErrorMessage(hwnd, ERROR_GROUP);
        stop = 1;
        break;
    case GROUP_NOSERVER:
        // Nobody to wait for: the warning, then on as after a conversation.
        installerror = ERROR_GROUP;
        ErrorMessage(hwnd, ERROR_GROUP);
        AfterGroup(hwnd);
        return;
    }
    if (stop) PostClose(hwnd);
}

// The run, steps A to D.
void Run(HWND hwnd) {
    DIALOGBOX_CLASS dialog(hinstance.Gethinstance(), hwnd);
    AskDestination(hwnd, dialog);
    if (stop) {
        PostClose(hwnd);
        return;
    }
    if (!silent && dialog.DialogBoxParam(DIRECTORY, MAKEINTRESOURCE(IDD_DIRECTORY), 1) != 1 && QuitInstallation(hwnd)) {
        installerror = ERROR_QUIT;
        stop = 1;
        PostClose(hwnd);
        return;
    }
    CopyFiles(dialog);
    if (stop) {
        PostClose(hwnd);
        return;
    }
    CreateGroup(hwnd);
}

// Step F.
void Profiles(HWND hwnd) {
    const int16_t code = ProfilesAndPrograms();
    if (code) {
        installerror = WORD(code);
        ErrorMessage(hwnd, WORD(code));
    }
    PostClose(hwnd);
}

// Whether the run takes back what it did: 1 when the user quit it or an unattended run with /ROLLBACK
// failed; 2 when it failed before it installed anything but directories (no record is left for them).
BYTE TakeBackWanted() {
    if (installerror == 0 || scriptfailed) return 0;
    if (silent ? rollback : installerror == ERROR_QUIT) return 1;
    return RunInstalledAnything() ? 0 : 2;
}

// The files and directories of the run, after its profile entries and group.
void FinishTakeBack() {
    uninstalling = 0;
    GroupUndone(RunStart());
    UndoFiles(RunStart());
}

// Takes back what the run did, in reverse, as an uninstall does; TRUE while the Program Manager's part
// is on its way (its end finishes the rest and closes the window again).
BOOL StartTakeBack(HWND hwnd) {
    Log("taking back what this run did");
    UndoProfiles(RunStart());
    const std::string commands = UndoGroupCommands(RunStart());
    if (!commands.empty()) {
        uninstallcommands = commands;
        uninstalling = 2;
        ddestate = 0;
        if (StartCommands(hwnd, uninstallcommands) == GROUP_SENT) return TRUE;
        Log("the Program Manager did not answer: the group and its items stay");
    }
    FinishTakeBack();
    return FALSE;
}

void Close(HWND hwnd) {
    if (closing || uninstalling == 2) return;
    if (uninstallpath[0]) {
        // Closed while the uninstall waits for the Program Manager: the record stays for another try.
        closing = 1;
        uninstallexit = EXIT_ABORTED;
        DestroyWindow(hwnd);
        return;
    }
    if (running && statusdialog) {
        // Closed during the copy (Alt+F4, the window's close button): the status dialog asks whether
        // to quit, as Escape there does.
        PostMessage(statusdialog, WM_CLOSE, 0, 0);
        return;
    }
    if (running) {
        // Closed from the desktop while a step runs: the step's dialog quits as if the user had
        // quit there, and the run closes after it.
        closewanted = 1;
        stop = 1;
        if (dirdialog) PostMessage(dirdialog, WM_COMMAND, IDCANCEL, 0);
        quit = 1;  // an open status dialog ends at its next tick
        return;
    }
    if (!tookback && TakeBackWanted()) {
        tookback = TakeBackWanted();
        if (StartTakeBack(hwnd)) return;  // the Program Manager's part first; its end closes again
    }
    closing = 1;
    FreeScript();
    ddeatom.Delete();
    EndRecord();
    UINT id = IDS_WITHERRORS;
    if (installerror == 0) id = IDS_SUCCESSFUL;
    if (installerror == ERROR_QUIT || tookback == 1) id = IDS_ABORT;
    MessageString(hwnd, id, MB_OK | MB_ICONEXCLAMATION);
    DestroyWindow(hwnd);
}

// The detail text of an error code; 0 for the codes that have none.
UINT DetailOf(WORD code) {
    switch (code) {
    case ERROR_DIRECTORY:
    case ERROR_SUBDIRECTORY: return IDS_CREATING;
    case ERROR_BADDISK: return IDS_BADDISK;
    case ERROR_GROUP: return IDS_GROUP;
    case ERROR_PROFILE: return IDS_PROFILE;
    case ERROR_PROGRAM: return IDS_PROGRAM;
    case ERROR_QUIT: return IDS_ABORTED;
    case ERROR_READ: return IDS_READING;
    case ERROR_WRITE: return IDS_WRITING;
    case ERROR_COPY: return IDS_COPYING;
    case ERROR_NOTFOUND: return IDS_NOTFOUND;
    default: return 0;
    }
}

// Ends the uninstall: a message (or its log line) and the window closes.
void EndUninstall(HWND hwnd, LPCSTR text, int exitcode) {
    uninstallexit = exitcode;
    if (silent) {
        SilentAnswer(text, MB_OK);
    } else {
        MessageBox(hwnd, text, caption, MB_OK | MB_ICONINFORMATION);
    }
    closing = 1;
    DestroyWindow(hwnd);
}

// After the Program Manager: the files and directories.
void FinishUninstall(HWND hwnd) {
    uninstalling = 0;
    GroupUndone();
    uninstallleft += UndoFiles();
    RemoveRecord();
    char text[DIRECTORY_SIZE + 96];
    if (uninstallleft) {
        wsprintfn(text, sizeof text, "%s is removed; %d thing(s) stay in place.", title, uninstallleft);
    } else {
        wsprintfn(text, sizeof text, "%s is removed.", title);
    }
    EndUninstall(hwnd, text, uninstallleft ? EXIT_WITHERRORS : EXIT_INSTALLED);
}

// /UNINSTALL=: the record read, the question asked, then in reverse order of the installation:
// profile entries, the Program Manager's items and group, files and directories.
void Uninstall(HWND hwnd) {
    char text[2 * DIRECTORY_SIZE + 64];
    if (!LoadRecord(uninstallpath)) {
        if (!RecordRefusal().empty()) {
            EndUninstall(hwnd, RecordRefusal().c_str(), EXIT_BADSCRIPT);
            return;
        }
        // The record an older Brevix kept in the destination is not trusted: a disk could have written it.
        char old[DIRECTORY_SIZE + 16];
        wsprintfn(old, sizeof old, "%s\\UNINSTAL.BRX", uninstallpath);
        if (GetDosFileAttributes(old) != 0xFFFFFFFF) {
            wsprintfn(text, sizeof text, "The uninstall record %s is refused: it was written by an older Brevix.", old);
        } else {
            wsprintfn(text, sizeof text, "There is no installation to remove in %s.", uninstallpath);
        }
        EndUninstall(hwnd, text, EXIT_BADSCRIPT);
        return;
    }
    lstrcpyn(title, RecordTitle(), sizeof title);
    SetWindowText(hwnd, title);
    Log(std::string("uninstall ") + title + " from " + uninstallpath);
    wsprintfn(text, sizeof text, "Remove %s from %s?", title, uninstallpath);
    if (!silent && MessageBox(hwnd, text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EndUninstall(hwnd, "Nothing was removed.", EXIT_ABORTED);
        return;
    }
    UndoProfiles();
    uninstallcommands = UndoGroupCommands();
    uninstalling = 1;
    if (uninstallcommands.empty()) {
        FinishUninstall(hwnd);
    } else if (StartCommands(hwnd, uninstallcommands) != GROUP_SENT) {
        Log("the Program Manager did not answer: the group and its items stay");
        uninstallleft++;
        FinishUninstall(hwnd);
    }
}

void AppendString(LPSTR text, int size, UINT id) {
    char piece[128];
    if (hinstance.LoadString(id, piece, sizeof piece) <= 0) return;
    const int length = lstrlen(text);
    lstrcpyn(text + length, piece, size - length);
}

}  // namespace

int MessageString(HWND hwnd, UINT id, UINT type) {
    char text[128] = {};
    hinstance.LoadString(id, text, sizeof text);
    if (silent) return SilentAnswer(text, type);
    return MessageBox(hwnd, text, caption, type);
}

BOOL QuitInstallation(HWND hwnd) {
    if (closewanted) return TRUE;  // the window has been closed: that was the answer
    // No answer at all (the box could not be shown, or the program is being ended) quits too.
    const int answer = MessageString(hwnd, IDS_QUIT, MB_YESNO | MB_ICONQUESTION);
    return answer == IDYES || answer == 0;
}

int ErrorMessage(HWND hwnd, WORD code) {
    char text[256] = {};
    const bool skippable = (code & ERROR_SKIPPABLE) != 0;
    UINT type = MB_OK | MB_ICONEXCLAMATION;
    if (skippable) {
        type = MB_YESNOCANCEL | MB_ICONQUESTION;
    } else if (code == ERROR_BADDISK) {
        type = MB_OKCANCEL | MB_ICONEXCLAMATION;
    }
    AppendString(text, sizeof text, skippable ? IDS_ERROR : IDS_WARNING);
    // "creating directory(s)" was written for the prefix "Error: "; after "Warning: Error" it needs a blank.
    if (code == ERROR_DIRECTORY) lstrcat(text, " ");
    if (const UINT detail = DetailOf(code)) AppendString(text, sizeof text, detail);
    if (skippable) AppendString(text, sizeof text, IDS_SKIP);
    if (silent) return SilentAnswer(text, type);
    return MessageBox(hwnd, text, caption, type);
}

void PaintWindow(HWND hwnd) { PaintGradient(hwnd, topcolor, bottomcolor, title, titlestyle); }

void RunSetupDel() {
    char command[DIRECTORY_SIZE + 16];
    lstrcpy(command, destination);
    lstrcat(command, "\\setup.exe del");
    WinExec(command, SW_HIDE);
}

namespace brevix {

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        ddestate = 0;
        if (uninstallpath[0]) {
            PostMessage(hwnd, WM_COMMAND, IDM_UNINSTALL, 0);
            return 0;
        }
        if (LoadScript()) {
            FreeScript();
            scriptfailed = 1;
            MessageString(hwnd, IDS_BADSCRIPT, MB_OK | MB_ICONEXCLAMATION);
            closing = 1;  // no closing message after this one
            DestroyWindow(hwnd);
            return 0;
        }
        if (givendir[0]) lstrcpyn(destination, givendir, sizeof destination);
        Log(std::string("script ") + title);
        SetWindowText(hwnd, title);
        PostMessage(hwnd, WM_COMMAND, IDM_START, 0);
        return 0;
    case WM_PAINT:
        if (!IsIconic(hwnd)) PaintWindow(hwnd);
        else ValidateRect(hwnd, nullptr);  // a minimized window shows its icon
        return 0;
    case WM_COMMAND:
        if (wparam == IDM_START || wparam == IDM_PROFILES) {
            running = 1;
            if (wparam == IDM_START) {
                Run(hwnd);
            } else {
                Profiles(hwnd);
            }
            running = 0;
            if (closewanted) {
                // The run was cut short: nothing else went wrong, so it was aborted.
                if (installerror == 0) installerror = ERROR_QUIT;
                PostClose(hwnd);
            }
        } else if (wparam == IDM_UNINSTALL) {
            Uninstall(hwnd);
        } else {
            return DefWindowProc(hwnd, message, wparam, lparam);
        }
        return 0;
    case WM_DDE_ACK: GroupAck(hwnd, wparam, lparam); return 0;
    case WM_DDE_TERMINATE:
        if (GroupTerminate(hwnd, wparam)) {
            if (uninstalling) {
                if (dderefused) {
                    Log("the Program Manager refused to remove the group or its items");
                    uninstallleft++;
                }
                if (uninstalling == 2) {
                    FinishTakeBack();
                    PostClose(hwnd);
                } else {
                    FinishUninstall(hwnd);
                }
                return 0;
            }
            GroupAfter();  // what the server did, refused commands or not
            // Commands the server refused are told, and the run goes on as after a server that did them.
            if (dderefused) {
                installerror = ERROR_GROUP;
                ErrorMessage(hwnd, ERROR_GROUP);
            }
            AfterGroup(hwnd);
        }
        return 0;
    case WM_CLOSE: Close(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

}  // namespace brevix

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int) {
    hinstance.Sethinstance(instance);
    lstrcpy(caption, szAppName);
    WND_CLASS wndclass(instance, szAppName, brevix::WNDPROC);
    wndclass.style(CS_VREDRAW | CS_HREDRAW);
    wndclass.wc.hIcon = hinstance.LoadIcon(MAKEINTRESOURCE(2));
    wndclass.Register(previous);

    // The run that the window's creation starts reads it.
    hard = (cmdline && lstrcmp(cmdline, "hard") == 0) ? 1 : 0;
    if (!hard && ReadCommandLine(cmdline)) {
        std::fprintf(stderr, "brevix: unknown switch or bad value: %s\n", badswitch);
        return EXIT_BADSCRIPT;
    }
    if (logpath[0] && !OpenLog(logpath)) {
        std::fprintf(stderr, "brevix: cannot create the log %s\n", logpath);
        return EXIT_BADSCRIPT;
    }
    // An install disk's script says where files go and what runs: unless the user trusts the disk
    // (confine=0 in platform.ini's [brevix]), nothing of it reaches past the prefix. The log is the
    // administrator's own choice, made on the command line, so it is open before.
    ConfineWrites("brevix");
    if (GetCurrentDir(0, startfolder, DIRECTORY_SIZE) != 0) startfolder[0] = 0;

    WINDOWMESSAGE_CLASS window(instance, szAppName);
    window.Create();
    if (window.Gethwnd() && silent != SHOW_NOTHING) window.DisplayMaximized();
    const int code = window.Message();
    if (hard) RunSetupDel();
    if (uninstallpath[0]) {
        Log("result: code " + std::to_string(uninstallexit));
    } else if (scriptfailed) {
        Log("the script could not be read");
        Log("result: code " + std::to_string(ERROR_SCRIPTEND));
    } else {
        Log("result: code " + std::to_string(installerror));
    }
    CloseLog();
    if (uninstallpath[0]) return uninstallexit;
    if (silent) return scriptfailed ? EXIT_BADSCRIPT : ExitCodeOf(installerror);
    return code;
}
