// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height.
// Anchor: FreeType's own cache (FTC: its character map and rendered glyph images kept) drawing the
// same 20 glyphs of the same face at the same size, each looked up and blended into a screen-sized
// buffer, alternating with TextOut in one run. And a font made afresh at a size not used lately
// (matched, sized, measured so that its cell holds every glyph of the set), with and without each
// glyph of the set drawn once as a list of every character would: anchor, FreeType making a size of
// the face it has open, reading its metrics, and loading and rendering the same glyphs.
// And 20 double-byte characters under code page 932, drawn (TextOut) and measured (GetTextExtent)
// against the same FreeType cache drawing them and summing their advances.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_SIZES_H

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

// Blends a glyph's 8-bit coverage in dark blue over a 1024x768 32-bit screen.
void Blend(std::vector<uint32_t>* screen, const FT_Bitmap& bitmap, int x0, int y0) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = y0 + int(row);
        if (y < 0 || y >= 768) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = x0 + int(col);
            const unsigned a = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
            if (x < 0 || x >= 1024 || a == 0) continue;
            uint32_t& p = (*screen)[size_t(y) * 1024 + size_t(x)];
            const uint32_t r = ((p >> 16) & 255) * (255 - a) / 255, g = ((p >> 8) & 255) * (255 - a) / 255,
                           b = ((p & 255) * (255 - a) + 128 * a) / 255;
            p = (r << 16) | (g << 8) | b;
        }
    }
}

