// State the dialog manager keeps for each dialog window.
#pragma once

#include <memory>
#include <vector>

#include "user/user_internal.h"
#include "win16/resources.h"

namespace dialogs {

struct DialogState : user::WindowState {
    ~DialogState() override {
        if (owns_font) DeleteObject(font);
    }
    DLGPROC proc = nullptr;
    HFONT font = 0;  // the template's font, owned by the dialog
    bool owns_font = false;
    int base_x = 0;  // dialog base units (pixels per 4 horizontal, 8 vertical units)
    int base_y = 0;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int defid = IDOK;
    HWND saved_focus = 0;     // the control that had the focus when the dialog was deactivated
    void* extra = nullptr;    // the platform's own dialogs (message boxes) keep their data here
    std::vector<HWND> items;  // the template's controls in template order: the Tab order
};

DialogState* StateOf(HWND dlg);
// A dialog's controls in Tab order: the template's first, then any made later.
std::vector<HWND> Controls(HWND dlg);

// Makes a dialog window from a template (hidden unless the template says WS_VISIBLE), creates its
// items and runs WM_INITDIALOG. Returns 0 when the template cannot be built.
HWND CreateFromTemplate(HINSTANCE inst, const DLGTEMPLATEDEF* tmpl, HWND owner, DLGPROC proc, LPARAM param, bool modal);
// Runs a modal dialog made by CreateFromTemplate to its end: disables the owner, shows the dialog,
// runs the message loop until EndDialog, destroys it and gives the owner back the activation.
int RunModal(HWND dlg, HWND owner);

// The window size that gives a dialog a client area of cx by cy (its frame, caption and menu added).
SIZE WindowSizeFor(HWND dlg, int cx, int cy);

// Keyboard focus inside a dialog: moves the focus to ctl, selects an edit's whole text when asked, and
// keeps the default push button's look in step (a focused push button looks like the default).
// The push button showing as the default follows the focus moving from old to ctl in the dialog.
void ShowDefaultForFocus(HWND dlg, HWND old, HWND ctl);
void SetDialogFocus(HWND dlg, HWND ctl, bool select_text);
// The control's WM_GETDLGCODE answer for a message (0 for a stale window).
UINT DialogCode(HWND ctl, MSG* msg);
// Presses a button the way the keyboard does (space down and up), so it notifies its dialog itself.
void PressButton(HWND button);

}  // namespace dialogs
