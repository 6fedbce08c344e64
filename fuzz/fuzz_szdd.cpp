// Fuzzes the LZ expansion (SZDD header and LZSS data, through libmspack) that installs every file of
// a disk. Seeds: corpus/fuzz_szdd. Whatever the bytes: LZCopy gives a count or an LZERROR_ code; a
// compressed file that copies gives exactly the length in its header, and LZRead gives the same
// bytes as the copy.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_prefix.h"
#include "win16.h"

namespace {

bool WriteWhole(const char* name, const uint8_t* data, size_t size) {
    OFSTRUCT of;
    HFILE file = OpenFile(name, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR) return false;
    bool whole = size == 0 || _hwrite(file, data, LONG(size)) == LONG(size);
    _lclose(file);
    return whole;
}

std::vector<uint8_t> ReadWhole(const char* name) {
    OFSTRUCT of;
    std::vector<uint8_t> bytes;
    HFILE file = OpenFile(name, &of, OF_READ);
    if (file == HFILE_ERROR) return bytes;
    uint8_t chunk[4096];
    for (LONG n; (n = _hread(file, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    _lclose(file);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return MakeFuzzPrefix("szdd").empty() ? 1 : 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteWhole("C:\\WORK\\FUZZ.DA_", data, size)) abort();
    OFSTRUCT of_in, of_out;
    HFILE in = LZOpenFile("C:\\WORK\\FUZZ.DA_", &of_in, OF_READ);
    HFILE out = LZOpenFile("C:\\WORK\\FUZZ.DAT", &of_out, OF_CREATE);
    if (in < 0 || out < 0) __builtin_trap();
    LONG copied = LZCopy(in, out);
    LZClose(out);
    if (copied < LZERROR_UNKNOWNALG) __builtin_trap();
    bool compressed = in >= LZ_TABLE_BIAS;
    if (copied >= 0) {
        std::vector<uint8_t> expanded = ReadWhole("C:\\WORK\\FUZZ.DAT");
        if (LONG(expanded.size()) != copied) __builtin_trap();
        if (compressed) {
            DWORD length = DWORD(data[10]) | DWORD(data[11]) << 8 | DWORD(data[12]) << 16 | DWORD(data[13]) << 24;
            if (DWORD(copied) != length) __builtin_trap();
        } else if (expanded != std::vector<uint8_t>(data, data + size)) {
            __builtin_trap();  // a plain file copies unchanged
        }
        std::vector<uint8_t> read(expanded.size() + 1);
        if (compressed && (LZRead(in, read.data(), int(read.size())) != copied ||
                           !std::equal(expanded.begin(), expanded.end(), read.begin()))) {
            __builtin_trap();
        }
    } else if (compressed) {
        char byte;
        if (LZRead(in, &byte, 1) >= 0) __builtin_trap();  // the damage shows to the reader too
    }
    LZClose(in);
    return 0;
}
