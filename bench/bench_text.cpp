// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height.
// Anchor: FreeType's own rendering of the same 20 glyphs of the same face at the same size, each
// loaded, rendered and blended into a screen-sized buffer, alternating with TextOut in one run. And a
// font made afresh (matched, sized, measured so that its cell holds every glyph of the set), beside the
// anchor of the same font made and then drawing each glyph of the set once, as a list of every
// character would.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/alternate.h"
#include "win16/scoped_prefix.h"
#include "gdi/font_match.h"
#include "gdi/surface.h"
#include "win16.h"

namespace {

const char kText[] = "Twenty characters ok";  // 20 characters

// The 20 glyphs drawn by FreeType alone into a 32-bit buffer, in dark blue over what is there.
class FreeTypeLine {
public:
    FreeTypeLine(const gdi::FaceChoice& face, int pixels) : screen_(1024 * 768, 0xFFFFFF) {
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, face.file.c_str(), face.index, &face_) == 0 &&
              FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels)) == 0;
    }
    ~FreeTypeLine() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    void Draw() {
        int pen = 0;
        const int baseline = int(face_->size->metrics.ascender >> 6);
        for (const char* c = kText; *c; ++c) {
            if (FT_Load_Char(face_, FT_ULong(uint8_t(*c)), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face_->glyph;
            Blend(slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top);
            pen += int(slot->advance.x >> 6);
        }
    }

private:
    void Blend(const FT_Bitmap& bitmap, int x0, int y0) {
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = y0 + int(row);
            if (y < 0 || y >= 768) continue;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = x0 + int(col);
                const unsigned a = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
                if (x < 0 || x >= 1024 || a == 0) continue;
                uint32_t& p = screen_[size_t(y) * 1024 + size_t(x)];
                const uint32_t r = ((p >> 16) & 255) * (255 - a) / 255, g = ((p >> 8) & 255) * (255 - a) / 255,
                               b = ((p & 255) * (255 - a) + 128 * a) / 255;
                p = (r << 16) | (g << 8) | b;
            }
        }
    }
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::vector<uint32_t> screen_;
    bool ok_ = false;
};

void BM_TextOut(benchmark::State& state) {
    ScopedPrefix prefix("bench-text");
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
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    gdi::FaceChoice face;
    if (!gdi::MatchFace(lf, &face)) state.SkipWithError("no face");
    FreeTypeLine anchor(face, tm.tmHeight - tm.tmInternalLeading);  // the em, as the font sized it
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    TextOut(hdc, 0, 0, kText, 20);  // renders the glyphs once
    bench::Alternate(
        state, 100, [&] { benchmark::DoNotOptimize(TextOut(hdc, 0, 0, kText, 20)); }, [&] { anchor.Draw(); });
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(hdc);
}
BENCHMARK(BM_TextOut)->Arg(32)->Arg(200)->UseManualTime()->Iterations(200);

// Makes a font of a height not used in the last 40 (more than the realized fonts kept), measures it,
// and with draw set draws each character of 0x20 to 0xFF once.
void MakeFonts(benchmark::State& state, bool draw) {
    ScopedPrefix prefix("bench-text");
    gdi::Surface surface(1024, 768, 0xFFFFFF);
    RECT all;
    SetRect(&all, 0, 0, surface.width, surface.height);
    HDC hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
    char set[224];
    for (int i = 0; i < 224; ++i) set[i] = char(0x20 + i);
    int n = 0;
    for (auto _ : state) {
        LOGFONT lf{};
        lf.lfHeight = int16_t(-(int(state.range(0)) + n++ % 40));
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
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
    DeleteDC(hdc);
}

void BM_FontMade(benchmark::State& state) { MakeFonts(state, false); }
void BM_AnchorFontMadeAndTheSetDrawn(benchmark::State& state) { MakeFonts(state, true); }
BENCHMARK(BM_FontMade)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorFontMadeAndTheSetDrawn)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
