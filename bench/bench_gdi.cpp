// GDI speed: what a maximized window's repaint and a card's picture cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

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

void RectangleFill1920x1080(benchmark::State& state) {
    Target target(1920, 1080);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 128));
    SelectObject(target.dc, brush);
    SelectObject(target.dc, pen);
    for (auto _ : state) benchmark::DoNotOptimize(Rectangle(target.dc, 0, 0, 1920, 1080));
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
    SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(target.dc, GetStockObject(BLACK_PEN));
    DeleteObject(brush);
    DeleteObject(pen);
}
BENCHMARK(RectangleFill1920x1080);

void StretchBlt640x480To1024x768(benchmark::State& state) {
    Target dest(1024, 768);
    Picture picture(640, 480);
    HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info,
                                DIB_RGB_COLORS);
    HDC source = CreateCompatibleDC(dest.dc);
    HBITMAP old = SelectObject(source, bm);
    for (auto _ : state)
        benchmark::DoNotOptimize(StretchBlt(dest.dc, 0, 0, 1024, 768, source, 0, 0, 640, 480, SRCCOPY));
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bm);
}
BENCHMARK(StretchBlt640x480To1024x768);

// A card's picture is read and converted at every paint.
void CreateDIBitmap640x480At24Bits(benchmark::State& state) {
    Target dest(16, 16);
    Picture picture(640, 480);
    for (auto _ : state) {
        HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info,
                                    DIB_RGB_COLORS);
        benchmark::DoNotOptimize(bm);
        DeleteObject(bm);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(CreateDIBitmap640x480At24Bits);

void BitBltCopy1024x768(benchmark::State& state) {
    Target source(1024, 768), dest(1024, 768);
    for (auto _ : state) benchmark::DoNotOptimize(BitBlt(dest.dc, 0, 0, 1024, 768, source.dc, 0, 0, SRCCOPY));
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BitBltCopy1024x768);

// The masks of icons and sprites: a source combined with what is there.
void BitBltSrcInvert1024x768(benchmark::State& state) {
    Target source(1024, 768), dest(1024, 768);
    for (auto _ : state) benchmark::DoNotOptimize(BitBlt(dest.dc, 0, 0, 1024, 768, source.dc, 0, 0, SRCINVERT));
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BitBltSrcInvert1024x768);

// The many small fills and lines a dialog's controls paint, on a window DC clipped to a few rectangles.
void SmallShapesOnAWindowDc(benchmark::State& state) {
    gdi::Surface surface(1024, 768, 0xFFFFFF);
    std::vector<RECT> visible{{0, 0, 400, 300}, {400, 0, 1024, 100}, {0, 300, 1024, 768}};
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{20, 30}, visible);
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    RECT r{10, 10, 22, 20};
    for (auto _ : state) {
        FillRect(dc, &r, face);
        MoveTo(dc, 10, 25);
        LineTo(dc, 60, 25);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    DeleteObject(face);
    DeleteDC(dc);
}
BENCHMARK(SmallShapesOnAWindowDc);

// The main window's repaint at 1920x1080 as Windows orders it: the class background erased, then the
// 50 bands of a gradient filled over it. The anchors beside it fill the same bytes with a plain loop
// and with wmemset, so the figures compare on one machine in one run.
const int kWide = 1920, kHigh = 1080;

void MainWindowRepaint1920x1080(benchmark::State& state) {
    gdi::Surface surface(kWide, kHigh, 0);
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {RECT{0, 0, kWide, kHigh}});
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, kWide, kHigh};
    const int bands = 50, band = (kHigh + 1) / bands;
    for (auto _ : state) {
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
    }
    state.SetBytesProcessed(state.iterations() * kWide * kHigh * 4);
    DeleteObject(background);
    DeleteDC(dc);
}
BENCHMARK(MainWindowRepaint1920x1080);

// Anchor: one plain loop over the same pixels (kept a loop of single stores by the volatile colour).
void AnchorPlainFill1920x1080(benchmark::State& state) {
    gdi::Surface surface(kWide, kHigh, 0);
    volatile uint32_t color = 0x000080;
    for (auto _ : state) {
        uint32_t* p = surface.pixels.data();
        uint32_t c = color;
        for (size_t i = 0, n = surface.pixels.size(); i < n; ++i) p[i] = c;
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWide * kHigh * 4);
}
BENCHMARK(AnchorPlainFill1920x1080);

// Anchor: the C library's fill of the same bytes, at memory speed.
void AnchorWmemset1920x1080(benchmark::State& state) {
    gdi::Surface surface(kWide, kHigh, 0);
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset fills 32-bit cells here");
    for (auto _ : state) {
        wmemset(reinterpret_cast<wchar_t*>(surface.pixels.data()), wchar_t(0x000080), surface.pixels.size());
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWide * kHigh * 4);
}
BENCHMARK(AnchorWmemset1920x1080);

// Anchor for the blits: the C library's copy of the same bytes as BitBltCopy1024x768.
void AnchorMemcpy1024x768(benchmark::State& state) {
    gdi::Surface source(1024, 768, 0x123456), dest(1024, 768, 0);
    for (auto _ : state) {
        std::memcpy(dest.pixels.data(), source.pixels.data(), dest.pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(dest.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(AnchorMemcpy1024x768);

}  // namespace
