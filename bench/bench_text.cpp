// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kernel/settings.h"
#include "gdi/surface.h"
#include "win16.h"

namespace {

void BM_TextOut(benchmark::State& state) {
    char prefix[] = "/tmp/bench_text_XXXXXX";
    if (!mkdtemp(prefix)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("WIN16_PREFIX", prefix, 1);
    ResetPlatformState();

    gdi::Surface surface(1024, 768, 0xFFFFFF);
    RECT all;
    SetRect(&all, 0, 0, surface.width, surface.height);
    HDC hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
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
    DeleteDC(hdc);
    std::error_code ignored;
    std::filesystem::remove_all(prefix, ignored);
}
BENCHMARK(BM_TextOut)->Arg(32)->Arg(200);

}  // namespace
