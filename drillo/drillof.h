// Card list files: the file layout, its reader and writer, and the question asked before a card list
// is discarded.
//
// A card list file is 24 + 98 x N bytes of little-endian words: the type word 0x0A1D, the version word
// 100, the settings setup.cards, all, setup.simple, setup.dfrontcolor, setup.frontflag,
// setup.dbackcolor, setup.backflag, setup.vertical and setup.buttons (the 8-bit ones with a high byte
// of 0), the card count N, then the N card records exactly as CARD_CLASS::CARD_STRUCT lays them out.
#pragma once

#include "win16.h"
#include "drillog.h"
#include "wndclass.h"

enum {
    CARDFILE_TYPE = 0x0A1D,
    CARDFILE_VERSION = 100,
    CARDFILE_HEADER = 24,     // bytes before the first card
    CARDFILE_MAXCARDS = 668,  // the most cards the card list can hold
};

// Results of the reader and the writer: CARDFILE_DONE, or the FILEDB_CLASS::FileMessage code that
// tells the user what went wrong.
enum {
    CARDFILE_DONE = -1,
    CARDFILE_NOMEMORY = FILEMSG_NOMEMORY,
    CARDFILE_NOOPEN = FILEMSG_NOOPEN,
    CARDFILE_WRONGTYPE = FILEMSG_WRONGTYPE,
    CARDFILE_NOCREATE = FILEMSG_NOCREATE,
};

// The header of a file holding n cards, from the drill settings of settings (global in the program).
void CardFileHeader(GLOBAL_CLASS& settings, BYTE header[CARDFILE_HEADER], WORD n);
// What is wrong with a file of size bytes that starts with header (at least its first min(size, 24)
// bytes): CARDFILE_FITS with N in *n, or the reason the reader refuses it. A file longer than its N
// cards fits: it holds N cards and something after them.
enum {
    CARDFILE_FITS = 0,
    CARDFILE_NOTYPE = 1,   // shorter than a header, or not the type word
    CARDFILE_TOOMANY = 2,  // N above 668
    CARDFILE_SHORT = 3,    // shorter than 24 + 98 x N bytes
};
int CardFileProblem(const BYTE* header, DWORD size, WORD* n);
// Sets the drill settings from a header that fits (the low byte of each 8-bit setting's word).
void CardFileSettings(GLOBAL_CLASS* settings, const BYTE header[CARDFILE_HEADER]);

// Reads the file named by file's reopen record into card and global. Either both are replaced, or,
// on any failure, neither: the result is then the message code. Needs no window.
int ReadCardFile(FILE_CLASS* file);
// Writes card and global to the file named by file's reopen record. The bytes go to a new file beside
// it, which replaces the old file only when every byte was written, so a failed write leaves the old
// file as it was. CARDFILE_DONE or CARDFILE_NOCREATE. Needs no window.
int WriteCardFile(FILE_CLASS* file);

// Reads the file last chosen through fc into card and global; 1 when it was read, 0 (after telling
// the user why) when not.
int FileRead(HWND hwnd);
// Writes card and global to the file last chosen through fc; with flag nonzero, first asks whether to
// replace it and writes nothing on No.
void FileWrite(HWND hwnd, int flag);
// Asks "Save current card list?" with Yes, No and Cancel; Yes sends the Save command to the window
// before returning. Returns the answer (IDYES, IDNO or IDCANCEL); Yes whose save wrote nothing (its
// dialog cancelled, the replace question answered No, the write failed) returns IDCANCEL, so the
// caller keeps the list.
int FileMessage(HWND hwnd);

// The card list and settings as they are now count as saved: after a read, a write, or New.
void KeepCardListAsSaved();
// Whether the card list or the settings differ from what they were when last kept as saved.
BOOL CardListChanged();

// The file to open for a bitmap or wave name of a card, in path (size bytes): the name itself, except
// for a bare name that is not in the current directory but is in the folder of the card list last read
// or written by FileRead or FileWrite; then that folder and the name. A card's file lies beside its
// list however the list was opened, while a file in the current directory still comes first.
void CardFilePath(LPCSTR name, LPSTR path, int size);

// The program's file dialogs and the file they chose.
extern FILEDB_CLASS fc;
