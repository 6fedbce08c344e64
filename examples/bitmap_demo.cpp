// Loads bitmap files with the program's bitmap reader, selects each into a memory DC, stretches it to
// twice its size onto a colour bitmap, and prints the colours read back with GetPixel: a plain program
// over win16.h and the class library.
//
//   bitmap_demo FILE...      each FILE a bitmap file name (a DOS name: the current directory is mapped)
//
// For each file it prints "FILE WIDTHxHEIGHT" and then one line a row of the source, each pixel as the
// RRGGBB colour found at the centre of its 2 x 2 block in the stretched copy.
#include <cstdio>

#include "drillog.h"
#include "win16.h"
#include "wndclass.h"

namespace {

bool Show(LPCSTR name) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP loaded = global.OpenBitmap(screen, name);
    if (!loaded) {
        std::printf("%s: not a bitmap this reader takes\n", name);
        DeleteDC(screen);
        return false;
    }

    // The loaded bitmap in a memory DC of its own, through the class library's bitmap wrapper.
    BITMAP_CLASS source;
    source.Sethdc(screen);
    source.Setup(loaded);
    int w = source.Getwidth(), h = source.Getheight();

    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 2 * w, 2 * h);
    HGDIOBJ old = SelectObject(target, canvas);
    StretchBlt(target, 0, 0, 2 * w, 2 * h, source.hdcmem, 0, 0, w, h, SRCCOPY);

    std::printf("%s %dx%d\n", name, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = GetPixel(target, 2 * x + 1, 2 * y + 1);
            std::printf("%s%02X%02X%02X", x ? " " : "", GetRValue(c), GetGValue(c), GetBValue(c));
        }
        std::printf("\n");
    }

    SelectObject(target, old);
    DeleteObject(canvas);
    DeleteDC(target);
    source.Cleanup();
    DeleteObject(loaded);
    DeleteDC(screen);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: bitmap_demo FILE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) failures += Show(argv[i]) ? 0 : 1;
    return failures ? 1 : 0;
}
