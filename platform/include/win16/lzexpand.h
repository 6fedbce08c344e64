// LZEXPAND: reading files stored compressed (the SZDD format that COMPRESS writes) as if they were
// plain, and copying them out expanded. A file that is not compressed reads and copies unchanged.
#pragma once

#include "kernel.h"
#include "types.h"

// Negative results of the LZ calls.
#define LZERROR_BADINHANDLE (-1)   // the source handle is not open
#define LZERROR_BADOUTHANDLE (-2)  // the destination handle is not open (or is a compressed source)
#define LZERROR_READ (-3)          // the source cannot be read, or its compressed data is damaged
#define LZERROR_WRITE (-4)         // the destination cannot be written
#define LZERROR_GLOBALLOC (-5)     // no memory for the expansion
#define LZERROR_GLOBLOCK (-6)
#define LZERROR_BADVALUE (-7)    // an argument out of range (a seek outside the expanded file)
#define LZERROR_UNKNOWNALG (-8)  // compressed with a method other than the one SZDD mode 'A' names
#define LZERROR_ABORTED (-9)     // the progress procedure of LZCopyProgress stopped the copy

// Handles of compressed files opened for reading lie at and above this value; below it they are the
// kernel's own HFILEs (LZRead, LZSeek, LZCopy and LZClose take both).
#define LZ_TABLE_BIAS 0x400
#define LZ_MAX_OPEN 16

// Prepares the expansion that the following LZCopy calls share; 1, or LZERROR_GLOBALLOC.
int LZStart();
// Releases what LZStart prepared.
void LZDone();
// Opens a file as OpenFile does. Opened with OF_READ (share flags allowed), a compressed file gives
// an LZ handle that reads its expanded bytes; any other file, or any other style (OF_CREATE,
// OF_EXIST, OF_WRITE, ...), gives OpenFile's own result. A name that does not exist is tried
// once more with its last character replaced by '_'. HFILE_ERROR (-1) when it cannot be opened.
HFILE LZOpenFile(LPCSTR name, OFSTRUCT* of, UINT style);
// Takes over an HFILE open for reading: an LZ handle when the file is compressed (LZClose then
// closes the HFILE too), the HFILE itself when it is not; LZERROR_GLOBALLOC when every LZ handle is
// in use, LZERROR_BADINHANDLE for a handle that is not open.
HFILE LZInit(HFILE source);
// The name a file had before it was compressed: source with its last character replaced by the
// character recorded in the compressed file (in the case of the name's letters). A file that is not
// compressed, or records no character, keeps its own name. buffer receives as many characters as
// source has (at most OFS_MAXPATHNAME - 1, the NUL after them). 1, or LZERROR_BADINHANDLE when the
// file cannot be opened (buffer then holds source unchanged).
int GetExpandedName(LPCSTR source, LPSTR buffer);
// Copies source to destination, expanded when source is compressed (from its start) and unchanged
// otherwise (from its current position). The number of bytes written, or a negative LZERROR_ value:
// LZERROR_READ for damaged compressed data (cut short, a broken header, a length that the data do
// not give), LZERROR_UNKNOWNALG for a method other than 'A'. Neither handle is closed.
LONG LZCopy(HFILE source, HFILE destination);
// A platform extension: LZCopy that calls progress after each piece it writes (at most 64 KB), with
// that piece and the bytes written so far, so that a program can keep its window alive through a
// long copy and sum the bytes as they pass. When progress returns FALSE the copy stops with
// LZERROR_ABORTED; what was written stays (the caller throws the destination away).
typedef BOOL (*LZPROGRESSPROC)(const void* piece, LONG size, LONG written, LPARAM data);
LONG LZCopyProgress(HFILE source, HFILE destination, LZPROGRESSPROC progress, LPARAM data);
// Reads up to count expanded bytes; the number read, or a negative LZERROR_ value.
int LZRead(HFILE file, void* buffer, int count);
// Moves in the expanded bytes (origin 0 start, 1 current, 2 end); the new position, or a negative
// LZERROR_ value (LZERROR_BADVALUE outside the file).
LONG LZSeek(HFILE file, LONG offset, int origin);
// Closes an LZ handle and its file, or an HFILE.
void LZClose(HFILE file);
