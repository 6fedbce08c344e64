// Font sizes, metrics and the faces that stand in for the old face names.
#include "text_fixture.h"

namespace text_test {
namespace {

class MetricsTest : public TextTest {
protected:
    // The rows the Windows-1252 set (0x20 to 0xFF) covers, drawn a line at a time with each line's
    // cell at row `cell`: the highest and the lowest, counted from the top of the cell.
    std::pair<int, int> GlyphSetRows(int cell) {
        // Both start at values that any line with ink in its cell will replace: top at the cell's
        // height, bottom at 0.
        int top = cell, bottom = 0;
        // The loop has no step of its own, since c moves on only when a character has been
        // accepted into a line.
        for (int c = 0x20; c <= 0xFF;) {
            std::string line;
            SIZE size{};
            while (c <= 0xFF) {
                line += char(c);
                GetTextExtentPoint(hdc_, line.c_str(), int(line.size()), &size);
                // Ten pixels stay free on each side. The character that no longer fits is taken
                // off again and, as c has not moved, opens the next line. A line keeps at least
                // one character, however wide, or the loop would never end.
                if (size.cx > surface_.width - 20 && line.size() > 1) {
                    line.pop_back();
                    break;
                }
                ++c;
            }
            Clear();
            TextOut(hdc_, 10, cell, line.c_str(), int(line.size()));
            // The cell starts one cell height down, so the band holds a full cell above it and one
            // below, as far as the surface reaches. For a cell of 16 drawn at row 16, ink in rows
            // 14 to 30 gives top -2 and bottom 15, and the -2 reveals a glyph that sticks out.
            const gdi::Box band{0, 0, surface_.width, std::min(surface_.height, 3 * cell)};
            const gdi::Box ink = InkBox(surface_, kWhite, &band);
            // A line of blanks has an empty box at 0, which would otherwise count as ink a whole
            // cell too high.
            if (ink.Empty()) continue;
            top = std::min(top, ink.top - cell);
            bottom = std::max(bottom, ink.bottom - cell);
        }
        return {top, bottom};
    }
};

const char* const kFaces[] = {"HELV", "Courier", "Tms Rmn"};

TEST_F(MetricsTest, PositiveHeightIsTheCellAndHoldsTheGlyphs) {
    for (const char* face : kFaces) {
        for (int height : {8, 12, 13, 16, 32, 70, 200}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            Select(Font(height, face));
            const TEXTMETRIC tm = Metrics();
            EXPECT_EQ(tm.tmHeight, height);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
            EXPECT_GE(tm.tmInternalLeading, 0);
            // The limit grows with the height, and the extra 1 leaves room for rounding in small
            // fonts: at height 12 the leading may be at most 4.
            EXPECT_LT(tm.tmInternalLeading, height / 3 + 1);

            // Capitals, ascenders and descenders lie in the cell (the whole set: below).
            Clear();
            ASSERT_TRUE(TextOut(hdc_, 10, 10, "gjQ|", 4));
            const gdi::Box ink = InkBox(surface_);
            // Only rows are checked, since a "j" may reach to the left of where the text starts.
            EXPECT_GE(ink.top, 10);
            EXPECT_LE(ink.bottom, 10 + height);
        }
    }
}

TEST_F(MetricsTest, TheCellHoldsEveryGlyphOfTheWindows1252Set) {
    for (const char* antialias : {"antialias=1", "antialias=0"}) {
        // The setting is written and reloaded before this round's fonts are made, so that both
        // ways of drawing are covered.
        SetPlatformSetting(antialias);
        for (const char* face : kFaces) {
            for (int weight : {FW_NORMAL, FW_BOLD}) {
                for (int height : {8, 11, 13, 16, 20, 32, 70, -8, -11, -13, -16, -32, -70}) {
                    SCOPED_TRACE(std::string(antialias) + " " + face + " " + std::to_string(weight) + " " +
                                 std::to_string(height));
                    Select(Font(height, face, weight));
                    const TEXTMETRIC tm = Metrics();
                    // For 16 the whole cell must be 16 high. For -16 the cell may be higher, but
                    // what is left after the internal leading must be 16.
                    if (height > 0) EXPECT_EQ(tm.tmHeight, height) << "the cell asked for";
                    else EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height) << "the em asked for";
                    // The cell height is also the row at which the cell is drawn, which leaves as
                    // much room above the cell as it is high.
                    const auto [top, bottom] = GlyphSetRows(tm.tmHeight);
                    EXPECT_GE(top, 0) << "rows above the cell";
                    EXPECT_LE(bottom, tm.tmHeight) << "rows below the cell";
                }
            }
        }
    }
}

TEST_F(MetricsTest, NegativeHeightIsTheCharacterHeight) {
    for (const char* face : kFaces) {
        for (int height : {-8, -12, -16, -32, -70, -200}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            Select(Font(height, face));
            const TEXTMETRIC tm = Metrics();
            // A request of -32 could give a cell of 37 with 5 rows of internal leading, because 37
            // - 5 = 32.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            // A capital is a good part of the em, never more than it.
            Clear();
            ASSERT_TRUE(TextOut(hdc_, 10, 10, "H", 1));
            const gdi::Box ink = InkBox(surface_);
            // In whole numbers, a request of -32 wants a capital at least 32 * 55 / 100 = 17 rows
            // high and at most 32.
            EXPECT_GE(ink.bottom - ink.top, -height * 55 / 100);
            EXPECT_LE(ink.bottom - ink.top, -height);
        }
    }
}

TEST_F(MetricsTest, ZeroHeightIsTheSystemFontsSixteen) {
    Select(Font(0));
    // The height 0 names no size, so the font falls back to a default cell.
    EXPECT_EQ(Metrics().tmHeight, 16);
}

TEST_F(MetricsTest, DoubleHeightGivesDoubleExtent) {
    // Within a pixel or two per character: each advance is rounded to whole pixels at both sizes.
    const char* text = "Hello, World";
    const int length = int(std::strlen(text));
    for (const char* face : kFaces) {
        for (int height : {16, 32, 50, 100}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            Select(Font(height, face));
            const SIZE base = Extent(text);
            Select(Font(2 * height, face));
            const SIZE doubled = Extent(text);
            // Positive heights set the cell directly, so the height doubles exactly while the
            // width is subject to rounding.
            EXPECT_EQ(doubled.cy, 2 * base.cy);
            // The text has 12 characters, so the widths may differ by up to 24 pixels.
            EXPECT_NEAR(doubled.cx, 2 * base.cx, 2 * length);
            EXPECT_GT(doubled.cx, base.cx * 3 / 2);
        }
    }
}

TEST_F(MetricsTest, WidthRequestSetsTheAverageCharacterWidth) {
    for (int width : {6, 10, 20, 40}) {
        SCOPED_TRACE(width);
        LOGFONT lf = Font(32);
        lf.lfWidth = int16_t(width);
        Select(lf);
        const TEXTMETRIC tm = Metrics();
        EXPECT_NEAR(tm.tmAveCharWidth, width, 1);
        EXPECT_EQ(tm.tmHeight, 32);
        // Ten characters, each allowed one pixel of rounding, give the tolerance of 10. The letter
        // "x" is close to the average width that was asked for.
        EXPECT_NEAR(Extent("xxxxxxxxxx").cx, 10 * width, 10);
    }
}

TEST_F(MetricsTest, ExtentIsTheSumOfTheCharacterWidths) {
    for (const char* face : kFaces) {
        SCOPED_TRACE(face);
        Select(Font(27, face, FW_BOLD));
        const char* text = "The quick brown fox \xE9\x80";
        int16_t widths[256] = {};
        ASSERT_TRUE(GetCharWidth(hdc_, 0, 255, widths));
        int sum = 0;
        // The cast matters for the last two bytes. Where char is signed, 0xE9 would give the index
        // -23 instead of 233.
        for (const char* p = text; *p; ++p) sum += widths[static_cast<unsigned char>(*p)];
        EXPECT_EQ(Extent(text).cx, sum);
        // This call packs both sizes into one value, the width in the low word and the height in
        // the high word.
        EXPECT_EQ(LOWORD(GetTextExtent(hdc_, text, int(std::strlen(text)))), sum);
        EXPECT_EQ(HIWORD(GetTextExtent(hdc_, text, int(std::strlen(text)))), 27);
    }
}

// One font request by name and family bits, with what the selected font must report in return. An
// empty name leaves the choice to the bits.
struct Substitution {
    const char* face;
    BYTE pitch_and_family;
    BYTE family;             // the family the metrics report
    const char* liberation;  // the face given where the Liberation faces are installed
};

TEST_F(MetricsTest, OldFaceNamesAndFamiliesMapToInstalledFaces) {
    const Substitution cases[] = {
        {"HELV", 0x10, FF_SWISS, "Liberation Sans"},  // the name wins over the family bits
        {"Helv", 0, FF_SWISS, "Liberation Sans"},          {"Helvetica", 0, FF_SWISS, "Liberation Sans"},
        {"MS Sans Serif", 0, FF_SWISS, "Liberation Sans"}, {"Arial", 0, FF_SWISS, "Liberation Sans"},
        {"System", 0, FF_SWISS, "Liberation Sans"},        {"", FF_SWISS, FF_SWISS, "Liberation Sans"},
        {"", FF_DONTCARE, FF_SWISS, "Liberation Sans"},    {"No Such Face", 0, FF_SWISS, "Liberation Sans"},
        {"Courier", 0, FF_MODERN, "Liberation Mono"},      {"Courier New", 0, FF_MODERN, "Liberation Mono"},
        {"", FIXED_PITCH, FF_MODERN, "Liberation Mono"},   {"", FF_MODERN, FF_MODERN, "Liberation Mono"},
        {"Tms Rmn", 0, FF_ROMAN, "Liberation Serif"},      {"Times New Roman", 0, FF_ROMAN, "Liberation Serif"},
        {"", FF_ROMAN, FF_ROMAN, "Liberation Serif"},
    };
    gdi::FaceChoice sans;
    ASSERT_TRUE(gdi::MatchFace(Font(16), &sans));
    // The exact face names are checked only where the sans-serif request resolves to Liberation
    // Sans. On other systems the family and the pitch must still be right.
    const bool liberation = sans.family == "Liberation Sans";
    for (const Substitution& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.face + "\" " + std::to_string(c.pitch_and_family));
        Select(Font(24, c.face, FW_NORMAL, c.pitch_and_family));
        const TEXTMETRIC tm = Metrics();
        // The family is in the upper four bits and the pitch flags are in the lower ones, so each
        // part is masked out before it is compared.
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, c.family);
        int16_t narrow = 0, wide = 0;
        ASSERT_TRUE(GetCharWidth(hdc_, 'i', 'i', &narrow));
        ASSERT_TRUE(GetCharWidth(hdc_, 'W', 'W', &wide));
        if (c.family == FF_MODERN) {
            EXPECT_EQ(narrow, wide);
            // Despite its name, this bit is set for fonts of variable pitch and clear for fixed
            // pitch.
            EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
        } else {
            EXPECT_LT(narrow, wide);
            EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
        }
        char face[LF_FACESIZE] = {};
        EXPECT_GT(GetTextFace(hdc_, sizeof face, face), 0);
        if (liberation) {
            EXPECT_STREQ(face, c.liberation);
        }
    }
}

