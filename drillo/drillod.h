// Drillo's dialog procedures.
#pragma once

#include "win16.h"

// The About box "HELPABOUTDB": the program's picture and its product line.
BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);

enum {
    IDD_ABOUTPICTURE = 200,
};
