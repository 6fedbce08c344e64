// The SZDD header at the start of a file.
#include <cstring>

#include "lz/szdd.h"
#include "win16/lzexpand.h"

namespace lz {

bool ReadSzddHeader(HFILE file, SzddHeader* header) {
    static const BYTE kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    *header = SzddHeader();
    BYTE bytes[kHeaderSize];
    if (_llseek(file, 0, 0) != 0) return false;
    LONG n = _hread(file, bytes, kHeaderSize);
    if (n == HFILE_ERROR || _llseek(file, 0, 0) != 0) return false;
    // "SZDD" alone already says the file was compressed: a header broken after it is damage, not
    // a plain file to be copied as it is.
    if (n < 4 || memcmp(bytes, kSignature, 4) != 0) return true;
    header->compressed = true;
    if (n < kHeaderSize || memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        header->error = LZERROR_READ;
        return true;
    }
    if (bytes[8] != 'A') {
        header->error = LZERROR_UNKNOWNALG;
        return true;
    }
    header->missing = char(bytes[9]);
    header->length = DWORD(bytes[10]) | DWORD(bytes[11]) << 8 | DWORD(bytes[12]) << 16 | DWORD(bytes[13]) << 24;
    return true;
}

}  // namespace lz
