#include "gdi/font_extents.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <map>
#include <vector>

#include "gdi/font_rows_store.h"
#include "kernel/code_page.h"

namespace gdi {
namespace {

// Hinting moves an edge of a glyph by less than a pixel, and rounding the box out to whole pixels adds
// less than one more.
constexpr double kHintSlack = 2.0;

// A glyph's unhinted box in font units: its top above the baseline and its bottom below it.
struct UnitBox {
    uint16_t code;
    FT_Pos top;
    FT_Pos bottom;
};

// The glyphs with ink, highest top first, and again lowest bottom first.
struct FaceBoxes {
    std::vector<UnitBox> by_top;
    std::vector<UnitBox> by_bottom;
};

const FaceBoxes& BoxesOf(FT_Face face, const FaceId& id, bool oem) {
    static std::map<std::tuple<FaceId, bool, int>, FaceBoxes> faces;
    const int page = kernel::AnsiCodePage().Number();
    auto [entry, fresh] = faces.try_emplace(std::make_tuple(id, oem, page));
    FaceBoxes& boxes = entry->second;
    if (!fresh) return boxes;
    // Glyphs that share an outline (a face's missing-glyph box for many characters) count once.
    std::vector<bool> seen(face->num_glyphs > 0 ? size_t(face->num_glyphs) : 0);
    for (uint16_t code : CharactersOfPage(oem)) {
        const FT_UInt index = FT_Get_Char_Index(face, CodePoint(code, oem));
        if (index < seen.size()) {
            if (seen[index]) continue;
            seen[index] = true;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (box.yMax > box.yMin) boxes.by_top.push_back({code, box.yMax, -box.yMin});
    }
    boxes.by_bottom = boxes.by_top;
    std::sort(boxes.by_top.begin(), boxes.by_top.end(),
              [](const UnitBox& a, const UnitBox& b) { return a.top > b.top; });
    std::sort(boxes.by_bottom.begin(), boxes.by_bottom.end(),
              [](const UnitBox& a, const UnitBox& b) { return a.bottom > b.bottom; });
    return boxes;
}

}  // namespace

uint32_t CodePoint(uint16_t code, bool oem) {
    const kernel::CodePage& page = kernel::AnsiCodePage();
    return oem && code < 256 ? page.OemCharToUnicode(uint8_t(code)) : page.CharToUnicode(code);
}

std::vector<uint16_t> CharactersOfPage(bool oem) {
    const kernel::CodePage& page = kernel::AnsiCodePage();
    std::vector<uint16_t> codes;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (!page.IsLead(uint8_t(byte))) {
            codes.push_back(uint16_t(byte));
            continue;
        }
        if (oem) continue;
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const auto code = uint16_t(byte << 8 | trail);
            if (page.CharToUnicode(code) != 0xFFFD) codes.push_back(code);
        }
    }
    return codes;
}

bool LoadCodePoint(FT_Face face, uint32_t code_point, FT_Int32 flags) {
    const FT_UInt index = FT_Get_Char_Index(face, code_point);
    return FT_Load_Glyph(face, index, flags) == 0 || (index != 0 && FT_Load_Glyph(face, 0, flags) == 0);
}

InkRows GlyphRows(FT_Face face, const FaceId& id, bool oem, FT_Int32 flags) {
    const int page = kernel::AnsiCodePage().Number();
    const std::string stored_key = RowsKey(face, id.file, oem, page, flags);
    if (std::optional<InkRows> stored = StoredRows(stored_key)) return *stored;
    const FaceBoxes& boxes = BoxesOf(face, id, oem);
    const double scale = double(face->size->metrics.y_ppem ? face->size->metrics.y_scale : 0) / (65536.0 * 64.0);
    InkRows rows;
    auto measure = [&](const UnitBox& glyph) {
        if (!LoadCodePoint(face, CodePoint(glyph.code, oem), flags) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return;
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (box.yMax <= box.yMin) return;
        rows.above = std::max(rows.above, int((box.yMax + 63) >> 6));
        rows.below = std::max(rows.below, int(-(box.yMin >> 6)));
    };
    // Once a glyph's unhinted top lies the slack below the highest row found, none after it reaches
    // higher; the same for the bottoms.
    for (const UnitBox& glyph : boxes.by_top) {
        if (glyph.top * scale + kHintSlack <= rows.above) break;
        measure(glyph);
    }
    for (const UnitBox& glyph : boxes.by_bottom) {
        if (glyph.bottom * scale + kHintSlack <= rows.below) break;
        measure(glyph);
    }
    StoreRows(stored_key, rows);
    return rows;
}

}  // namespace gdi
