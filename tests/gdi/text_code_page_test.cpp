// Text in each code page, drawn and measured: the same pixels as FreeType's own rendering of the same
// characters in the face fontconfig gives for the page's language, a double-byte character as one
// glyph, and every glyph inside the font's cell.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "text_fixture.h"

namespace text_test {
namespace {

struct PageText {
    int codepage;
    const char* bytes;                  // the text in the code page
    std::vector<uint32_t> code_points;  // the same text in Unicode, a character each
};

const PageText kTexts[] = {
    {1251, "\xD1\xEB\xEE\xE2\xEE \xC9", {0x421, 0x43B, 0x43E, 0x432, 0x43E, 0x20, 0x419}},        // Слово Й
    {1250, "\xAF\xF3\xB3w", {0x17B, 0xF3, 0x142, 0x77}},                                          // Żółw
    {1253, "\xC1\xE8\xDE\xED\xE1", {0x391, 0x3B8, 0x3AE, 0x3BD, 0x3B1}},                          // Αθήνα
    {874, "\xA1\xE8\xD2", {0xE01, 0xE48, 0xE32}},                                                 // ก่า
    {932, "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x83\x41", {0x65E5, 0x672C, 0x8A9E, 0x3067, 0x30A2}},  // 日本語でア
    {936,
     "\xD6\xD0\xCE\xC4"
     "a",
     {0x4E2D, 0x6587, 0x61}},                     // 中文a
    {949, "\xC7\xD1\xB1\xDB", {0xD55C, 0xAE00}},  // 한글
    {950, "\xA4\xA4\xA4\xE5", {0x4E2D, 0x6587}},  // 中文
};

class CodePageTextTest : public TextTest {};

// FreeType alone: each code point loaded and rendered as the platform renders a glyph, blended black
// over white at the pen, the pen moved by the glyph's rounded advance.
class FreeTypeReference {
public:
    FreeTypeReference(const gdi::FaceChoice& face, int em) {
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, face.file.c_str(), face.index, &face_) == 0 &&
              FT_Set_Pixel_Sizes(face_, 0, FT_UInt(em)) == 0;
        if (ok_) FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    }
    ~FreeTypeReference() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    bool Has(uint32_t code_point) const { return FT_Get_Char_Index(face_, code_point) != 0; }

    // Draws into a white surface; the pen's end.
    int Draw(const std::vector<uint32_t>& code_points, int baseline, gdi::Surface* out) const {
        int pen = 0;
        for (uint32_t u : code_points) {
            if (FT_Load_Char(face_, u, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0 ||
                FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
                continue;
            const FT_GlyphSlot slot = face_->glyph;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    const int x = pen + slot->bitmap_left + int(col), y = baseline - slot->bitmap_top + int(row);
                    const unsigned a = slot->bitmap.buffer[row * unsigned(slot->bitmap.pitch) + col];
                    if (x < 0 || y < 0 || x >= out->width || y >= out->height || a == 0) continue;
                    // Black over what is there, as the platform blends: white turns to 255 - a.
                    const uint32_t old = out->At(x, y) & 0xFF;
                    const uint32_t v = (old * (255 - a) + 127) / 255;
                    out->Row(y)[x] = v << 16 | v << 8 | v;
                }
            pen += int((slot->advance.x + 32) >> 6);
        }
        return pen;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

TEST_F(CodePageTextTest, DrawnAsFreeTypeDrawsTheSameCharacters) {
    for (const PageText& page : kTexts) {
        SCOPED_TRACE(page.codepage);
        SetPlatformSetting("codepage=" + std::to_string(page.codepage));
        ASSERT_EQ(GetAnsiCodePage(), UINT(page.codepage));
        const LOGFONT lf = Font(-24);
        Select(lf);
        const TEXTMETRIC tm = Metrics();
        gdi::FaceChoice face;
        ASSERT_TRUE(gdi::MatchFace(lf, &face));
        FreeTypeReference reference(face, 24);
        ASSERT_TRUE(reference.ok()) << face.file;
        // The face fontconfig gave for the page's language has every character.
        for (uint32_t u : page.code_points)
            EXPECT_TRUE(reference.Has(u)) << face.family << " lacks U+" << std::hex << u;

        Clear();
        SetTextColor(hdc_, RGB(0, 0, 0));
        const int length = int(std::strlen(page.bytes));
        ASSERT_TRUE(TextOut(hdc_, 0, 0, page.bytes, length));
        gdi::Surface expected;
        expected.Resize(kWidth, kHeight, kWhite);
        const int width = reference.Draw(page.code_points, tm.tmAscent, &expected);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += surface_.At(x, y) != expected.At(x, y);
        EXPECT_EQ(differing, 0) << face.family;
        EXPECT_EQ(Extent(page.bytes).cx, width);
        EXPECT_EQ(Extent(page.bytes).cy, tm.tmHeight);

        // Every glyph lies inside the cell.
        const gdi::Box ink = InkBox(surface_);
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.bottom, tm.tmHeight);

        // Walked a character at a time, each prefix measures as FreeType's pens up to it.
        size_t characters = 0;
        for (const char* p = page.bytes; *p; p = AnsiNext(p)) {
            gdi::Surface scratch;
            scratch.Resize(8, 8, kWhite);
            const std::vector<uint32_t> first(page.code_points.begin(),
                                              page.code_points.begin() + ptrdiff_t(characters));
            SIZE size{};
            GetTextExtentPoint(hdc_, page.bytes, int(p - page.bytes), &size);
            EXPECT_EQ(size.cx, reference.Draw(first, 0, &scratch)) << characters;
            EXPECT_EQ(AnsiNext(AnsiPrev(page.bytes, AnsiNext(p))), AnsiNext(p));
            ++characters;
        }
        EXPECT_EQ(characters, page.code_points.size());
        SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
    }
}

}  // namespace
}  // namespace text_test
