// GDI speed: what a maximized window's repaint and a card's picture cost. Each call is timed beside
// an anchor writing the same pixels as often with the C library or a plain loop, the two alternating
// in one run (bench::Alternate): ratio = the call's time over the anchor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "common/alternate.h"
#include "gdi/surface.h"
#include "win16.h"

namespace {

// A colour memory DC holding a bitmap of the given size.
struct Target {
    HDC dc;
    HBITMAP bitmap, old;
    Target(int width, int height) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        old = SelectObject(dc, bitmap);
        DeleteDC(screen);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// A 24-bit DIB of the given size with a colour ramp, and its header.
struct Picture {
    BITMAPINFO info{};
    std::vector<uint8_t> bits;
    Picture(int width, int height) {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        bits.resize(stride * size_t(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &bits[size_t(y) * stride + size_t(x) * 3];
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
            }
        }
    }
};

// Anchor's fill of 32-bit pixels: the C library's, at memory speed.
void Fill(uint32_t* pixels, size_t count, uint32_t color) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset fills 32-bit cells here");
    wmemset(reinterpret_cast<wchar_t*>(pixels), wchar_t(color), count);
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
}

// A rectangle with an inside frame over the whole bitmap: every pixel written once. Anchor: one fill.
void RectangleFill1920x1080(benchmark::State& state) {
    Target target(1920, 1080);
    gdi::Surface plain(1920, 1080, 0);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 128));
    SelectObject(target.dc, brush);
    SelectObject(target.dc, pen);
    bench::Alternate(
        state, 10, [&] { benchmark::DoNotOptimize(Rectangle(target.dc, 0, 0, 1920, 1080)); },
        [&] { Fill(plain.pixels.data(), plain.pixels.size(), 0x000080); });
    SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(target.dc, GetStockObject(BLACK_PEN));
    DeleteObject(brush);
    DeleteObject(pen);
}
BENCHMARK(RectangleFill1920x1080)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// Anchor of a stretch: each destination pixel taken from its nearest source pixel, the source
// columns worked out once per call.
void NearestStretch(const gdi::Surface& from, gdi::Surface* to) {
    std::vector<int> columns(size_t(to->width));
    for (int x = 0; x < to->width; ++x) columns[size_t(x)] = x * from.width / to->width;
    for (int y = 0; y < to->height; ++y) {
        const uint32_t* row = &from.pixels[size_t(y * from.height / to->height) * size_t(from.width)];
        uint32_t* out = &to->pixels[size_t(y) * size_t(to->width)];
        for (int x = 0; x < to->width; ++x) out[x] = row[columns[size_t(x)]];
    }
    benchmark::DoNotOptimize(to->pixels.data());
}

