// Fuzz target of the bitmap file reader: the input becomes a file in the current directory, which
// GLOBAL_CLASS::OpenBitmap reads and converts; a bitmap it makes is read back and drawn.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "drillog.h"
#include "fuzz_prefix.h"

namespace {
HDC screen = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/win16-fuzz-bitmap-XXXXXX";
    if (!EnterFuzzPrefix(pattern)) return 1;
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file("FUZZ.BMP", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    HBITMAP bitmap = global.OpenBitmap(screen, "FUZZ.BMP");
    if (!bitmap) return 0;
    BITMAP bm = {};
    GetObject(bitmap, sizeof(bm), &bm);
    if (bm.bmWidthBytes > 0 && bm.bmHeight > 0) {
        std::vector<uint8_t> bits(size_t(bm.bmWidthBytes) * size_t(bm.bmHeight));
        GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
    }
    BITMAP_CLASS drawing;
    HDC target = CreateCompatibleDC(screen);
    drawing.Sethdc(target);
    drawing.Setup(bitmap);
    drawing.Draw();
    drawing.Stretch(0, 0, 3, 3);
    drawing.Cleanup();
    DeleteDC(target);
    DeleteObject(bitmap);
    return 0;
}
