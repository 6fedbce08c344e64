// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height. And a
// font made afresh (matched, sized, measured so that its cell holds every glyph of the set), beside the
// anchor of the same font made and then drawing each glyph of the set once, as a list of every
// character would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "gdi/surface.h"
#include "win16.h"

namespace {

// A fresh platform prefix and a white screen-sized surface with a DC on it, for one benchmark.
struct Canvas {
    char path[32] = "/tmp/bench_text_XXXXXX";
    bool made = mkdtemp(path) != nullptr;
    gdi::Surface surface{1024, 768, 0xFFFFFF};
    HDC hdc = 0;
    Canvas() {
        if (!made) return;
        setenv("WIN16_PREFIX", path, 1);
        ResetPlatformState();
        RECT all;
        SetRect(&all, 0, 0, surface.width, surface.height);
        hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
    }
    ~Canvas() {
        if (hdc) DeleteDC(hdc);
        std::error_code ignored;
        if (made) std::filesystem::remove_all(path, ignored);
    }
};

LOGFONT DialogFont(int height) {
    LOGFONT lf{};
    lf.lfHeight = int16_t(height);
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

// Makes a font of a height not used in the last 40 (more than the realized fonts kept), measures it,
// and with draw set draws each character of 0x20 to 0xFF once.
void MakeFonts(benchmark::State& state, bool draw) {
    Canvas canvas;
    if (!canvas.made) {
        state.SkipWithError("no temporary folder");
        return;
    }
    HDC hdc = canvas.hdc;
    char set[224];
    for (int i = 0; i < 224; ++i) set[i] = char(0x20 + i);
    int n = 0;
    for (auto _ : state) {
        LOGFONT lf = DialogFont(-(int(state.range(0)) + n++ % 40));
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(hdc, font);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        if (draw)
            for (int i = 0; i < 224; i += 16) TextOut(hdc, 0, 0, set + i, 16);
        benchmark::DoNotOptimize(tm.tmHeight);
        SelectObject(hdc, old);
        DeleteObject(font);
    }
}

void BM_FontMade(benchmark::State& state) { MakeFonts(state, false); }
void BM_AnchorFontMadeAndTheSetDrawn(benchmark::State& state) { MakeFonts(state, true); }
BENCHMARK(BM_FontMade)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorFontMadeAndTheSetDrawn)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_TextOut(benchmark::State& state) {
    Canvas canvas;
    if (!canvas.made) {
        state.SkipWithError("no temporary folder");
        return;
    }
    HDC hdc = canvas.hdc;
    LOGFONT lf{};
    lf.lfHeight = int16_t(state.range(0));
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = 0x10;
    std::strcpy(lf.lfFaceName, "HELV");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 128));
    const char* text = "Twenty characters ok";  // 20 characters
    TextOut(hdc, 0, 0, text, 20);               // renders the glyphs once
    for (auto _ : state) benchmark::DoNotOptimize(TextOut(hdc, 0, 0, text, 20));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(BM_TextOut)->Arg(32)->Arg(200);

}  // namespace
