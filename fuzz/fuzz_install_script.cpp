// Fuzzes Brevix's installation script reader: the loader, the header, the line reader, count lines and
// macro expansion. Seeds: corpus/fuzz_install_script. Whatever the bytes, no buffer is written past
// its size, the header's fields keep their limits, and once the end is reached every read says so.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "brevixs.h"
#include "fuzz_prefix.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A buffer with guard bytes after its size, to see that nothing is written past it.
struct Guarded {
    char bytes[LONGLINE_SIZE + 16];
    void Arm() { std::memset(bytes, 0x5A, sizeof bytes); }
    bool Intact(int size) const {
        for (size_t i = size_t(size); i < sizeof bytes; i++)
            if (bytes[i] != 0x5A) return false;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string work = MakeFuzzPrefix("install-script");
    if (work.empty()) abort();
    {
        std::ofstream out(work + "/BREVIX.INI", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    stop = 0;
    lstrcpy(destination, "C:\\DEST");
    lstrcpy(source, "A:");
    if (LoadScriptFile("C:\\WORK\\BREVIX.INI") != 0) {
        FreeScript();
        return 0;
    }
    Check(lstrlen(title) < TITLE_SIZE);
    Check(lstrlen(source) < DIRECTORY_SIZE && lstrlen(destination) < DIRECTORY_SIZE);

    static const int sizes[] = {SHORTLINE_SIZE, LONGLINE_SIZE, 8, 1};
    Guarded line;
    for (int n = 0;; n++) {
        const int bufsize = sizes[n % 4];
        line.Arm();
        const int16_t end = ReadLine(line.bytes, bufsize);
        Check(line.Intact(bufsize));
        Check(lstrlen(line.bytes) < bufsize);
        Check(scriptpos <= scriptsize + 3);
        if (end) break;
        const int16_t count = GetCount(line.bytes);
        Check(count >= -1);
        Check(count != -1 || stop);
        for (BOOL defaultdir : {FALSE, TRUE}) {
            Guarded text;
            text.Arm();
            const int limit = (n % 2) ? LONGLINE_SIZE : 16;
            lstrcpyn(text.bytes, line.bytes, limit);
            ExpandMacros(text.bytes, limit, defaultdir);
            Check(text.Intact(limit));
            Check(lstrlen(text.bytes) < limit);
        }
    }
    // Past the end, it stays at the end.
    Check(ReadLine(line.bytes, SHORTLINE_SIZE) == 1);
    FreeScript();
    return 0;
}