// The 20 glyphs drawn through FreeType's cache subsystem: the face opened once by its manager, the
// characters' glyph indices and the rendered glyphs kept in its caches.
class FreeTypeCachedLine {
public:
    // The characters of kText, or others given by their code points.
    FreeTypeCachedLine(const gdi::FaceChoice& face, int pixels, std::vector<uint32_t> code_points = {})
        : face_(face), code_points_(std::move(code_points)), screen_(1024 * 768, 0xFFFFFF) {
        if (code_points_.empty())
            for (const char* c = kText; *c; ++c) code_points_.push_back(uint8_t(*c));
        ok_ = FT_Init_FreeType(&library_) == 0 &&
              FTC_Manager_New(library_, 0, 0, 0, Requester, &face_, &manager_) == 0 &&
              FTC_CMapCache_New(manager_, &cmaps_) == 0 && FTC_ImageCache_New(manager_, &images_) == 0;
        type_.face_id = &face_;
        type_.width = 0;
        type_.height = FT_UInt(pixels);
        type_.flags = FT_LOAD_RENDER;
        FT_Size size = nullptr;
        FTC_ScalerRec scaler = {&face_, 0, FT_UInt(pixels), 1, 0, 0};
        ok_ = ok_ && FTC_Manager_LookupSize(manager_, &scaler, &size) == 0;
        if (ok_) ascender_ = int(size->metrics.ascender >> 6);
    }
    ~FreeTypeCachedLine() {
        if (manager_) FTC_Manager_Done(manager_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    void Draw() {
        int pen = 0;
        for (uint32_t u : code_points_) {
            const FT_UInt index = FTC_CMapCache_Lookup(cmaps_, &face_, -1, FT_UInt32(u));
            FT_Glyph glyph = nullptr;
            if (FTC_ImageCache_Lookup(images_, &type_, index, &glyph, nullptr) != 0 ||
                glyph->format != FT_GLYPH_FORMAT_BITMAP)
                continue;
            const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
            Blend(&screen_, bitmap->bitmap, pen + bitmap->left, ascender_ - bitmap->top);
            pen += int(glyph->advance.x >> 16);
        }
    }
    // The line's advance, the glyphs looked up in the caches.
    int Measure() {
        int pen = 0;
        for (uint32_t u : code_points_) {
            FT_Glyph glyph = nullptr;
            if (FTC_ImageCache_Lookup(images_, &type_, FTC_CMapCache_Lookup(cmaps_, &face_, -1, FT_UInt32(u)), &glyph,
                                      nullptr) == 0)
                pen += int(glyph->advance.x >> 16);
        }
        return pen;
    }

private:
    static FT_Error Requester(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
        const auto* choice = static_cast<const gdi::FaceChoice*>(id);
        return FT_New_Face(library, choice->file.c_str(), choice->index, face);
    }
    gdi::FaceChoice face_;
    std::vector<uint32_t> code_points_;
    FT_Library library_ = nullptr;
    FTC_Manager manager_ = nullptr;
    FTC_CMapCache cmaps_ = nullptr;
    FTC_ImageCache images_ = nullptr;
    FTC_ImageTypeRec type_ = {};
    int ascender_ = 0;
    std::vector<uint32_t> screen_;
    bool ok_ = false;
};

// A 1024x768 surface with a DC drawing in the font asked for, transparent, dark blue; the face the
// font matched and its em as the font sized it, for an anchor drawing the same glyphs.
struct FontOnSurface {
    FontOnSurface(benchmark::State& state, const LOGFONT& asked) : lf(asked), surface(1024, 768, 0xFFFFFF) {
        RECT all;
        SetRect(&all, 0, 0, surface.width, surface.height);
        hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
        font = CreateFontIndirect(&lf);
        SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(0, 0, 128));
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        em = tm.tmHeight - tm.tmInternalLeading;
        if (!gdi::MatchFace(lf, &face)) state.SkipWithError("no face");
    }
    ~FontOnSurface() {
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        DeleteDC(hdc);
    }
    LOGFONT lf;
    gdi::Surface surface;
    HDC hdc = 0;
    HFONT font = 0;
    int em = 0;
    gdi::FaceChoice face;
};

void BM_TextOut(benchmark::State& state) {
    ScopedPrefix prefix("bench-text");
    LOGFONT lf{};
    lf.lfHeight = int16_t(state.range(0));
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = 0x10;
    std::strcpy(lf.lfFaceName, "HELV");
    FontOnSurface text(state, lf);
    FreeTypeCachedLine anchor(text.face, text.em);
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    TextOut(text.hdc, 0, 0, kText, 20);  // renders the glyphs once, into each cache
    anchor.Draw();
    bench::Alternate(
        state, 100, [&] { benchmark::DoNotOptimize(TextOut(text.hdc, 0, 0, kText, 20)); }, [&] { anchor.Draw(); });
}
BENCHMARK(BM_TextOut)->Arg(32)->Arg(200)->UseManualTime()->Iterations(200);

// A face FreeType has open, and a size of it made at a height, its metrics read, and with draw set
// each character of 0x20 to 0xFF loaded and rendered once: what a font made afresh asks of FreeType.
class FreeTypeSizes {
public:
    explicit FreeTypeSizes(const gdi::FaceChoice& face) {
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, face.file.c_str(), face.index, &face_) == 0;
    }
    ~FreeTypeSizes() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    void Make(int pixels, bool draw) {
        FT_Size size = nullptr;
        if (FT_New_Size(face_, &size) != 0) return;
        FT_Activate_Size(size);
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        benchmark::DoNotOptimize(size->metrics.height + size->metrics.max_advance);
        if (draw)
            for (FT_ULong c = 0x20; c <= 0xFF; ++c) benchmark::DoNotOptimize(FT_Load_Char(face_, c, FT_LOAD_RENDER));
        FT_Done_Size(size);
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

// Makes a font of a height not used in the last 40 (more than the realized fonts kept), measures it,
// and with draw set draws each character of 0x20 to 0xFF once; beside FreeType's own, alternating.
void MakeFonts(benchmark::State& state, bool draw) {
    ScopedPrefix prefix("bench-text");
    gdi::Surface surface(1024, 768, 0xFFFFFF);
    RECT all;
    SetRect(&all, 0, 0, surface.width, surface.height);
    HDC hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
    char set[224];
    for (int i = 0; i < 224; ++i) set[i] = char(0x20 + i);
    LOGFONT lf{};
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    gdi::FaceChoice face;
    if (!gdi::MatchFace(lf, &face)) state.SkipWithError("no face");
    FreeTypeSizes anchor(face);
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    int n = 0, m = 0;
    bench::Alternate(
        state, 10,
        [&] {
            lf.lfHeight = int16_t(-(int(state.range(0)) + n++ % 40));
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(hdc, font);
            TEXTMETRIC tm;
            GetTextMetrics(hdc, &tm);
            if (draw)
                for (int i = 0; i < 224; i += 16) TextOut(hdc, 0, 0, set + i, 16);
            benchmark::DoNotOptimize(tm.tmHeight);
            SelectObject(hdc, old);
            DeleteObject(font);
        },
        [&] { anchor.Make(int(state.range(0)) + m++ % 40, draw); });
    DeleteDC(hdc);
}

void BM_FontMade(benchmark::State& state) { MakeFonts(state, false); }
void BM_FontMadeAndTheSetDrawn(benchmark::State& state) { MakeFonts(state, true); }
BENCHMARK(BM_FontMade)->Arg(8)->Arg(60)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontMadeAndTheSetDrawn)->Arg(8)->Arg(60)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// 20 Japanese characters in code page 932: 日本語の文字を二十個並べて速さを測るための行です
const char kDoubleByteText[] =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A\x82\xF0\x93\xF1\x8F\x5C\x8C\xC2"
    "\x95\xC0\x82\xD7\x82\xC4\x91\xAC\x82\xB3\x82\xF0\x91\xAA\x82\xE9\x8D\x73\x82\xC5";
const uint32_t kDoubleByteCodePoints[] = {0x65E5, 0x672C, 0x8A9E, 0x306E, 0x6587, 0x5B57, 0x3092,
                                          0x4E8C, 0x5341, 0x500B, 0x4E26, 0x3079, 0x3066, 0x901F,
                                          0x3055, 0x3092, 0x6E2C, 0x308B, 0x884C, 0x3067};

// TextOut against FreeType's cache drawing the glyphs; GetTextExtent against it summing their advances.
enum class Line { Draw, Measure };
void DoubleByteLine(benchmark::State& state, Line what) {
    ScopedPrefix prefix("bench-text-932");
    std::ofstream(prefix.Path() + "/platform.ini") << "[platform]\ncodepage=932\n";
    prefix.Reload();
    LOGFONT lf{};
    lf.lfHeight = int16_t(state.range(0));
    std::strcpy(lf.lfFaceName, "HELV");
    FontOnSurface text(state, lf);
    HDC hdc = text.hdc;
    FreeTypeCachedLine anchor(
        text.face, text.em, std::vector<uint32_t>(std::begin(kDoubleByteCodePoints), std::end(kDoubleByteCodePoints)));
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    const int bytes = int(sizeof kDoubleByteText - 1);
    TextOut(hdc, 0, 0, kDoubleByteText, bytes);  // renders the glyphs once, into each cache
    anchor.Draw();
    SIZE size;
    if (what != Line::Draw) {
        bench::Alternate(
            state, 200, [&] { benchmark::DoNotOptimize(GetTextExtentPoint(hdc, kDoubleByteText, bytes, &size)); },
            [&] { benchmark::DoNotOptimize(anchor.Measure()); });
    } else {
        bench::Alternate(
            state, 100, [&] { benchmark::DoNotOptimize(TextOut(hdc, 0, 0, kDoubleByteText, bytes)); },
            [&] { anchor.Draw(); });
    }
}

void BM_TextOutDoubleByte(benchmark::State& state) { DoubleByteLine(state, Line::Draw); }
void BM_GetTextExtentDoubleByte(benchmark::State& state) { DoubleByteLine(state, Line::Measure); }
BENCHMARK(BM_TextOutDoubleByte)->Arg(32)->UseManualTime()->Iterations(200);
BENCHMARK(BM_GetTextExtentDoubleByte)->Arg(32)->UseManualTime()->Iterations(200);

}  // namespace
