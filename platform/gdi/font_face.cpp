#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "gdi/font_extents.h"
#include "kernel/code_page.h"

namespace gdi {
namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

int Round(double v) { return int(std::lround(v)); }

// Slant of a synthesised italic: x grows by a fifth of the height above the baseline (16.16).
constexpr FT_Fixed kSlant = 0x3333;

// The vertical extent that makes up the cell, in font units: the OS/2 table's Windows ascent and
// descent where the face has them (what the metric-compatible faces were built to match), else the
// face's own ascender and descender, else its bounding box.
void CellExtent(FT_Face face, double* ascent, double* descent) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        *ascent = face->ascender;
        *descent = -face->descender;
    } else {
        *ascent = face->bbox.yMax;
        *descent = -face->bbox.yMin;
    }
}

// The character set number a font of a code page reports (tmCharSet).
BYTE CharSetOfPage(int code_page) {
    switch (code_page) {
    case 932: return 128;   // Shift JIS
    case 949: return 129;   // Hangeul
    case 936: return 134;   // GB2312
    case 950: return 136;   // Big5
    case 1253: return 161;  // Greek
    case 1254: return 162;  // Turkish
    case 1258: return 163;  // Vietnamese
    case 1257: return 186;  // Baltic
    case 1251: return 204;  // Russian
    case 874: return 222;   // Thai
    case 1250: return 238;  // Eastern Europe
    default: return ANSI_CHARSET;
    }
}

double UnscaledAdvance(FT_Face face, char ascii) {
    FT_Fixed advance = 0;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ascii));
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return double(advance);
}

void CopyBitmap(const FT_Bitmap& bitmap, GlyphImage* glyph) {
    glyph->width = int(bitmap.width);
    glyph->rows = int(bitmap.rows);
    glyph->coverage.assign(size_t(glyph->width) * size_t(glyph->rows), 0);
    for (int y = 0; y < glyph->rows; ++y) {
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        uint8_t* out = glyph->coverage.data() + size_t(y) * size_t(glyph->width);
        for (int x = 0; x < glyph->width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else out[x] = row[x];
        }
    }
}

// One face file, opened and parsed once however many sizes of it are realized.
struct OpenFace {
    FT_Face face = nullptr;
    FaceId id;
    ~OpenFace() {
        if (face) FT_Done_Face(face);
    }
};

// The open face of a file, shared while any realized font uses it; null when it cannot be read.
std::shared_ptr<OpenFace> FaceOf(const FaceChoice& choice) {
    static std::map<FaceId, std::weak_ptr<OpenFace>> open;
    const FaceId id{choice.file, choice.index};
    std::weak_ptr<OpenFace>& slot = open[id];
    if (std::shared_ptr<OpenFace> face = slot.lock()) return face;
    FT_Library library = Library();
    if (!library) return nullptr;
    auto face = std::make_shared<OpenFace>();
    face->id = id;
    if (FT_New_Face(library, choice.file.c_str(), choice.index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);  // a face without one keeps its default map
    slot = face;
    return face;
}

}  // namespace

// A realized font's own size of a shared face: FreeType keeps the scale and the hinted programs'
// state per size, and a size is made the face's active one before each use.
struct RealizedFont::FaceHandle {
    std::shared_ptr<OpenFace> open;
    FT_Size size = nullptr;
    ~FaceHandle() {
        if (size) FT_Done_Size(size);
    }
    FT_Face Activate() const {
        FT_Activate_Size(size);
        return open->face;
    }
};

RealizedFont::~RealizedFont() = default;

std::unique_ptr<RealizedFont> RealizedFont::Create(const FaceChoice& face, const LOGFONT& lf, bool antialias) {
    std::unique_ptr<RealizedFont> font(new RealizedFont());
    if (!font->Setup(face, lf, antialias)) return nullptr;
    return font;
}

