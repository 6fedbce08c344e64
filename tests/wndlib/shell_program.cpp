// The shell test program: registration, the main window and its loop through the wrappers.
#include "shell_program.h"

#include "prefix_test.h"
#include "wndclass.h"

namespace shelltest {

// Builds a small windowed program for tests to drive: ShellResources supplies its menu,
// accelerators, dialog and icon, and ShellWinMain registers the classes, opens the main window and
// runs the message loop. The window and dialog procedures do little themselves; they hand messages
// to the hooks a test has put in the global shell. Handles, registration results and command ids
// are left in the same object for the test to read. A hook has to be set before the message that
// needs it arrives.
const char kClassName[] = "WLTEST";
const char kPlainClass[] = "WLPLAIN";
Shell shell;

namespace {

// The popup and the three items inside it make four rows, the count given in kMenus. MF_END marks
// the last row of each level.
const MENUITEMDEF kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Test"},
    {0, kRun, "&Run"},
    {0, kGrayMe, "&Gray me"},
    {MF_END, kCheckMe, "&Check me"},
};
const MENURESDEF kMenus[] = {{kClassName, kMenu, 4}};

// Without FVIRTKEY the key is a character code: Ctrl+T arrives as 0x14, the low five bits of 'T'
// (0x54).
const ACCELDEF kAccel[] = {{0, 0x14, kCtrlT}, {FVIRTKEY, VK_F2, kF2}};
const ACCELRESDEF kAccels[] = {{kClassName, kAccel, 2}};

const DLGITEMDEF kItems[] = {
    EditText(kName, 5, 5, 80, 12),
    EditText(kNumber, 5, 20, 80, 12),
    CheckBox("Check", kCheck, 5, 35, 60, 10),
    RadioButton("One", kRadio1, 5, 48, 40, 10),
    RadioButton("Two", kRadio2, 50, 48, 40, 10),
    RadioButton("Three", kRadio3, 95, 48, 40, 10),
    LText("Label", kLabel, 5, 61, 60, 8),
    ComboBox(kCombo, 5, 72, 80, 40),
    ListBox(kList, 100, 5, 80, 60),
    DefPushButton("OK", IDOK, 100, 120, 40, 14),
    PushButton("Cancel", IDCANCEL, 150, 120, 40, 14),
};
const DLGTEMPLATEDEF kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                10,
                                10,
                                200,
                                140,
                                "Test dialog",
                                "Helv",
                                8,
                                kItems,
                                int(sizeof(kItems) / sizeof(kItems[0])),
                                nullptr,
                                nullptr};
const DIALOGRESDEF kDialogs[] = {{"TESTDB", &kDialog}};

// Kept at namespace scope because icons[0] points into these bytes, and resources points at icons,
// after ShellResources has returned.
std::string icon_bytes;
IMAGERESDEF icons[1];
RESOURCETABLE resources;

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        shell.commands.push_back(wparam);
        // The id of each command is recorded above, but just kRun calls the hook.
        if (wparam == kRun && shell.on_command) shell.on_command(hwnd);
        return 0;
    case WM_PAINT:
        if (shell.on_paint) {
            shell.on_paint(hwnd);
        } else {
            // Nothing is drawn, but a window whose update region stays invalid keeps getting
            // WM_PAINT.
            PAINT_CLASS paint;
            paint.Begin(hwnd);
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(kQuitCode); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

BOOL TESTPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        if (shell.on_initdialog) shell.on_initdialog(hdlg, lparam);
        return TRUE;
    case WM_COMMAND:
        if (shell.on_dialog_command) shell.on_dialog_command(hdlg, wparam);
        return TRUE;
    }
    return FALSE;
}

int ShellWinMain(HINSTANCE hinstance, HINSTANCE hprevinstance, LPSTR, int) {
    WND_CLASS wndclass(hinstance, kClassName, MainProc);
    wndclass.style(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    wndclass.LoadIcon();
    wndclass.lpszMenuName();
    shell.registered = wndclass.Register(hprevinstance);
    WND_CLASS plain(hinstance, kPlainClass, DefWindowProc);
    plain.Register(0);
    WND_CLASS again(hinstance, "WLAGAIN", MainProc);
    // Passes a nonzero previous instance, where the plain class passes 0, and keeps the result
    // apart from the main class's.
    shell.registered_again = again.Register(hinstance);

    WINDOWACCEL_CLASS window(hinstance, kClassName);
    window.Setwindowname("Wndlib test");
    window.Create();
    // Stored before the loop starts, so that tests have the handle while the program is still
    // running.
    shell.main = window.Gethwnd();
    window.DisplayMaximized();
    shell.haccel = window.LoadAccelerators();
    return window.AccelMessage();
}

const RESOURCETABLE* ShellResources() {
    icon_bytes = ReadHostFile(std::string(TEST_SOURCE_DIR) + "/drillo/data/bits24.bmp");
    icons[0] = {kClassName, (const unsigned char*)icon_bytes.data(), icon_bytes.size()};
    resources = {kMenus, 1, kAccels, 1, kDialogs, 1, nullptr, 0, nullptr, 0, icons, 1};
    return &resources;
}

}  // namespace shelltest
