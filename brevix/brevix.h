// Brevix's entry point, main window and the run: the steps posted one after another, the error codes
// and their messages, the closing message and hard mode.
#pragma once

#include "wndclass.h"

// Commands the main window posts itself.
enum {
    IDM_START = 100,      // the run: directories, copying, the program group
    IDM_PROFILES = 101,   // profile entries and programs
    IDM_UNINSTALL = 102,  // /UNINSTALL=: taking an installation back
};

// The run's error codes; bit 3 marks a per-file error the user may skip.
enum {
    ERROR_SCRIPTEND = 1,
    ERROR_DIRECTORY = 2,
    ERROR_BADDISK = 3,
    ERROR_GROUP = 4,
    ERROR_PROFILE = 5,
    ERROR_PROGRAM = 6,
    ERROR_QUIT = 7,
    ERROR_SKIPPABLE = 8,
    ERROR_READ = 9,
    ERROR_SUBDIRECTORY = 10,
    ERROR_WRITE = 11,
    ERROR_COPY = 12,
    ERROR_NOTFOUND = 15,
};

// The string table.
enum {
    IDS_ERROR = 1,
    IDS_WARNING = 2,
    IDS_READING = 3,
    IDS_WRITING = 4,
    IDS_COPYING = 5,
    IDS_NOTFOUND = 6,
    IDS_CREATING = 7,
    IDS_BADDISK = 8,
    IDS_GROUP = 9,
    IDS_PROFILE = 10,
    IDS_PROGRAM = 11,
    IDS_ABORTED = 12,
    IDS_SKIP = 13,
    IDS_EXISTS = 14,
    IDS_INSTALLFROM = 15,
    IDS_INSTALLTO = 16,
    IDS_SOURCEFILE = 17,
    IDS_DESTINATIONFILE = 18,
    IDS_INSERTDISK = 19,
    IDS_QUIT = 20,
    IDS_BADSCRIPT = 21,
    IDS_SUCCESSFUL = 22,
    IDS_WITHERRORS = 23,
    IDS_ABORT = 24,
    IDS_STATUS = 25,
};

extern INSTANCE_CLASS hinstance;  // every resource is loaded through it
extern char caption[41];          // of every message box: "Brevix"
extern WORD installerror;         // the run's error code; chooses the closing message
extern BYTE hard;                 // started with the command line "hard"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show);

// The main window procedure, in a namespace of its own because the platform's type of window
// procedures has the same name.
namespace brevix {
LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
}

// Shows the message of an error code in a box owned by hwnd; returns the button pressed.
int ErrorMessage(HWND hwnd, WORD code);
// Shows string id in a box owned by hwnd with the caption "Brevix"; returns the button pressed.
int MessageString(HWND hwnd, UINT id, UINT type);
// Asks "Quit installation"; TRUE for Yes, and when the box got no answer.
BOOL QuitInstallation(HWND hwnd);
// Paints the main window: the gradient with the script's title.
void PaintWindow(HWND hwnd);
// Hard mode, after the message loop: starts the destination's setup.exe with "del", hidden.
void RunSetupDel();

// The dialogs, string table and icon.
const RESOURCETABLE* BrevixResources();