bool RealizedFont::Setup(const FaceChoice& choice, const LOGFONT& lf, bool antialias) {
    std::shared_ptr<OpenFace> open = FaceOf(choice);
    if (!open) return false;
    if (!FT_IS_SCALABLE(open->face) || open->face->units_per_EM == 0) return false;
    face_ = std::make_unique<FaceHandle>();
    face_->open = open;
    if (FT_New_Size(open->face, &face_->size) != 0) {
        face_->size = nullptr;
        return false;
    }
    FT_Face face = face_->Activate();

    double unit_ascent = 0, unit_descent = 0;
    CellExtent(face, &unit_ascent, &unit_descent);
    const double unit_cell = unit_ascent + unit_descent;
    if (unit_cell <= 0) return false;
    const double upem = face->units_per_EM;

    antialias_ = antialias;
    oem_ = lf.lfCharSet == OEM_CHARSET;
    code_page_ = kernel::AnsiCodePage().Number();

    // lfWidth asks for an average character width; the face is stretched to give it. The width
    // needed does not depend on the height.
    const double natural_x = UnscaledAdvance(face, 'x');
    const double width_ppem = lf.lfWidth != 0 && natural_x > 0 ? std::abs(lf.lfWidth) * upem / natural_x : 0;
    double ppem = 0, x_ppem = 0;
    auto size_face = [&](double em) {
        ppem = em;
        x_ppem = width_ppem > 0 ? std::clamp(width_ppem, 1.0, double(kMaxFontPixels)) : ppem;
        return FT_Set_Char_Size(face, FT_F26Dot6(std::lround(std::max(1.0, x_ppem) * 64)),
                                FT_F26Dot6(std::lround(std::max(1.0, ppem) * 64)), 72, 72) == 0;
    };

    // lfHeight > 0 is the cell height, < 0 the character height (the em), 0 the system font's 16. The
    // cell holds every glyph as drawn: the hinted extremes of accented capitals and descenders can lie
    // a row past the face's rounded ascent and descent.
    int request = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    request = std::clamp(request, -kMaxFontPixels, kMaxFontPixels);
    const FaceId& face_id = open->id;
    int cell, ascent;
    InkRows ink;
    if (request > 0) {
        cell = request;
        if (!size_face(cell * upem / unit_cell)) return false;
        ink = GlyphRows(face, face_id, oem_, LoadFlags());
        // The cell is what was asked for: a face that overflows it is made smaller until it fits.
        for (int tries = 0; ink.above + ink.below > cell && tries < 4; ++tries) {
            if (!size_face(ppem * cell / (ink.above + ink.below))) return false;
            ink = GlyphRows(face, face_id, oem_, LoadFlags());
        }
        const int lowest = std::min(ink.above, cell);  // the accents keep their rows before the descenders
        ascent = std::clamp(Round(cell * unit_ascent / unit_cell), lowest, std::max(lowest, cell - ink.below));
    } else {
        if (!size_face(-request)) return false;
        ink = GlyphRows(face, face_id, oem_, LoadFlags());
        const int natural_cell = std::max(1, Round(ppem * unit_cell / upem));
        const int natural_ascent = std::min(natural_cell, Round(ppem * unit_ascent / upem));
        ascent = std::max(natural_ascent, ink.above);
        cell = ascent + std::max(natural_cell - natural_ascent, ink.below);
    }
    const double scale = ppem / upem;  // font units to pixels, vertically

    face_name_ = choice.family;
    embolden_ = WantsBold(lf) && !choice.bold;
    slant_ = lf.lfItalic && !choice.italic;
    embolden_pixels_ = embolden_ ? std::max(1, int(ppem / 24)) : 0;

    TEXTMETRIC& tm = metrics_;
    tm.tmHeight = int16_t(cell);
    tm.tmAscent = int16_t(ascent);
    tm.tmDescent = int16_t(cell - ascent);
    tm.tmInternalLeading = int16_t(std::max(0, cell - Round(ppem)));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const double line_units = hhea ? double(hhea->Ascender) - hhea->Descender + hhea->Line_Gap : unit_cell;
    tm.tmExternalLeading = int16_t(std::max(0, Round((line_units - unit_cell) * scale)));
    // The average width is the advance of 'x': the OS/2 average of newer faces counts every glyph
    // (symbols, accented capitals) and comes out wider than the lowercase text the old metric meant.
    int average = Advance('x');
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (average <= 0 && os2 && os2->version != 0xFFFF)
        average = Round(os2->xAvgCharWidth * x_ppem / upem) + embolden_pixels_;
    if (average <= 0) average = std::max(1, Round(ppem / 2));
    tm.tmAveCharWidth = int16_t(average);
    tm.tmMaxCharWidth = int16_t(
        std::max(average, int(std::ceil(face->max_advance_width * x_ppem / upem)) + embolden_pixels_));
    tm.tmWeight = int16_t(lf.lfWeight != 0 ? lf.lfWeight : FW_NORMAL);
    tm.tmItalic = (lf.lfItalic || choice.italic) ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    BYTE family = FF_SWISS;
    if (choice.face_class == FaceClass::Serif) family = FF_ROMAN;
    if (choice.face_class == FaceClass::Mono) family = FF_MODERN;
    tm.tmPitchAndFamily = BYTE(family | TMPF_VECTOR | TMPF_TRUETYPE | (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = oem_ ? OEM_CHARSET : CharSetOfPage(code_page_);
    tm.tmOverhang = 0;  // synthesised bold widens the advances themselves
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;

    // FreeType gives the underline's centre; a line starts at least one row below the baseline.
    underline_.thickness = std::max(1, Round(face->underline_thickness * scale));
    underline_.offset = std::max(1, Round(-face->underline_position * scale - underline_.thickness / 2.0));
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        strike_out_.thickness = std::max(1, Round(os2->yStrikeoutSize * scale));
        strike_out_.offset = -Round(os2->yStrikeoutPosition * scale);
    } else {
        strike_out_.thickness = underline_.thickness;
        strike_out_.offset = -std::max(1, ascent / 3);
    }
    return true;
}

int32_t RealizedFont::LoadFlags() const {
    return FT_LOAD_NO_BITMAP | (antialias_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
}

const GlyphImage& RealizedFont::RenderedGlyph(uint16_t code) {
    if (code < 256) {
        Render(code, &glyphs_[code]);
        rendered_[code] = true;
        return glyphs_[code];
    }
    auto [pair, fresh] = pairs_.try_emplace(code);
    if (fresh) Render(code, &pair->second);
    return pair->second;
}

void RealizedFont::Render(uint16_t code, GlyphImage* glyph) {
    FT_Face face = face_->Activate();
    if (!LoadCodePoint(face, CodePoint(code, oem_), LoadFlags())) return;
    FT_GlyphSlot slot = face->glyph;
    int advance = int((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slant_) {
            FT_Matrix shear = {0x10000, kSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (embolden_) {
            // Widen to the right only, so the glyph keeps its left edge and the advance grows by the same.
            const FT_Pos strength = FT_Pos(embolden_pixels_) * 64;
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            FT_Outline_Translate(&slot->outline, strength / 2, 0);
            advance += embolden_pixels_;
        }
    }
    glyph->advance = advance;
    if (FT_Render_Glyph(slot, antialias_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    CopyBitmap(slot->bitmap, glyph);
}

}  // namespace gdi
