// A file opened through the platform's reopen record, with typed reads and writes.
#pragma once

#include "win16.h"

class FILE_CLASS {
public:
    OFSTRUCT of;  // filled by the file dialogs; the reopen forms open the path it holds
    HFILE hfile;  // 0 = no open file; HFILE_ERROR after a failed open
    char eof;     // bytes delivered minus bytes asked for by the last read; 0 when it was complete
    union {
        char b;
        int16_t i;
        int32_t l;
        float f;
    };

    FILE_CLASS();
    FILE_CLASS(const FILE_CLASS&) = delete;
    FILE_CLASS& operator=(const FILE_CLASS&) = delete;
    ~FILE_CLASS() { Close(); }

    // OpenFile on name with the given style; the result is kept in hfile and returned.
    HFILE Open(LPCSTR name, UINT style);
    // The file named by the reopen record, for reading, or created (emptied) for writing.
    HFILE OpenRead(LPCSTR name) { return Open(name, OF_REOPEN | OF_READ); }
    HFILE OpenCreate(LPCSTR name) { return Open(name, OF_REOPEN | OF_CREATE); }
    BOOL IsOpen() const { return hfile != 0 && hfile != HFILE_ERROR; }

    // Reads a little-endian word into the union; a short read leaves the rest of the old value.
    WORD ReadWORD();
    void WriteWORD(WORD value);
    // Whole-buffer transfers; counts above 64 KB go through the large-count calls. They return the
    // bytes moved (0 on error).
    DWORD ReadBuffer(void* buffer, DWORD n);
    DWORD WriteBuffer(const void* buffer, DWORD n);
    LONG Seek(LONG offset, int origin) { return IsOpen() ? _llseek(hfile, offset, origin) : -1; }
    void Close();

    OFSTRUCT* Getof() { return &of; }
    HFILE Gethfile() { return hfile; }
    char Geteof() { return eof; }
};
