// Fuzz target of the bitmap file reader: the input becomes a file in a prefix of the target's own,
// which GLOBAL_CLASS::OpenBitmap reads and converts; a bitmap it makes is read back and drawn.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drillog.h"
#include "fuzz_prefix.h"

namespace {

HDC screen = 0;
std::string picture;  // host path of the file C:\WORK\FUZZ.BMP

// Reading every pixel back costs far more than the conversion for large pictures; those are drawn
// but not read back.
const int64_t kReadBackPixels = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string work = MakeFuzzPrefix("bitmap");
    if (work.empty()) return 1;
    picture = work + "/FUZZ.BMP";
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(picture, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    HBITMAP bitmap = global.OpenBitmap(screen, "C:\\WORK\\FUZZ.BMP");
    if (!bitmap) return 0;
    BITMAP bm = {};
    GetObject(bitmap, sizeof(bm), &bm);
    if (bm.bmWidthBytes > 0 && bm.bmHeight > 0 && int64_t(bm.bmWidth) * bm.bmHeight <= kReadBackPixels) {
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
