// Drillo's entry point, main window procedure and commands.
#pragma once

#include "win16.h"

// Menu commands of the main window.
enum {
    IDM_NEW = 100,
    IDM_OPEN = 101,
    IDM_SAVE = 102,
    IDM_SAVEAS = 103,
    IDM_EXIT = 107,
    IDM_SETUP = 110,
    IDM_EDIT = 111,
    IDM_RUN = 112,
    IDM_SOUND = 120,
    IDM_RANDOM = 121,
    IDM_REVIEW = 122,
    IDM_HELPINDEX = 130,
    IDM_HELPCOMMANDS = 131,
    IDM_ABOUT = 133,
};

// The help file, found by WinHelp next to the program, and the context numbers of its topics that the
// program opens (through HELP_CLASS).
constexpr char szHelpFile[] = "drillo.hlp";
enum {
    HELPID_COMMANDS = 2,
    HELPID_CARDSEDIT = 10,
    HELPID_EDITCARD = 11,
    HELPID_SETUP = 12,
    HELPID_DRILL = 13,
    HELPID_FILES = 14,
    HELPID_FIRSTLIST = 15,
};

int WinMain(HINSTANCE hinstance, HINSTANCE hprevinstance, LPSTR lpszcmdparam, int ncmdshow);

// The main window procedure. It lives in a namespace of its own because the platform's type of window
// procedures has the same name.
namespace drillo {
LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
}

// The Run command: drills the card list in flash card dialogs owned by hwnd, then shows the results.
void CommandRun(HWND hwnd);
// A random index below n from the program's one generator: (n * r) / 32768, r in 0..32767.
int16_t RandomIndex(int16_t n);

// The resources of the program: menu, accelerators, icon, dialogs and bitmaps.
const RESOURCETABLE* DrilloResources();
