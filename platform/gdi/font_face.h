// A realized font: one FreeType face at one pixel size and style, its metrics, and the rendered
// glyphs of the characters of the platform's code page (single bytes, and a double-byte page's pairs),
// kept so that repeated text does not render again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/font_match.h"
#include "win16/gdi.h"

namespace gdi {

// One rendered glyph: 8-bit coverage (0 or 255 only when not anti-aliased).
struct GlyphImage {
    int left = 0;  // from the pen position right to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;                // pen advance in pixels
    std::vector<uint8_t> coverage;  // rows * width, top row first
};

// A horizontal line drawn with the text (underline, strike-out): rows from offset below the baseline
// (negative: above it) for thickness rows.
struct TextLine {
    int offset = 0;
    int thickness = 1;
};

// Requested heights (cell or character) beyond this many pixels are limited to it: larger glyphs
// would take gigabytes.
constexpr int kMaxFontPixels = 2000;

class RealizedFont {
public:
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    // Opens the face and sizes it for the request; nullptr when the face file cannot be read.
    static std::unique_ptr<RealizedFont> Create(const FaceChoice& face, const LOGFONT& lf, bool antialias);

    const TEXTMETRIC& Metrics() const { return metrics_; }
    const std::string& FaceName() const { return face_name_; }
    bool Antialiased() const { return antialias_; }
    TextLine Underline() const { return underline_; }
    TextLine StrikeOut() const { return strike_out_; }

    // The glyph of one character, rendered on first use: a byte (ANSI, or OEM for an OEM_CHARSET font)
    // or a double-byte character as lead << 8 | trail.
    const GlyphImage& Glyph(uint16_t code) {
        if (code < 256 && rendered_[code]) return glyphs_[code];
        return RenderedGlyph(code);
    }
    int Advance(uint16_t code) { return Glyph(code).advance; }
    // The code page the font's bytes are in (its number).
    int CodePage() const { return code_page_; }

private:
    RealizedFont() = default;
    bool Setup(const FaceChoice& face, const LOGFONT& lf, bool antialias);
    const GlyphImage& RenderedGlyph(uint16_t code);
    void Render(uint16_t code, GlyphImage* glyph);
    int32_t LoadFlags() const;  // how glyphs are loaded for drawing (hinting, anti-aliasing)

    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_;
    TEXTMETRIC metrics_{};
    std::string face_name_;
    bool antialias_ = true;
    bool embolden_ = false;  // the face is not bold but bold was asked for
    bool slant_ = false;     // the face is upright but italic was asked for
    bool oem_ = false;       // an OEM_CHARSET font: bytes are in the OEM code page
    int code_page_ = 1252;
    int embolden_pixels_ = 0;
    TextLine underline_;
    TextLine strike_out_;
    std::array<bool, 256> rendered_{};
    std::array<GlyphImage, 256> glyphs_;
    std::unordered_map<uint16_t, GlyphImage> pairs_;
};

}  // namespace gdi
