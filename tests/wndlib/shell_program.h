// A small program written over the shell wrappers, for the tests that need windows: a maximized main
// window with a menu, accelerators and a test dialog. Tests hand it work through the hooks below and
// start it with automation::Session(ShellWinMain, ShellResources()).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16.h"

namespace shelltest {

enum {
    kRun = 900,  // menu Test, Run: runs on_command
    kGrayMe = 901,
    kCheckMe = 902,
    kCtrlT = 903,   // accelerator Ctrl+T
    kF2 = 904,      // accelerator F2
    kQuitCode = 7,  // what the main window posts when it is destroyed
};
// Controls of the dialog "TESTDB".
enum {
    kName = 10,
    kNumber = 11,
    kCheck = 12,
    kRadio1 = 13,
    kRadio2 = 14,
    kRadio3 = 15,
    kLabel = 16,
    kCombo = 17,
    kList = 18
};

extern const char kClassName[];   // the main window's class, menu, accelerators and icon
extern const char kPlainClass[];  // a class for windows of the tests' own

struct Shell {
    ATOM registered = 0;        // Register(0) of the main class
    ATOM registered_again = 0;  // Register of another class as a second running copy
    HACCEL haccel = 0;
    HWND main = 0;
    std::vector<WORD> commands;            // WM_COMMAND ids the main window got
    std::function<void(HWND)> on_command;  // run for kRun
    std::function<void(HWND)> on_paint;    // when set, WM_PAINT calls it instead of painting
    // The dialog procedure's hooks: called for WM_INITDIALOG and for every WM_COMMAND.
    std::function<void(HWND, LPARAM)> on_initdialog;
    std::function<void(HWND, WORD)> on_dialog_command;
};
extern Shell shell;

int ShellWinMain(HINSTANCE hinstance, HINSTANCE hprevinstance, LPSTR cmdline, int show);
const RESOURCETABLE* ShellResources();
BOOL TESTPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace shelltest
