// DrawText: alignment, line breaks, word breaks, prefixes, tabs, clipping and measuring.
#include "text_fixture.h"

namespace text_test {
namespace {

// Every test here starts with a 24-pixel HELV font selected and its metrics in tm_, so expected
// heights can be written as a number of lines times tm_.tmHeight.
class DrawTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the code
        // below would go on to select a font into a DC that was not made.
        if (IsSkipped()) return;
        Select(Font(24));
        tm_ = Metrics();
    }

    // DrawText takes the rectangle by pointer and may write to it, so the call gets a copy and the
    // caller's rectangle can be used again. The count -1 says that the text ends at its zero byte.
    int Draw(const char* text, const RECT& rect, UINT format) {
        RECT r = rect;
        return DrawText(hdc_, text, -1, &r, format);
    }

    // The rows that hold ink, grouped into bands of consecutive rows.
    std::vector<gdi::Box> InkLines() {
        std::vector<gdi::Box> lines;
        for (int y = 0; y < kHeight; ++y) {
            const gdi::Box row{0, y, kWidth, y + 1};
            const gdi::Box ink = InkBox(surface_, kWhite, &row);
            if (ink.Empty()) continue;
            // Each row's box ends at y + 1, so the last band ends at y exactly when the row above
            // held ink. Ink in rows 22 to 38 leaves bottom at 39; if row 39 is blank, ink in row
            // 47 starts a new band. A line of text counts as one band only if no blank row runs
            // through it, as one would through a lone "i" below its dot.
            if (!lines.empty() && lines.back().bottom == y) {
                lines.back() = gdi::UnionBox(lines.back(), ink);
            } else {
                lines.push_back(ink);
            }
        }
        return lines;
    }

    TEXTMETRIC tm_{};
};

TEST_F(DrawTextTest, SingleLineAlignsInTheRectangle) {
    RECT rect;
    SetRect(&rect, 100, 100, 500, 300);
    const SIZE size = Extent("Middle");
    struct Case {
        UINT format;
        int left, top;  // where the text's cell box must be
    };
    // The rectangle is 400 wide and 200 high, which is where those numbers come from. For a text
    // 70 wide, centring puts the cell at 100 + (400 - 70) / 2 = 265 and right alignment at 500 -
    // 70 = 430.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 100, 100},
        {DT_CENTER | DT_TOP, 100 + (400 - size.cx) / 2, 100},
        {DT_RIGHT | DT_TOP, 500 - size.cx, 100},
        {DT_LEFT | DT_VCENTER, 100, 100 + (200 - size.cy) / 2},
        {DT_CENTER | DT_VCENTER, 100 + (400 - size.cx) / 2, 100 + (200 - size.cy) / 2},
        {DT_RIGHT | DT_BOTTOM, 500 - size.cx, 300 - size.cy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Clear();
        // The result is the height of the one line, whichever edge the text is aligned to.
        EXPECT_EQ(Draw("Middle", rect, c.format | DT_SINGLELINE), tm_.tmHeight);
        const gdi::Box ink = InkBox(surface_);
        EXPECT_GE(ink.left, c.left);
        // A glyph may start or end a little inside its advance, so the ink may fall up to 3 pixels
        // short of the cell at either side but must not pass it. Vertically only the cell's limits
        // are checked, since these letters need not fill it.
        EXPECT_LE(ink.left, c.left + 3);
        EXPECT_LE(ink.right, c.left + size.cx);
        EXPECT_GE(ink.right, c.left + size.cx - 3);
        EXPECT_GE(ink.top, c.top);
        EXPECT_LE(ink.bottom, c.top + size.cy);
    }
}

TEST_F(DrawTextTest, VerticalCentringNeedsSingleLine) {
    // DT_CENTER | DT_VCENTER without DT_SINGLELINE: one line per line break, starting at the top.
    RECT rect;
    SetRect(&rect, 0, 100, 600, 400);
    EXPECT_EQ(Draw("Card", rect, DT_CENTER | DT_VCENTER), tm_.tmHeight);
    const gdi::Box ink = InkBox(surface_);
    EXPECT_GE(ink.top, 100);
    // Centred in the 300 rows, a 24-row line would start at 100 + (300 - 24) / 2 = 238, so ink
    // that ends by row 124 shows that DT_VCENTER had no effect.
    EXPECT_LE(ink.bottom, 100 + tm_.tmHeight);
}

