// TextOut speed with the glyph cache warm: a 20-character line at a card's and a title's height.
// Anchor: FreeType's own cache (FTC: its character map and rendered glyph images kept) drawing the
// same 20 glyphs of the same face at the same size, each looked up and blended into a screen-sized
// buffer, alternating with TextOut in one run. And a font made afresh at a size not used lately
// (matched, sized, measured so that its cell holds every glyph of the set), with and without each
// glyph of the set drawn once as a list of every character would: anchor, FreeType making a size of
// the face it has open, reading its metrics, and loading and rendering the same glyphs.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_SIZES_H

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
    FreeTypeCachedLine(const gdi::FaceChoice& face, int pixels) : face_(face), screen_(1024 * 768, 0xFFFFFF) {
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
        for (const char* c = kText; *c; ++c) {
            const FT_UInt index = FTC_CMapCache_Lookup(cmaps_, &face_, -1, FT_UInt32(uint8_t(*c)));
            FT_Glyph glyph = nullptr;
            if (FTC_ImageCache_Lookup(images_, &type_, index, &glyph, nullptr) != 0 ||
                glyph->format != FT_GLYPH_FORMAT_BITMAP)
                continue;
            const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
            Blend(&screen_, bitmap->bitmap, pen + bitmap->left, ascender_ - bitmap->top);
            pen += int(glyph->advance.x >> 16);
        }
    }

private:
    static FT_Error Requester(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
        const auto* choice = static_cast<const gdi::FaceChoice*>(id);
        return FT_New_Face(library, choice->file.c_str(), choice->index, face);
    }
    gdi::FaceChoice face_;
    FT_Library library_ = nullptr;
    FTC_Manager manager_ = nullptr;
    FTC_CMapCache cmaps_ = nullptr;
    FTC_ImageCache images_ = nullptr;
    FTC_ImageTypeRec type_ = {};
    int ascender_ = 0;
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
    FreeTypeCachedLine anchor(face, tm.tmHeight - tm.tmInternalLeading);  // the em, as the font sized it
    if (!anchor.ok()) state.SkipWithError("FreeType cannot open the face");
    TextOut(hdc, 0, 0, kText, 20);  // renders the glyphs once, into each cache
    anchor.Draw();
    bench::Alternate(
        state, 100, [&] { benchmark::DoNotOptimize(TextOut(hdc, 0, 0, kText, 20)); }, [&] { anchor.Draw(); });
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(hdc);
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

}  // namespace
