// Card list files: the question asked before a card list is discarded.
#pragma once

#include "win16.h"

// Asks "Save current card list?" with Yes, No and Cancel; Yes sends the Save command to the window
// before returning. Returns the answer (IDYES, IDNO or IDCANCEL).
int FileMessage(HWND hwnd);
