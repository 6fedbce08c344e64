// How far the glyphs of a face's character set reach above and below the baseline at a size, as they
// are drawn: what a font's cell must hold.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

namespace gdi {

// The glyph a byte shows (ANSI, or code page 437 with oem): its own, else the missing-glyph box
// (glyph 0), loaded into the face's slot with flags. False when neither loads.
bool LoadByte(FT_Face face, uint8_t byte, bool oem, FT_Int32 flags);

// Whole rows above and below the baseline.
struct InkRows {
    int above = 0;
    int below = 0;
};

// The rows the glyphs of bytes 0x20 to 0xFF cover at the face's current size, loaded with flags as
// they are drawn: a glyph's bitmap is its outline's box rounded out to whole pixels. `face_key` names
// the face (file and index): its glyphs' unscaled boxes are read once and say which glyphs can be the
// highest and the lowest, so only those are hinted. The answers are kept on disk between runs
// (font_rows_store.h).
InkRows GlyphRows(FT_Face face, const std::string& face_key, bool oem, FT_Int32 flags);

}  // namespace gdi
