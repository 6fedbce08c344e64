// GDI speed: what a maximized window's repaint and a card's picture cost.
#include <benchmark/benchmark.h>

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
    HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info, DIB_RGB_COLORS);
    HDC source = CreateCompatibleDC(dest.dc);
    HBITMAP old = SelectObject(source, bm);
    for (auto _ : state) benchmark::DoNotOptimize(StretchBlt(dest.dc, 0, 0, 1024, 768, source, 0, 0, 640, 480, SRCCOPY));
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
        HBITMAP bm = CreateDIBitmap(dest.dc, &picture.info.bmiHeader, CBM_INIT, picture.bits.data(), &picture.info, DIB_RGB_COLORS);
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

}  // namespace
