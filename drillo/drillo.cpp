// Drillo's spine: the entry point, the main window procedure and the menu commands.
#include "drillo.h"

#include "drillod.h"
#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "drillo_review.h"
#include "wndclass.h"
#include "wndfiledlg.h"

namespace {

// WinMain gives this name both to the class it registers and to the window it creates. Windows
// finds the class by it, so the two must agree.
const char szAppName[] = "drillo";

// Opens the card list named on the command line; posted at start after New.
const WPARAM IDM_OPENSTART = 108;
// The command line's card list: a DOS path, or a host path (starting with a slash); empty for none.
char startfile[OFS_MAXPATHNAME] = "";

// Gray or enable Save, Save as and Run together.
void EnableFileCommands(HWND hwnd, BOOL enable) {
    MENU_CLASS menu(hwnd);
    menu.Get();
    UINT state = enable ? MF_ENABLED : MF_GRAYED;
    menu.EnableItem(IDM_SAVE, state);
    menu.EnableItem(IDM_SAVEAS, state);
    menu.EnableItem(IDM_RUN, state);
}

// Sound and Random: bit 0 is the switch; bit 1 (a wave device exists) is kept.
BYTE ToggleOption(HWND hwnd, UINT id, BYTE value) {
    MENU_CLASS menu(hwnd);
    menu.Get();
    // The caller stores the result, so mark and setting change together: 3 becomes 2 and loses its
    // mark, 2 becomes 3 and gains one.
    if (value & 1) {
        menu.CheckItem(id, MF_UNCHECKED);
        return BYTE(value & 2);
    }
    menu.CheckItem(id, MF_CHECKED);
    return BYTE(value | 1);
}

void CommandNew(HWND hwnd) {
    if (card.Getlen() && FileMessage(hwnd) == IDCANCEL) return;
    card.Free();
    EnableFileCommands(hwnd, FALSE);
    global.Setall(1);
    global.Setsimple(1);
    global.Setdfrontcolor(1);  // DARKBLUE
    global.Setfrontflag(0);
    global.Setdbackcolor(4);  // DARKRED
    global.Setbackflag(0);
    global.Setvertical(1);
    global.Setbuttons(0);
    KeepCardListAsSaved();
}

// The steps of Open after its dialog, for the file fc now names.
void ReadChosenFile(HWND hwnd) {
    if (!FileRead(hwnd)) return;
    lstrcpyn(global.Getfilename(), fc.Getfilename(), int(sizeof global.filename));
    EnableFileCommands(hwnd, card.Getlen() != 0);
}

// Opens the command line's card list as Open does once its dialog chose it.
void OpenStartFile(HWND hwnd) {
    char dospath[OFS_MAXPATHNAME];
    if (startfile[0] != '/' || !HostPathToDos(startfile, dospath, sizeof dospath)) {
        lstrcpyn(dospath, startfile, int(sizeof dospath));
    }
    lstrcpyn(fc.Getfilename(), dospath, int(sizeof fc.filename));
    if (OpenFile(dospath, &fc.of, OF_PARSE) == HFILE_ERROR || !TakeReopenPath(&fc)) {
        fc.FileMessage(hwnd, FILEMSG_NOOPEN);
        return;
    }
    ReadChosenFile(hwnd);
}

// At start: the command line's list, then the About box. About is posted only now, so that it does
// not open inside the loop of a message about the file.
void CommandOpenStart(HWND hwnd) {
    if (!startfile[0]) return;
    OpenStartFile(hwnd);
    startfile[0] = 0;
    PostMessage(hwnd, WM_COMMAND, IDM_ABOUT, 0);
}

void CommandOpen(HWND hwnd) {
    if (card.Getlen() && FileMessage(hwnd) == IDCANCEL) return;
    fc.Setdefaultspec("*.crd");
    if (!fc.FileOpen(hwnd, 1)) return;
    ReadChosenFile(hwnd);
}

void CommandSaveas(HWND hwnd) {
    fc.Setdefaultspec("*.crd");
    fc.Setfilespec("");
    if (fc.FileSaveas(hwnd, 1)) FileWrite(hwnd, 0);
}

void CommandSave(HWND hwnd) {
    // An empty name sends Save through the dialog. FileWrite gets 1 for the kept name, 0 for one
    // just chosen.
    if (global.Getfilename()[0]) FileWrite(hwnd, 1);
    else CommandSaveas(hwnd);
}

void CommandAbout(HWND hwnd) {
    DIALOGBOX_CLASS dialog(global.Gethinstance(), hwnd);
    dialog.DialogBox(HELPABOUT, "HELPABOUTDB");
    global.Setstart(1);
}

void CommandSetup(HWND hwnd) {
    DIALOGBOX_CLASS dialog(global.Gethinstance(), hwnd);
    dialog.DialogBox(CARDSSETUP, "CARDSSETUPDB");
}

void CommandEdit(HWND hwnd) {
    DIALOGBOX_CLASS dialog(global.Gethinstance(), hwnd);
    dialog.DialogBox(CARDSEDIT, "CARDSEDITDB");
    // The list may have gained its first card or lost its last one in the dialog.
    EnableFileCommands(hwnd, card.Getlen() != 0);
}

void Command(HWND hwnd, WPARAM id) {
    switch (id) {
    case IDM_NEW: CommandNew(hwnd); break;
    case IDM_SETUP: CommandSetup(hwnd); break;
    case IDM_EDIT: CommandEdit(hwnd); break;
    case IDM_OPEN: CommandOpen(hwnd); break;
    case IDM_SAVE: CommandSave(hwnd); break;
    case IDM_SAVEAS: CommandSaveas(hwnd); break;
    case IDM_EXIT: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case IDM_RUN: CommandRun(hwnd); break;
    case IDM_SOUND: global.Setsound(ToggleOption(hwnd, IDM_SOUND, global.Getsound())); break;
    case IDM_RANDOM: global.Setrandom(ToggleOption(hwnd, IDM_RANDOM, global.Getrandom())); break;
    case IDM_REVIEW: ToggleReviewSchedule(hwnd); break;
    case IDM_HELPINDEX: HELP_CLASS(hwnd, szHelpFile).HelpIndex(); break;
    case IDM_HELPCOMMANDS: HELP_CLASS(hwnd, szHelpFile).Help(HELPID_COMMANDS); break;
    case IDM_ABOUT: CommandAbout(hwnd); break;
    case IDM_OPENSTART: CommandOpenStart(hwnd); break;
    default: break;
    }
}

// Whether the card list may go: it is as last read or written, or the user answered "Save current
// card list?" with No, or with Yes and the save wrote it. A second close while the question is open
// (the close box again, the session's end) waits for that answer.
BOOL MayEnd(HWND hwnd) {
    static BOOL asking = FALSE;
    if (!CardListChanged()) return TRUE;
    if (asking) return FALSE;
    asking = TRUE;
    const BOOL may = FileMessage(hwnd) != IDCANCEL;
    asking = FALSE;
    return may;
}

void End(HWND hwnd) {
    global.Cleanup();
    DestroyWindow(hwnd);
}

// The command line as one path: blanks around it and the quotes of a quoted path go.
void KeepStartFile(LPCSTR cmdline) {
    while (*cmdline == ' ') cmdline++;
    const BOOL quoted = *cmdline == '"';
    lstrcpyn(startfile, cmdline + (quoted ? 1 : 0), int(sizeof startfile));
    int n = lstrlen(startfile);
    while (n > 0 && startfile[n - 1] == ' ') n--;
    if (quoted && n > 0 && startfile[n - 1] == '"') n--;
    startfile[n] = 0;
}

}  // namespace

