// Text a program drew into its windows with DrawText, kept per window for the window's description:
// the text of the last paint (a paint's first drawing drops what the one before drew).
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace a11y {

void NoteDrawn(HWND hwnd, const char* text, int length);
void NotePaint(HWND hwnd);
std::string DrawnTextOf(HWND hwnd);
// The windows whose drawn text changed since they were last asked about; the list is emptied.
std::vector<HWND> TakeChangedDrawings();
void ForgetDrawn(HWND hwnd);
void ForgetAllDrawn();

}  // namespace a11y
