// Bold, italic, underline and strike-out, from the installed faces and synthesised.
#include "text_fixture.h"

#include "gdi/font_face.h"

namespace text_test {
namespace {

using StyleTest = TextTest;

// Mean column of the ink in rows [top, bottom) of a glyph image.
double MeanColumn(const gdi::GlyphImage& glyph, int top, int bottom) {
    // Each pixel counts by its coverage, so a faint edge pulls the mean less than a solid stem:
    // coverage 100 at column 2 and 300 at column 4 give (200 + 1200) / 400 = 3.5.
    double sum = 0, weight = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            sum += double(x) * glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)];
            weight += glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)];
        }
    // Rows without ink give -1, which no real column can be, instead of dividing by zero.
    return weight > 0 ? sum / weight : -1;
}

// Mean column of the surface's ink in rows [top, bottom).
double MeanInkColumn(const gdi::Surface& s, int top, int bottom) {
    // Unlike MeanColumn, this gives every pixel that is not white the same weight, whatever its
    // shade.
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.At(x, y) != kWhite) {
                sum += x;
                ++count;
            }
    return count ? sum / count : -1;
}

int InkCount(const gdi::Surface& s) {
    int count = 0;
    for (uint32_t p : s.pixels) count += p != kWhite;
    return count;
}

TEST_F(StyleTest, BoldIsWiderAndDarker) {
    for (int height : {13, 32, 70}) {
        SCOPED_TRACE(height);
        // The regular extent and ink count have to be taken before the bold font is selected,
        // because measuring and drawing use the font selected at the time.
        Select(Font(height));
        const SIZE regular = Extent("Hello World");
        Clear();
        TextOut(hdc_, 5, 5, "Hello World", 11);
        const int regular_ink = InkCount(surface_);
        Select(Font(height, "HELV", FW_BOLD));
        EXPECT_GT(Extent("Hello World").cx, regular.cx);
        EXPECT_EQ(Extent("Hello World").cy, regular.cy);
        // Without this the regular text would still be on the surface and its ink would be counted
        // as bold ink.
        Clear();
        TextOut(hdc_, 5, 5, "Hello World", 11);
        EXPECT_GT(InkCount(surface_), regular_ink);
    }
}

TEST_F(StyleTest, ItalicLeansRight) {
    for (int height : {32, 100}) {
        SCOPED_TRACE(height);
        LOGFONT lf = Font(height);
        lf.lfItalic = 1;
        Select(lf);
        Clear();
        ASSERT_TRUE(TextOut(hdc_, 50, 10, "l", 1));
        const gdi::Box ink = InkBox(surface_);
        ASSERT_FALSE(ink.Empty());
        // Comparing the top third with the bottom third leaves the middle out: ink 30 rows tall
        // compares rows 0 to 9 with rows 20 to 29.
        const int third = (ink.bottom - ink.top) / 3;
        // The lean grows with the height, and so does the margin asked for: 1.6 columns at height
        // 32 and 5 at height 100.
        EXPECT_GT(MeanInkColumn(surface_, ink.top, ink.top + third),
                  MeanInkColumn(surface_, ink.bottom - third, ink.bottom) + height / 20.0);
    }
}

// A face that lacks a style gets it synthesised: the regular face realized for a bold or italic request.
TEST_F(StyleTest, SynthesisedBoldWidensAndSynthesisedSlantLeans) {
    gdi::FaceChoice regular_face;
    ASSERT_TRUE(gdi::MatchFace(Font(48), &regular_face));
    // If the matched face had a style of its own, the comparisons below would not show what
    // synthesis adds.
    ASSERT_FALSE(regular_face.bold || regular_face.italic);
    auto regular = gdi::RealizedFont::Create(regular_face, Font(48), true);
    auto bold = gdi::RealizedFont::Create(regular_face, Font(48, "HELV", FW_BOLD), true);
    LOGFONT italic_request = Font(48);
    italic_request.lfItalic = 1;
    auto slanted = gdi::RealizedFont::Create(regular_face, italic_request, true);
    ASSERT_TRUE(regular && bold && slanted);

    const gdi::GlyphImage& upright = regular->Glyph('l');
    const gdi::GlyphImage& heavy = bold->Glyph('l');
    EXPECT_GT(heavy.advance, upright.advance);
    EXPECT_GT(heavy.width, upright.width);
    EXPECT_EQ(bold->Metrics().tmHeight, regular->Metrics().tmHeight);
    EXPECT_GT(bold->Metrics().tmAveCharWidth, regular->Metrics().tmAveCharWidth);

    const gdi::GlyphImage& leaning = slanted->Glyph('l');
    // The slant moves ink but not the pen, whereas synthesised bold also has to widen the advance.
    EXPECT_EQ(leaning.advance, upright.advance);
    const int third = leaning.rows / 3;
    EXPECT_GT(MeanColumn(leaning, 0, third), MeanColumn(leaning, leaning.rows - third, leaning.rows) + 3);
    // The same measurement on the upright glyph is the control: an "l" that leaned by itself would
    // make the slant check above meaningless.
    const int upright_third = upright.rows / 3;
    EXPECT_NEAR(MeanColumn(upright, 0, upright_third), MeanColumn(upright, upright.rows - upright_third, upright.rows),
                1.0);
}

TEST_F(StyleTest, UnderlineAndStrikeOutSpanTheExtent) {
    struct Case {
        BYTE underline, strike_out;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.underline ? "underline" : "strike-out");
        LOGFONT lf = Font(40);
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strike_out;
        Select(lf);
        const TEXTMETRIC tm = Metrics();
        const SIZE size = Extent("a  b");
        Clear();
        ASSERT_TRUE(TextOut(hdc_, 20, 20, "a  b", 4));
        // Between the letters only the line is drawn: find its rows in the middle of the gap.
        const int gap_x = 20 + size.cx / 2;
        std::vector<int> rows;
        // Only the rows of the character cell are searched, starting at the y given to TextOut.
        for (int y = 20; y < 20 + tm.tmHeight; ++y)
            if (surface_.At(gap_x, y) != kWhite) rows.push_back(y);
        ASSERT_FALSE(rows.empty());
        const int baseline = 20 + tm.tmAscent;
        // With an ascent of 30 the baseline is at 50, so an underline may begin at row 50 but not
        // at 49.
        if (c.underline) {
            EXPECT_GT(rows.front(), baseline - 1);
            EXPECT_LE(rows.back(), 20 + tm.tmHeight);
        } else {
            // A strike-out has to lie wholly above the baseline and below the internal leading,
            // where it crosses the letters.
            EXPECT_LT(rows.back(), baseline);
            EXPECT_GT(rows.front(), 20 + tm.tmInternalLeading);
        }
        // The line runs from the start of the text to the end of its extent, and no further.
        EXPECT_NE(surface_.At(20, rows.front()), kWhite);
        // The extent is half open: with cx = 60 the line covers columns 20 to 79 and column 80
        // stays white.
        EXPECT_NE(surface_.At(20 + size.cx - 1, rows.front()), kWhite);
        EXPECT_EQ(surface_.At(20 + size.cx, rows.front()), kWhite);
    }
}

}  // namespace
}  // namespace text_test
