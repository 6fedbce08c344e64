// The dialog procedures: the directory dialog, the status dialog with its gauge, and the directory
// creation they rely on.
#pragma once

#include "win16.h"

// Dialog templates.
enum {
    IDD_DIRECTORY = 3,
    IDD_STATUS = 4,
};

// Controls.
enum {
    IDC_DIRECTORY = 100,
    IDC_GAUGE = 103,
    IDC_DESTINATIONLABEL = 104,
    IDC_SOURCELABEL = 105,
};

extern WORD dirmode;    // the open directory dialog asks for: nonzero the source, 0 the destination
extern HWND dirdialog;  // the directory dialog while it is open

// Dialog 3: its parameter is the mode; the result 1 for OK, 0 for Cancel.
BOOL DIRECTORY(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
// Creates path (one trailing backslash ignored) with every missing level. 0 when it exists now (or the
// user agreed to use an existing one), 2 when it cannot be created, 7 when the user declined an
// existing one. silent: no questions, no messages, an existing directory is taken.
int16_t MakeDirectory(HWND hwnd, LPCSTR path, BOOL silent);

// Dialog 4: copies the file list one line per timer tick; the result is stepresult.
BOOL STATUS(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
// The status dialog's work with no dialog at all (nothing is shown, so no tick is waited for); the
// result as the dialog's.
int16_t CopyWithoutDialog();
// The gauge control repaints its frame, then the gauge is drawn over it.
void UpdateGauge(HWND hdlg);
// Draws the share of files done into the gauge control hwnd, whose client rectangle is rect.
void PaintGauge(HWND hwnd, const RECT& rect);
