#include "window_program.h"
// A small program that asks for help: its main window "Asker" calls WinHelp on g_helpfile when a key
// is pressed (F1: HELP_INDEX, F2: HELP_CONTEXT g_context, F3: HELP_QUIT), as a program's Help menu does;
// F4 opens a modal dialog "Asking" whose Help button asks for context g_context.
#pragma once

#include <string>

#include "win16.h"
#include "window_program.h"

namespace helptest {

constexpr char kTitle[] = "Asker";
inline std::string g_helpfile = "test.hlp";
inline DWORD g_context = 2;
inline BOOL g_result = -1;  // what the last WinHelp returned

constexpr int kHelpButton = 3;

inline BOOL AskingProc(HWND dlg, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    if (wparam == kHelpButton) g_result = WinHelp(dlg, g_helpfile.c_str(), HELP_CONTEXT, g_context);
    if (wparam == IDOK || wparam == IDCANCEL) EndDialog(dlg, int(wparam));
    return TRUE;
}

inline void Asking(HWND owner) {
    static const DLGITEMDEF items[] = {DefPushButton("OK", IDOK, 6, 6, 50, 14),
                                       PushButton("Help", kHelpButton, 62, 6, 50, 14)};
    static const DLGTEMPLATEDEF dialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                          20,
                                          20,
                                          118,
                                          26,
                                          "Asking",
                                          "Helv",
                                          8,
                                          items,
                                          2,
                                          nullptr,
                                          nullptr};
    DialogBoxIndirectParam(0, &dialog, owner, AskingProc, 0);
}

inline LRESULT AskerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wparam == VK_F1) g_result = WinHelp(hwnd, g_helpfile.c_str(), HELP_INDEX, 0);
        if (wparam == VK_F2) g_result = WinHelp(hwnd, g_helpfile.c_str(), HELP_CONTEXT, g_context);
        if (wparam == VK_F3) g_result = WinHelp(hwnd, g_helpfile.c_str(), HELP_QUIT, 0);
        if (wparam == VK_F4) Asking(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

inline int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return RunOneWindow(instance, AskerProc, "asker", kTitle, 10, 10, 300, 200, show);
}

}  // namespace helptest
