// The installation script: finding and loading it (plain or inverted), its header, reading it line by
// line, count lines and the directory macros. Needs no window: the install-disk checker uses it too.
#pragma once

#include "wndclass.h"

// Buffer sizes, the terminating zero included.
enum {
    TITLE_SIZE = 41,       // the title: at most 40 characters
    DIRECTORY_SIZE = 101,  // source and destination: at most 100 characters
    SHORTLINE_SIZE = 102,  // header, count, group and file lines: at most 101 characters
    LONGLINE_SIZE = 256,   // item, profile and program lines, and any line after expansion
};

// The largest script: its text, the three bytes the loader adds and every read position stay within
// one 64-KB block.
const DWORD SCRIPT_LIMIT = 65533;

// Flags of the macros ExpandMacros found.
enum {
    MACRO_DIR = 1,
    MACRO_WIN = 2,
    MACRO_SYS = 4,
    MACRO_SUB = 8,
    MACRO_SRC = 16,
};

extern FILE_CLASS scriptfile;      // the script file while it is being loaded
extern GLOBALMEMORY_CLASS script;  // the text, then a line feed, a blank and a zero
extern DWORD scriptsize;           // the file's length
extern DWORD scriptpos;            // the next byte to read
extern BYTE scriptend;             // a zero byte has been read
extern BYTE inverted;              // every byte after the marker line is stored complemented
extern DWORD scriptline;           // the line of the file on which the last line read began (from 1)
extern BYTE scriptcut;             // the last line read, or a later expansion of it, was cut at its buffer
extern char title[TITLE_SIZE];
extern char source[DIRECTORY_SIZE];       // without trailing backslash
extern char destination[DIRECTORY_SIZE];  // without trailing backslash
extern COLORREF topcolor;
extern COLORREF bottomcolor;
extern BYTE titlestyle;  // 1 italic, 2 underlined
extern WORD version;     // the format version times 100; 110 without a version line
extern BYTE stop;        // the run ends after the current step (a stop marker sets it)

// "brevix.ini", or when that cannot be opened "install.ini": loads it and reads its header. 0, or 1 when
// neither opens, the script is too large, no memory can be had or the header is incomplete.
int16_t LoadScript();
// The same for one named script file.
int16_t LoadScriptFile(LPCSTR name);
// Frees the script text.
void FreeScript();
// Reads the marker, version, title, colour, source and destination lines; 0, or 1 when the script ends
// early or the version line is malformed.
int16_t ReadHeader();
// The next byte of the script, complemented in inverted form; 0 at and after the end.
BYTE GetScriptChar();
// The next line, without its comment, into a buffer of size bytes (a longer line is cut there); 0, or
// 1 once the script's end has been reached (the line is then not to be used).
int16_t ReadLine(LPSTR line, int size);
// The count of a count line: the number at its start (a negative one counts as 0, a larger one than
// 32767 as 32767), 0 for "@@NONE@@", -1 for "@@STOP@@" (which sets stop).
int16_t GetCount(LPCSTR line);
// Expands the directory macros of text (a buffer of size bytes) in place, to at most 255 characters.
// With defaultdir, a text without any macro gets the destination and a backslash in front. Returns
// the MACRO_ flags of the macros found.
WORD ExpandMacros(LPSTR text, int size, BOOL defaultdir);
// The position of the first occurrence of pattern in text, or -1; case counts.
int lstrstr(LPCSTR text, LPCSTR pattern);
// Removes trailing backslashes, keeping the first character (A:\ becomes A:, a lone backslash stays).
void TrimDirectory(LPSTR dir);
