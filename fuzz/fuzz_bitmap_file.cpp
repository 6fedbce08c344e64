// Fuzz target of the bitmap file reader: the input becomes a file in a prefix of the target's own,
// which GLOBAL_CLASS::OpenBitmap reads and converts; a bitmap it makes is read back and drawn.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drillog.h"

namespace {

HDC screen = 0;
std::string prefix;   // removed when the process ends, so forked runs leave nothing behind
std::string picture;  // host path of the file C:\FUZZ.BMP

void RemovePrefix() {
    std::error_code ec;
    std::filesystem::remove_all(prefix, ec);
}

// Reading every pixel back costs far more than the conversion for large pictures; those are drawn
// but not read back.
const int64_t kReadBackPixels = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A prefix of its own, so no run touches the user's settings; the working directory is left alone
    // and the file is named by its full DOS path.
    char pattern[] = "/tmp/win16-fuzz-bitmap-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    prefix = pattern;
    atexit(RemovePrefix);
    std::filesystem::create_directories(prefix + "/drive_c");
    picture = prefix + "/drive_c/FUZZ.BMP";
    setenv("WIN16_PREFIX", pattern, 1);
    ResetPlatformState();
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(picture, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    HBITMAP bitmap = global.OpenBitmap(screen, "C:\\FUZZ.BMP");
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