namespace drillo {

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        global.Setup();
        if (waveOutGetNumDevs() >= 1) {
            global.Setsound(3);
        } else {
            global.Setsound(0);
            MENU_CLASS menu(hwnd);
            menu.Get();
            menu.CheckItem(IDM_SOUND, MF_UNCHECKED);
            menu.EnableItem(IDM_SOUND, MF_GRAYED);
        }
        ReviewStart(hwnd);
        PostMessage(hwnd, WM_COMMAND, IDM_NEW, 0);
        // The card list handed over opens first (and posts About when its messages are answered); the
        // About box greets the user over it.
        PostMessage(hwnd, WM_COMMAND, startfile[0] ? IDM_OPENSTART : WPARAM(IDM_ABOUT), 0);
        return 0;
    case WM_PAINT:
        if (!IsIconic(hwnd)) global.Paint(hwnd);
        else ValidateRect(hwnd, nullptr);  // a minimized window shows its icon, nothing of the picture
        return 0;
    case WM_CLOSE:
        if (MayEnd(hwnd)) End(hwnd);
        return 0;
    case WM_QUERYENDSESSION: return MayEnd(hwnd);
    case WM_ENDSESSION:
        if (wparam) End(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_COMMAND: Command(hwnd, wparam); return 0;
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

}  // namespace drillo

int WinMain(HINSTANCE hinstance, HINSTANCE hprevinstance, LPSTR lpszcmdparam, int) {
    WND_CLASS wndclass(hinstance, szAppName, drillo::WNDPROC);
    wndclass.style(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    wndclass.LoadIcon();
    wndclass.lpszMenuName();
    wndclass.Register(hprevinstance);

    SeedRandom(LOWORD(GetCalendarTime()));
    global.Sethinstance(hinstance);
    fc.Sethinstance(hinstance);
    fc.Setapplicationname("Quizzle");
    KeepStartFile(lpszcmdparam ? lpszcmdparam : "");

    WINDOWACCEL_CLASS window(hinstance, szAppName);
    window.Setwindowname("Quizzle");
    window.Create();
    window.DisplayMaximized();
    window.LoadAccelerators();
    return window.AccelMessage();
}