TEST_F(DrawTextTest, LineBreaksStartNewLinesButLongLinesAreNotWrapped) {
    RECT narrow;
    // Only 50 pixels wide, so that the long line would need several lines if it were wrapped.
    SetRect(&narrow, 10, 10, 60, 400);
    struct Case {
        const char* text;
        UINT format;
        size_t lines;
    };
    const Case cases[] = {
        {"one\ntwo\r\nthree", 0, 3},
        {"a long line that is far wider than the rectangle", 0, 1},
        {"one\ntwo", DT_SINGLELINE, 1},
        {"one\n\nthree", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        const int height = Draw(c.text, narrow, c.format);
        // An empty line still counts: "one\n\nthree" is 3 * 24 = 72 high. The pair "\r\n" makes
        // one break, not two, and under DT_SINGLELINE a line break adds no height.
        EXPECT_EQ(height, int(c.lines) * tm_.tmHeight);
        const gdi::Box ink = InkBox(surface_);
        EXPECT_LE(ink.right, 60);  // clipped to the rectangle
        EXPECT_LE(ink.bottom, 10 + height);
        // The lowest ink must lie in the last line's cell. With three lines that is between rows
        // 58 and 82, so the returned height cannot count lines that were never drawn.
        EXPECT_GE(ink.bottom, 10 + height - tm_.tmHeight);
    }
}

TEST_F(DrawTextTest, WordBreakFillsLinesAtBlanks) {
    const char* text = "alpha beta gamma delta epsilon";
    // Room for "alpha beta" but not for "alpha beta gamma".
    const int width = Extent("alpha beta").cx + 2;
    // The line counts below hold only if the third word does not fit, so the test stops here when
    // the font makes it fit.
    ASSERT_LT(width, Extent("alpha beta gamma").cx);
    RECT rect;
    SetRect(&rect, 20, 20, 20 + width, 400);
    const int height = Draw(text, rect, DT_WORDBREAK);
    // alpha beta / gamma delta / epsilon
    const int expected_lines = Extent("gamma delta").cx <= width ? 3 : 4;
    EXPECT_EQ(height, expected_lines * tm_.tmHeight);
    const std::vector<gdi::Box> lines = InkLines();
    // The lines are counted from the pixels as well, apart from the height that DrawText reports.
    // Each line has a tall letter such as "l" or "d" that keeps its rows in one band.
    EXPECT_EQ(int(lines.size()), expected_lines);
    for (const gdi::Box& line : lines) EXPECT_LE(line.right, 20 + width);
    ASSERT_FALSE(lines.empty());
    // The first line must be as wide as both words, less 4 pixels for the space beside the outer
    // glyphs. A break after "alpha" alone would fail here.
    EXPECT_GE(lines.front().right - lines.front().left, Extent("alpha beta").cx - 4);
}

TEST_F(DrawTextTest, WordTooLongForTheLineStaysWhole) {
    RECT rect;
    // The line is 60 pixels wide, less than the long word needs. The word therefore leaves the "a"
    // for a line of its own, and the "b" goes to a third.
    SetRect(&rect, 20, 20, 80, 400);
    const char* word = "Incomprehensibilities";
    const std::string text = std::string("a ") + word + " b";
    const int height = Draw(text.c_str(), rect, DT_WORDBREAK | DT_NOCLIP);
    EXPECT_EQ(height, 3 * tm_.tmHeight);
    const std::vector<gdi::Box> lines = InkLines();
    ASSERT_EQ(lines.size(), 3u);
    // The middle band is the long word. Its ink is as wide as the whole word's extent, so no part
    // of it went to another line; this can be seen only with DT_NOCLIP, as clipping would cut the
    // ink at 80.
    EXPECT_NEAR(lines[1].right - lines[1].left, Extent(word).cx, 4);
    EXPECT_GT(lines[1].right, 80);  // not clipped with DT_NOCLIP

    // The same text without DT_NOCLIP must end at the rectangle's right edge, although the word
    // itself is wider.
    Clear();
    Draw(text.c_str(), rect, DT_WORDBREAK);
    EXPECT_LE(InkBox(surface_).right, 80);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    RECT rect;
    SetRect(&rect, 50, 50, 600, 200);
    const int f_width = Extent("F").cx;
    // The cell starts at row 50, so the baseline is at 50 + tmAscent. One more row is left out for
    // curves that dip slightly below it, and "File" has no descenders, so ink from here down can
    // only be the underline.
    const int under = 50 + tm_.tmAscent + 1;  // rows below the baseline, where letters have no ink
    const gdi::Box below_f{50, under, 50 + f_width, 50 + tm_.tmHeight};
    // Starts one pixel past the "F", so that the end of its underline is not taken for a line
    // under the other letters.
    const gdi::Box below_rest{50 + f_width + 1, under, 50 + Extent("File").cx, 50 + tm_.tmHeight};

    Draw("&File", rect, DT_SINGLELINE);
    EXPECT_FALSE(InkBox(surface_, kWhite, &below_f).Empty());
    EXPECT_TRUE(InkBox(surface_, kWhite, &below_rest).Empty());
    // The "&" takes up no room: the ink ends within the extent of the plain word.
    EXPECT_LE(InkBox(surface_).right, 50 + Extent("File").cx);

    struct Case {
        const char* text;
        UINT format;
        const char* shown;
    };
    // Pairs are read from the left. In "A&&&B" the first two signs give one visible "&" and the
    // third marks the "B", so the width is that of "A&B".
    const Case cases[] = {
        {"Save && Quit", DT_SINGLELINE, "Save & Quit"},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File"},
        {"A&&&B", DT_SINGLELINE, "A&B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // DT_CALCRECT writes its result into the rectangle, so each case measures in a fresh copy.
        RECT measured = rect;
        DrawText(hdc_, c.text, -1, &measured, c.format | DT_CALCRECT);
        EXPECT_EQ(measured.right - measured.left, Extent(c.shown).cx);
    }
}

TEST_F(DrawTextTest, CalcRectMeasuresAndDrawsNothing) {
    struct Case {
        const char* text;
        UINT format;
        int width;  // expected width; -1: the rectangle keeps its own
        // Zero stands for "more than one line", for the case where the breaks depend on the font's
        // widths.
        int lines;
    };
    const int widest = Extent("a longer second line").cx;
    const Case cases[] = {
        {"short\na longer second line", 0, widest, 2},
        {"single", DT_SINGLELINE, Extent("single").cx, 1},
        {"one two three four five six", DT_WORDBREAK, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        RECT r;
        // The rectangle is 80 wide and only 10 high, less than one line, so the bottom has to move
        // for the height check to pass.
        SetRect(&r, 10, 20, 90, 30);
        const int height = DrawText(hdc_, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_TRUE(InkBox(surface_).Empty());
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        // Without word breaks the width becomes that of the widest line. With DT_WORDBREAK it
        // stays 90 - 10 = 80, the width at which the lines were broken.
        EXPECT_EQ(r.right - r.left, c.width < 0 ? 80 : c.width);
        EXPECT_EQ(r.bottom - r.top, height);
        if (c.lines) {
            EXPECT_EQ(height, c.lines * tm_.tmHeight);
        } else {
            EXPECT_GT(height, tm_.tmHeight);
        }

        // Drawing into the measured rectangle gives the same height.
        RECT drawn = r;
        EXPECT_EQ(DrawText(hdc_, c.text, -1, &drawn, c.format), height);
    }
}

TEST_F(DrawTextTest, ExpandTabsUsesStopsOfEightAverageCharacters) {
    RECT rect;
    SetRect(&rect, 0, 0, 600, 100);
    // The rectangle starts at 0, so the first stop is also a position on the surface. With an
    // average width of 10, "b" would start at 80.
    const int stop = 8 * tm_.tmAveCharWidth;
    Draw("a\tb", rect, DT_EXPANDTABS | DT_SINGLELINE);
    // The blank stretch between the "a" and the stop, one pixel short at each end to allow for
    // glyph edges.
    const gdi::Box gap{Extent("a").cx + 1, 0, stop - 1, 100};
    EXPECT_TRUE(InkBox(surface_, kWhite, &gap).Empty());
    const gdi::Box after{stop, 0, stop + Extent("b").cx, 100};
    EXPECT_FALSE(InkBox(surface_, kWhite, &after).Empty());

    RECT measured = rect;
    DrawText(hdc_, "a\tb", -1, &measured, DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right, stop + Extent("b").cx);

    // DT_TABSTOP takes the characters per stop from the high byte (which then holds no flags).
    Clear();
    const int short_stop = 3 * tm_.tmAveCharWidth;
    // 3 << 8 puts the count in the high byte of the format, giving a stop three average widths
    // from the left, still beyond the "a".
    Draw("a\tb", rect, DT_EXPANDTABS | DT_TABSTOP | (3 << 8) | DT_SINGLELINE);
    const gdi::Box short_gap{Extent("a").cx + 1, 0, short_stop - 1, 100};
    EXPECT_TRUE(InkBox(surface_, kWhite, &short_gap).Empty());
    // With the default stop of eight widths, the "b" would lie past this limit.
    EXPECT_LE(InkBox(surface_).right, short_stop + Extent("b").cx);
}

TEST_F(DrawTextTest, AnyTextStaysInItsRectangleAndMeasuresAsItDraws) {
    // Arbitrary bytes with line breaks, blanks, tabs and prefixes, under every flag that keeps clipping.
    const UINT flag_choices[] = {DT_CENTER,     DT_RIGHT,      DT_VCENTER,  DT_BOTTOM,         DT_WORDBREAK,
                                 DT_SINGLELINE, DT_EXPANDTABS, DT_NOPREFIX, DT_EXTERNALLEADING};
    // The blank is listed twice, so it is drawn twice as often as the other special characters.
    const char specials[] = {'\r', '\n', '\t', ' ', ' ', '&'};
    unsigned seed = 12345;
    // A fixed seed gives the same sequence of numbers on each run. The unsigned product wraps by
    // definition, and the shift drops the low bits, which repeat after short periods in a
    // generator of this kind.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 80; ++round) {
        std::string text(next() % 60, ' ');
        // About two thirds of the characters are arbitrary bytes and the rest come from the list.
        // A zero byte can be among them, which is why the calls below pass the length and not -1.
        for (char& c : text) c = next() % 3 ? char(next() % 256) : specials[next() % sizeof specials];
        UINT format = 0;
        for (UINT flag : flag_choices) format |= next() % 3 == 0 ? flag : 0;
        RECT rect;
        const int left = int(next() % 300), top = int(next() % 200);
        // Width and height can be 0, and then no ink may appear. The far corner is at most (598,
        // 448), inside the 640 by 480 surface, so it is the rectangle and not the surface's edge
        // that must stop the drawing.
        SetRect(&rect, left, top, left + int(next() % 300), top + int(next() % 250));
        SCOPED_TRACE(round);

        RECT measured = rect;
        const int measured_height = DrawText(hdc_, text.data(), int(text.size()), &measured, format | DT_CALCRECT);
        EXPECT_EQ(measured.bottom - measured.top, measured_height);
        Clear();
        RECT drawn = rect;
        // Measuring and drawing start from equal copies of the same rectangle, so a difference in
        // height means that they broke the lines differently.
        EXPECT_EQ(DrawText(hdc_, text.data(), int(text.size()), &drawn, format), measured_height);
        const gdi::Box ink = InkBox(surface_);
        if (!ink.Empty()) {
            EXPECT_GE(ink.left, rect.left);
            EXPECT_GE(ink.top, rect.top);
            EXPECT_LE(ink.right, rect.right);
            EXPECT_LE(ink.bottom, rect.bottom);
        }
    }
}

TEST_F(DrawTextTest, CountLimitsTheTextAndBadArgumentsFail) {
    RECT rect;
    SetRect(&rect, 0, 0, 600, 100);
    RECT measured = rect;
    DrawText(hdc_, "abcdef", 3, &measured, DT_CALCRECT | DT_SINGLELINE);
    // The left edge is 0, so the right edge is the measured width. It must cover "abc" alone,
    // although the string goes on.
    EXPECT_EQ(measured.right, Extent("abc").cx);
    EXPECT_EQ(DrawText(hdc_, "abc", 3, nullptr, 0), 0);
    EXPECT_EQ(DrawText(hdc_, nullptr, 3, &rect, 0), 0);
    // Of the negative counts, -1 has a meaning of its own, as used in Draw; -5 must fail.
    EXPECT_EQ(DrawText(hdc_, "abc", -5, &rect, 0), 0);
    EXPECT_TRUE(InkBox(surface_).Empty());
}

}  // namespace
}  // namespace text_test