TEST_F(MetricsTest, InstalledFamilyIsUsedByItsOwnName) {
    gdi::FaceChoice mono;
    ASSERT_TRUE(gdi::MatchFace(Font(16, "Courier"), &mono));
    // The family found through the old name is now asked for by its own name and must come back
    // unchanged.
    Select(Font(16, mono.family.c_str()));
    char face[LF_FACESIZE] = {};
    GetTextFace(hdc_, sizeof face, face);
    EXPECT_EQ(mono.family, face);
    EXPECT_EQ(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
}

TEST_F(MetricsTest, StyleRequestsAreReported) {
    LOGFONT lf = Font(20, "HELV", FW_BOLD);
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    Select(lf);
    const TEXTMETRIC tm = Metrics();
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmUnderlined, 1);
    EXPECT_EQ(tm.tmStruckOut, 1);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // A plain font after the styled one shows that the reported styles follow the selected font
    // and do not linger in the DC.
    Select(Font(20));
    const TEXTMETRIC plain = Metrics();
    EXPECT_EQ(plain.tmWeight, FW_NORMAL);
    // The three flags are joined with OR, so the result is 0 only if each of them is.
    EXPECT_EQ(plain.tmItalic | plain.tmUnderlined | plain.tmStruckOut, 0);
}

TEST_F(MetricsTest, FaceNameBuffersAreNeverOverrun) {
    Select(Font(16));
    char full[LF_FACESIZE] = {};
    const int length = GetTextFace(hdc_, sizeof full, full);
    // The name must be longer than the small buffer can hold, or the next call would have nothing
    // to cut.
    ASSERT_GT(length, 3);
    char small[4];
    // The marks show which bytes were written. Only three of the four are offered to the call, so
    // the last one must survive.
    std::memset(small, '#', sizeof small);
    // The size includes the terminator: of "Liberation Sans" a buffer of 3 takes "Li" and a zero,
    // and the count returned is 2.
    EXPECT_EQ(GetTextFace(hdc_, 3, small), 2);
    EXPECT_EQ(std::string(small, 2), std::string(full, 2));
    EXPECT_EQ(small[2], '\0');
    EXPECT_EQ(small[3], '#');

    // A face name that fills the whole field, with no terminator, is cut rather than read past.
    LOGFONT lf = Font(16);
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);
    Select(lf);
    EXPECT_EQ(Metrics().tmHeight, 16);
}

