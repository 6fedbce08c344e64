// Fuzz target for the device-independent bitmap conversion on its own: the input is an info header
// with its colour table, then the pixel bits, split at a point the input's first byte chooses. The
// conversion must refuse or convert without reading past either part.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t split = std::min(size - 1, size_t(sizeof(BITMAPINFOHEADER)) + 4 * size_t(data[0]));
    // Copies of exactly the given sizes, so that reading one byte past either is caught.
    std::vector<uint8_t> info(data + 1, data + 1 + split);
    std::vector<uint8_t> bits(data + 1 + split, data + size);
    if (info.size() < sizeof(BITMAPINFOHEADER)) return 0;
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC target : {screen, HDC(0)}) {
        HBITMAP bitmap = CreateDIBitmapChecked(target, reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(),
                                               bits.data(), bits.size());
        if (!bitmap) continue;
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        GetPixel(memory, bm.bmWidth - 1, bm.bmHeight - 1);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    DeleteDC(screen);
    return 0;
}
