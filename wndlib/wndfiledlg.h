// Steps shared by the File Open and File Save as dialog procedures.
#pragma once

#include "wndfiledb.h"

// Drives and subdirectories, for the directory list.
const UINT DDL_DRIVESANDDIRS = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;

// The common first steps of WM_INITDIALOG: centring and the caption.
void FileDialogStart(HWND hdlg, FILEDB_CLASS* f);
// The commands both dialogs treat alike: a change of the name field (OK is enabled while it holds
// text) and Cancel. TRUE when the command was one of them.
BOOL FileDialogCommand(HWND hdlg, WPARAM id, WORD code);
// Shows a copy of text in lower case in the name field, selected.
void ShowLowerName(HWND hdlg, LPCSTR text);
// filename = the reopen record's path in ANSI characters; FALSE, with filename untouched, when it
// does not fit.
BOOL TakeReopenPath(FILEDB_CLASS* f);
// Appends text to filename when it fits; FALSE when it does not.
BOOL AppendName(FILEDB_CLASS* f, LPCSTR text);
// Whether the name part of filename (after its last backslash) holds a dot.
BOOL NameHasDot(FILEDB_CLASS* f);
// Refuses an OK attempt: the last chosen file as it was before the dialog, and a beep.
void RefuseName(FILEDB_CLASS* f);
