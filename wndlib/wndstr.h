// String helpers over NUL-terminated ANSI strings, stepping by characters as the platform defines them.
#pragma once

#include "win16.h"

// First occurrence of chr (the terminator is never matched); NULL when there is none.
LPSTR lstrchr(LPCSTR str, int chr);
// Last occurrence of chr, the terminator included (searching for 0 finds it); NULL when there is none.
LPSTR lstrrchr(LPCSTR str, int chr);
// In place: only 'A'..'Z' (or 'a'..'z') change; bytes 128..255 are left alone. Both return str.
LPSTR lstrtolower(LPSTR str);
LPSTR lstrtoupper(LPSTR str);
// Appends a blank and a tab; the buffer must have room for two more characters.
void pad(LPSTR str);
// The same for a buffer of size bytes: FALSE, and nothing appended, when the two do not fit.
BOOL pad(LPSTR str, int size);
// Cuts str at its first blank, then lower-cases it; returns str.
LPSTR rid(LPSTR str);