TEST_F(MetricsTest, BadRequestsFailCleanly) {
    Select(Font(16));
    // The value 7 is a marker that shows whether a failing call wrote to the array.
    int16_t widths[2] = {7, 7};
    EXPECT_FALSE(GetCharWidth(hdc_, 'b', 'a', widths));
    // 256 is one past the last character of a byte font, so the whole range is refused even though
    // it starts within bounds.
    EXPECT_FALSE(GetCharWidth(hdc_, 250, 256, widths));
    EXPECT_FALSE(GetCharWidth(hdc_, 'a', 'b', nullptr));
    EXPECT_EQ(widths[0], 7);
    EXPECT_FALSE(GetTextMetrics(hdc_, nullptr));
    EXPECT_EQ(GetTextFace(hdc_, 0, nullptr), 0);
    EXPECT_EQ(CreateFontIndirect(nullptr), 0);

    const HDC stale = hdc_;
    DeleteDC(hdc_);
    // Cleared so that TearDown does not delete the DC a second time; the old handle lives on in
    // stale for the calls below.
    hdc_ = 0;
    TEXTMETRIC tm{};
    EXPECT_FALSE(GetTextMetrics(stale, &tm));
    EXPECT_FALSE(TextOut(stale, 0, 0, "x", 1));
    EXPECT_EQ(GetTextExtent(stale, "x", 1), 0u);
    RECT r{0, 0, 100, 100};
    EXPECT_EQ(DrawText(stale, "x", 1, &r, 0), 0);
}

