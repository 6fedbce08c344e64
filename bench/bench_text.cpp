// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height.
// And 20 double-byte characters under code page 932 (TextOut and GetTextExtent), against FreeType's
// own rendering of the same glyphs with the anchor's glyphs cached too (rendered once, blended and
// summed each time).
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
#include <fstream>
#include <string>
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

// 20 Japanese characters in code page 932: 日本語の文字を二十個並べて速さを測るための行です
const char kDoubleByteText[] =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A\x82\xF0\x93\xF1\x8F\x5C\x8C\xC2"
    "\x95\xC0\x82\xD7\x82\xC4\x91\xAC\x82\xB3\x82\xF0\x91\xAA\x82\xE9\x8D\x73\x82\xC5";
const uint32_t kDoubleByteCodePoints[] = {0x65E5, 0x672C, 0x8A9E, 0x306E, 0x6587, 0x5B57, 0x3092,
                                          0x4E8C, 0x5341, 0x500B, 0x4E26, 0x3079, 0x3066, 0x901F,
                                          0x3055, 0x3092, 0x6E2C, 0x308B, 0x884C, 0x3067};

// FreeType's glyphs of the 20 characters, rendered once and kept: each draw blends the kept bitmaps
// and each measure sums the kept advances.
class CachedFreeTypeLine {
public:
    CachedFreeTypeLine(const gdi::FaceChoice& face, int pixels) : screen_(1024 * 768, 0xFFFFFF) {
        FT_Face ft = nullptr;
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, face.file.c_str(), face.index, &ft) == 0 &&
              FT_Set_Pixel_Sizes(ft, 0, FT_UInt(pixels)) == 0;
        if (!ok_) return;
        baseline_ = int(ft->size->metrics.ascender >> 6);
        for (uint32_t u : kDoubleByteCodePoints) {
            Glyph g;
            if (FT_Load_Char(ft, u, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = ft->glyph;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = int(slot->bitmap.width);
                g.rows = int(slot->bitmap.rows);
                g.advance = int(slot->advance.x >> 6);
                for (int r = 0; r < g.rows; ++r)
                    g.coverage.insert(g.coverage.end(), slot->bitmap.buffer + r * slot->bitmap.pitch,
                                      slot->bitmap.buffer + r * slot->bitmap.pitch + g.width);
            }
            glyphs_.push_back(std::move(g));
        }
        FT_Done_Face(ft);
    }
    ~CachedFreeTypeLine() {
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    void Draw() {
        int pen = 0;
        for (const Glyph& g : glyphs_) {
            Blend(g, pen + g.left, baseline_ - g.top);
            pen += g.advance;
        }
    }
    int Measure() const {
        int pen = 0;
        for (const Glyph& g : glyphs_) pen += g.advance;
        return pen;
    }

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    void Blend(const Glyph& g, int x0, int y0) {
        for (int row = 0; row < g.rows; ++row) {
            const int y = y0 + row;
            if (y < 0 || y >= 768) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = x0 + col;
                const unsigned a = g.coverage[size_t(row * g.width + col)];
                if (x < 0 || x >= 1024 || a == 0) continue;
                uint32_t& p = screen_[size_t(y) * 1024 + size_t(x)];
                const uint32_t r = ((p >> 16) & 255) * (255 - a) / 255, gr = ((p >> 8) & 255) * (255 - a) / 255,
                               b = ((p & 255) * (255 - a) + 128 * a) / 255;
                p = (r << 16) | (gr << 8) | b;
            }
        }
    }
    FT_Library library_ = nullptr;
    std::vector<Glyph> glyphs_;
    std::vector<uint32_t> screen_;
    int baseline_ = 0;
    bool ok_ = false;
};

// TextOut, and GetTextExtent, against FreeType's cached glyphs blended; and GetTextExtent against the
// cached advances summed (what measuring alone costs FreeType's user).
enum class Line { Draw, Measure, MeasureVsAdvances };
void DoubleByteLine(benchmark::State& state, Line what) {
    ScopedPrefix prefix("bench-text-932");
    std::ofstream(prefix.Path() + "/platform.ini") << "[platform]\ncodepage=932\n";
    prefix.Reload();
    gdi::Surface surface(1024, 768, 0xFFFFFF);
    RECT all;
    SetRect(&all, 0, 0, surface.width, surface.height);
    HDC hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
    LOGFONT lf{};
    lf.lfHeight = int16_t(state.range(0));
    std::strcpy(lf.lfFaceName, "HELV");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 128));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    gdi::FaceChoice face;
    if (!gdi::MatchFace(lf, &face)) state.SkipWithError("no face");
    CachedFreeTypeLine anchor(face, tm.tmHeight - tm.tmInternalLeading);
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    const int bytes = int(sizeof kDoubleByteText - 1);
    TextOut(hdc, 0, 0, kDoubleByteText, bytes);  // renders the glyphs once
    SIZE size;
    if (what != Line::Draw) {
        bench::Alternate(
            state, 200, [&] { benchmark::DoNotOptimize(GetTextExtentPoint(hdc, kDoubleByteText, bytes, &size)); },
            [&] {
                if (what == Line::Measure) anchor.Draw();
                else benchmark::DoNotOptimize(anchor.Measure());
            });
    } else {
        bench::Alternate(
            state, 100, [&] { benchmark::DoNotOptimize(TextOut(hdc, 0, 0, kDoubleByteText, bytes)); },
            [&] { anchor.Draw(); });
    }
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(hdc);
}

void BM_TextOutDoubleByte(benchmark::State& state) { DoubleByteLine(state, Line::Draw); }
void BM_GetTextExtentDoubleByte(benchmark::State& state) { DoubleByteLine(state, Line::Measure); }
void BM_GetTextExtentDoubleByteVsAdvances(benchmark::State& state) { DoubleByteLine(state, Line::MeasureVsAdvances); }
BENCHMARK(BM_TextOutDoubleByte)->Arg(32)->UseManualTime()->Iterations(200);
BENCHMARK(BM_GetTextExtentDoubleByte)->Arg(32)->UseManualTime()->Iterations(200);
BENCHMARK(BM_GetTextExtentDoubleByteVsAdvances)->Arg(32)->UseManualTime()->Iterations(200);

}  // namespace
