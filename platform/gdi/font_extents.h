// How far the glyphs of a face's character set reach above and below the baseline at a size, as they
// are drawn: what a font's cell must hold.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace gdi {

// The code point a character of the platform's code page shows: a byte (ANSI, or the OEM page's with
// oem) or a double-byte pair as lead << 8 | trail.
uint32_t CodePoint(uint16_t code, bool oem);

// The glyph a code point shows: its own, else the missing-glyph box (glyph 0), loaded into the face's
// slot with flags. False when neither loads.
bool LoadCodePoint(FT_Face face, uint32_t code_point, FT_Int32 flags);

// A face: its file and its index in the file.
struct FaceId {
    std::string file;
    int index = 0;
    bool operator<(const FaceId& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
};

// Whole rows above and below the baseline.
struct InkRows {
    int above = 0;
    int below = 0;
};

// The rows the glyphs of the code page's characters cover at the face's current size (bytes 0x20 to
// 0xFF, and every pair of a double-byte page), loaded with flags as they are drawn: a glyph's bitmap is its outline's
// box rounded out to whole pixels. The face's glyphs' unscaled boxes are read once per face and page
// and say which glyphs can be the highest and the lowest, so only those are hinted. The answers are kept on disk
// between runs (font_rows_store.h).
InkRows GlyphRows(FT_Face face, const FaceId& id, bool oem, FT_Int32 flags);
// The characters whose rows count: the code page's printable bytes, and its pairs.
std::vector<uint16_t> CharactersOfPage(bool oem);

}  // namespace gdi