void StretchBlt640x480To1024x768(benchmark::State& state) {
    Target dest(1024, 768);
    Picture picture(640, 480);
    HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info,
                                DIB_RGB_COLORS);
    HDC source = CreateCompatibleDC(dest.dc);
    HBITMAP old = SelectObject(source, bm);
    gdi::Surface plain_from(640, 480, 0x123456), plain_to(1024, 768, 0);
    bench::Alternate(
        state, 10,
        [&] { benchmark::DoNotOptimize(StretchBlt(dest.dc, 0, 0, 1024, 768, source, 0, 0, 640, 480, SRCCOPY)); },
        [&] { NearestStretch(plain_from, &plain_to); });
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bm);
}
BENCHMARK(StretchBlt640x480To1024x768)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// A card's picture is read and converted at every paint. Anchor: a new 32-bit buffer filled from the
// 24-bit rows, bottom row first, as a plain loop.
void CreateDIBitmap640x480At24Bits(benchmark::State& state) {
    Target dest(16, 16);
    Picture picture(640, 480);
    const int width = 640, height = 480;
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    bench::Alternate(
        state, 10,
        [&] {
            HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info,
                                        DIB_RGB_COLORS);
            benchmark::DoNotOptimize(bm);
            DeleteObject(bm);
        },
        [&] {
            std::vector<uint32_t> pixels(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = &picture.bits[size_t(height - 1 - y) * stride];
                uint32_t* out = &pixels[size_t(y) * size_t(width)];
                for (int x = 0; x < width; ++x, in += 3) out[x] = uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
            }
            benchmark::DoNotOptimize(pixels.data());
        });
}
BENCHMARK(CreateDIBitmap640x480At24Bits)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// Anchor: the C library's copy of the same bytes.
void BitBltCopy1024x768(benchmark::State& state) {
    Target source(1024, 768), dest(1024, 768);
    gdi::Surface plain_from(1024, 768, 0x123456), plain_to(1024, 768, 0);
    bench::Alternate(
        state, 20, [&] { benchmark::DoNotOptimize(BitBlt(dest.dc, 0, 0, 1024, 768, source.dc, 0, 0, SRCCOPY)); },
        [&] {
            std::memcpy(plain_to.pixels.data(), plain_from.pixels.data(), plain_to.pixels.size() * sizeof(uint32_t));
            benchmark::DoNotOptimize(plain_to.pixels.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BitBltCopy1024x768)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// The masks of icons and sprites: a source combined with what is there. Anchor: a plain loop doing
// the same exclusive or.
void BitBltSrcInvert1024x768(benchmark::State& state) {
    Target source(1024, 768), dest(1024, 768);
    gdi::Surface plain_from(1024, 768, 0x123456), plain_to(1024, 768, 0);
    bench::Alternate(
        state, 20, [&] { benchmark::DoNotOptimize(BitBlt(dest.dc, 0, 0, 1024, 768, source.dc, 0, 0, SRCINVERT)); },
        [&] {
            uint32_t* out = plain_to.pixels.data();
            const uint32_t* in = plain_from.pixels.data();
            for (size_t i = 0, n = plain_to.pixels.size(); i < n; ++i) out[i] ^= in[i];
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BitBltSrcInvert1024x768)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// The many small fills and lines a dialog's controls paint, on a window DC clipped to a few
// rectangles: a 12x10 fill and a 50-pixel line. Anchor: the same pixels written by plain loops.
void SmallShapesOnAWindowDc(benchmark::State& state) {
    gdi::Surface surface(1024, 768, 0xFFFFFF), plain(1024, 768, 0xFFFFFF);
    std::vector<RECT> visible{{0, 0, 400, 300}, {400, 0, 1024, 100}, {0, 300, 1024, 768}};
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{20, 30}, visible);
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    RECT r{10, 10, 22, 20};
    bench::Alternate(
        state, 10000,
        [&] {
            FillRect(dc, &r, face);
            MoveTo(dc, 10, 25);
            LineTo(dc, 60, 25);
        },
        [&] {
            uint32_t* p = plain.pixels.data();
            for (int y = 40; y < 50; ++y) std::fill(p + y * 1024 + 30, p + y * 1024 + 42, 0xC0C0C0u);
            std::fill(p + 55 * 1024 + 30, p + 55 * 1024 + 80, 0u);
            benchmark::DoNotOptimize(p);
            benchmark::ClobberMemory();
        });
    DeleteObject(face);
    DeleteDC(dc);
}
BENCHMARK(SmallShapesOnAWindowDc)->UseManualTime()->Iterations(100);

// The main window's repaint at 1920x1080 as Windows orders it: the class background erased, then the
// 50 bands of a gradient filled over it, so every pixel is written twice. The anchor writes the same
// pixels as often: the whole frame filled, then the 50 bands, each with the C library's fill.
const int kWide = 1920, kHigh = 1080;

void MainWindowRepaint1920x1080(benchmark::State& state) {
    gdi::Surface surface(kWide, kHigh, 0), plain(kWide, kHigh, 0);
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {RECT{0, 0, kWide, kHigh}});
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, kWide, kHigh};
    const int bands = 50, band = (kHigh + 1) / bands;
    bench::Alternate(
        state, 5,
        [&] {
            FillRect(dc, &all, background);
            for (int y = 0; y < kHigh; y += band) {
                COLORREF color = RGB(0, 0, 255 - y * 255 / kHigh);
                HBRUSH brush = CreateSolidBrush(color);
                HPEN pen = CreatePen(PS_SOLID, 1, color);
                HGDIOBJ old_brush = SelectObject(dc, brush), old_pen = SelectObject(dc, pen);
                Rectangle(dc, 0, y, kWide, std::min(y + band, kHigh));
                SelectObject(dc, old_brush);
                SelectObject(dc, old_pen);
                DeleteObject(brush);
                DeleteObject(pen);
            }
            benchmark::DoNotOptimize(surface.pixels.data());
        },
        [&] {
            Fill(plain.pixels.data(), plain.pixels.size(), 0xFFFFFF);
            for (int y = 0; y < kHigh; y += band) {
                const int rows = std::min(band, kHigh - y);
                Fill(&plain.pixels[size_t(y) * kWide], size_t(rows) * kWide, uint32_t(255 - y * 255 / kHigh));
            }
        });
}
BENCHMARK(MainWindowRepaint1920x1080)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace
