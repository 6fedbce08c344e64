// The SZDD compressed-file format as the LZ calls see it: the header, and the expansion of the data
// after it by libmspack through the platform's own file handles.
#pragma once

#include <vector>

#include "win16/kernel.h"
#include "win16/lzexpand.h"

namespace lz {

// The 14-byte header: "SZDD", 88 F0 27 33, the method 'A', the name's last character (0 when none
// was recorded), the expanded length (32 bits, low byte first).
const int kHeaderSize = 14;

struct SzddHeader {
    bool compressed = false;  // the file begins with "SZDD"
    int error = 0;            // for a compressed file: 0, LZERROR_READ or LZERROR_UNKNOWNALG
    char missing = 0;
    DWORD length = 0;
};

// Reads the header at the start of an open file and seeks back to its start. False when the file
// cannot be read or seeked.
bool ReadSzddHeader(HFILE file, SzddHeader* header);

// Where expanded bytes go: a platform file, or (file HFILE_ERROR) a vector in memory. At most
// `limit` bytes are taken; more is an overflow.
struct Sink {
    HFILE file = HFILE_ERROR;
    std::vector<BYTE>* memory = nullptr;
    DWORD limit = 0;
    DWORD written = 0;
    bool write_failed = false;
    bool overflow = false;
    // Told after each piece written to a file; FALSE stops the expansion (aborted).
    LZPROGRESSPROC progress = nullptr;
    LPARAM data = 0;
    DWORD flushed = 0;
    bool aborted = false;
};

// Expands the compressed file `source` (its header already read and found sound) into sink. The
// number of bytes written, or LZERROR_READ (damaged data, or not header.length bytes),
// LZERROR_WRITE, LZERROR_ABORTED or LZERROR_GLOBALLOC.
LONG ExpandSzdd(HFILE source, const SzddHeader& header, Sink* sink);

}  // namespace lz