TEST_F(MetricsTest, HugeHeightsAreLimited) {
    Select(Font(32000));
    EXPECT_EQ(Metrics().tmHeight, gdi::kMaxFontPixels);
    // The lowest value that fits in 16 bits. Its positive counterpart, 32768, does not fit, so the
    // sign cannot simply be turned round in the same type.
    Select(Font(-32768));
    EXPECT_GT(Metrics().tmHeight, 0);
}

TEST_F(MetricsTest, OemFontsReadBytesAsCodePage437) {
    // 0xB3 is a superscript three in Windows-1252 and a box-drawing bar, the cell's full height, in 437.
    int ink_height[2] = {};
    for (BYTE charset : {BYTE(ANSI_CHARSET), BYTE(OEM_CHARSET)}) {
        LOGFONT lf = Font(40, "Courier");
        lf.lfCharSet = charset;
        Select(lf);
        EXPECT_EQ(Metrics().tmCharSet, charset);
        Clear();
        ASSERT_TRUE(TextOut(hdc_, 10, 10, "\xB3", 1));
        const gdi::Box ink = InkBox(surface_);
        // The comparison gives the index: 0 for the ANSI font, 1 for the OEM font.
        ink_height[charset == OEM_CHARSET] = ink.bottom - ink.top;
    }
    // Read as code page 437 the byte is a bar through the cell, so its ink must be more than twice
    // as high as that of the small raised digit.
    EXPECT_GT(ink_height[1], 2 * ink_height[0]);
}

}  // namespace
}  // namespace text_test
