// FILE_CLASS: opening, typed reads and writes, closing.
#include "wndfile.h"

#include <cstring>

// Keeps one platform file handle and moves words and buffers through it, with IsOpen guarding each
// transfer so that an unopened or failed handle moves nothing. Words go through the buffer calls
// byte by byte, low byte first, and reads record any shortfall in eof.
FILE_CLASS::FILE_CLASS() : hfile(0), eof(0), l(0) { std::memset(&of, 0, sizeof(of)); }

HFILE FILE_CLASS::Open(LPCSTR name, UINT style) {
    // Opening again would otherwise lose the handle still held.
    Close();
    hfile = OpenFile(name, &of, style);
    return hfile;
}

WORD FILE_CLASS::ReadWORD() {
    // Bytes not delivered keep the union's previous value.
    BYTE bytes[2] = {BYTE(WORD(i) & 0xFF), BYTE(WORD(i) >> 8)};
    ReadBuffer(bytes, 2);
    i = int16_t(WORD(bytes[0] | (bytes[1] << 8)));
    return WORD(i);
}

void FILE_CLASS::WriteWORD(WORD value) {
    const BYTE bytes[2] = {BYTE(value & 0xFF), BYTE(value >> 8)};
    WriteBuffer(bytes, 2);
}

DWORD FILE_CLASS::ReadBuffer(void* buffer, DWORD n) {
    DWORD got = 0;
    if (IsOpen()) {
        // A 16-bit count of 0xFFFF would look the same as the error result, so it takes the
        // large-count call.
        if (n <= 0xFFFEu) {
            const UINT r = _lread(hfile, buffer, UINT(n));
            got = r == UINT(HFILE_ERROR) ? 0 : r;
        } else {
            const LONG r = _hread(hfile, buffer, LONG(n));
            got = r < 0 ? 0 : DWORD(r);
        }
    }
    eof = char(got - n);
    return got;
}

DWORD FILE_CLASS::WriteBuffer(const void* buffer, DWORD n) {
    if (!IsOpen()) return 0;
    if (n <= 0xFFFEu) {
        const UINT r = _lwrite(hfile, buffer, UINT(n));
        return r == UINT(HFILE_ERROR) ? 0 : r;
    }
    const LONG r = _hwrite(hfile, buffer, LONG(n));
    return r < 0 ? 0 : DWORD(r);
}

void FILE_CLASS::Close() {
    if (IsOpen()) _lclose(hfile);
    // Makes a second Close, such as the destructor's, do nothing.
    hfile = 0;
}
