// TextOut and its relatives: where the pixels go, in which colours, within which clip.
#include "text_fixture.h"

#include <set>

namespace text_test {
namespace {

using TextOutTest = TextTest;

TEST_F(TextOutTest, PixelsLieInsideTheExtent) {
    // Letters that keep within their advance; some glyphs (a "j", a slanted "f") reach past it in
    // every face, as they did in the originals.
    const char* const texts[] = {"Hello World", "Quizzle", "Card 12 of 20", "\xE9t\xE9 na\xEFve"};
    for (const char* face : {"HELV", "Courier", "Tms Rmn"}) {
        for (int height : {12, 32, 70}) {
            Select(Font(height, face));
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " " + text);
                Clear();
                const SIZE size = Extent(text);
                ASSERT_TRUE(TextOut(hdc_, 20, 30, text, int(std::strlen(text))));
                const gdi::Box ink = InkBox(surface_);
                ASSERT_FALSE(ink.Empty());
                // The fixture's background mode is transparent, so the only ink is that of the
                // glyphs and the cell itself leaves no mark.
                EXPECT_GE(ink.left, 20);
                EXPECT_GE(ink.top, 30);
                EXPECT_LE(ink.right, 20 + size.cx);
                EXPECT_LE(ink.bottom, 30 + size.cy);
                // ...and fill most of its width.
                EXPECT_GE(ink.right - ink.left, size.cx * 3 / 4);
            }
        }
    }
}

struct AlignCase {
    UINT align;
    const char* name;
};

TEST_F(TextOutTest, AlignmentPutsTheReferencePointOnTheCellBox) {
    Select(Font(40));
    const TEXTMETRIC tm = Metrics();
    const SIZE size = Extent("Hxy");
    const int x = 300, y = 200;
    const AlignCase cases[] = {
        {TA_LEFT | TA_TOP, "left top"},           {TA_RIGHT | TA_TOP, "right top"},
        {TA_CENTER | TA_TOP, "center top"},       {TA_LEFT | TA_BOTTOM, "left bottom"},
        {TA_LEFT | TA_BASELINE, "left baseline"}, {TA_RIGHT | TA_BASELINE, "right baseline"},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        SetTextAlign(hdc_, c.align);
        ASSERT_TRUE(TextOut(hdc_, x, y, "Hxy", 3));
        int left = x;
        // The alignment values share bits: TA_CENTER is 6 and contains TA_RIGHT, 2; TA_BASELINE is
        // 24 and contains TA_BOTTOM, 8. The masked value has to be compared as a whole, since
        // testing a single bit would take centred text for right-aligned.
        if ((c.align & TA_CENTER) == TA_RIGHT) left = x - size.cx;
        if ((c.align & TA_CENTER) == TA_CENTER) left = x - size.cx / 2;
        int top = y;
        if ((c.align & TA_BASELINE) == TA_BOTTOM) top = y - tm.tmHeight;
        if ((c.align & TA_BASELINE) == TA_BASELINE) top = y - tm.tmAscent;
        const gdi::Box ink = InkBox(surface_);
        EXPECT_GE(ink.left, left);
        // The "H" may begin a few pixels inside its advance, so the left edge has some slack,
        // while the cell's limits are strict.
        EXPECT_LE(ink.left, left + 4);
        EXPECT_LE(ink.right, left + size.cx);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + tm.tmHeight);
        // The capital H stands on the baseline.
        const gdi::Box h_column{left, top, left + 3 * size.cx / 10, top + tm.tmHeight};
        // The column covers only the first three tenths of the width, 21 pixels of 70, which keeps
        // the descender of the "y" out of the measurement. Its lowest ink is then the foot of the
        // "H".
        EXPECT_EQ(InkBox(surface_, kWhite, &h_column).bottom, top + tm.tmAscent);
    }
    SetTextAlign(hdc_, TA_LEFT | TA_TOP);
}

TEST_F(TextOutTest, UpdateCurrentPositionMovesAlongTheText) {
    Select(Font(24));
    const int first = Extent("Ab").cx, second = Extent("Cd").cx;
    MoveTo(hdc_, 10, 50);
    SetTextAlign(hdc_, TA_UPDATECP);
    ASSERT_TRUE(TextOut(hdc_, 400, 400, "Ab", 2));  // the given point is ignored
    ASSERT_TRUE(TextOut(hdc_, 400, 400, "Cd", 2));
    DWORD position = GetCurrentPosition(hdc_);
    // The pen starts at 10 and each call moves it by the width of its own text, so the second text
    // begins where the first one ended.
    EXPECT_EQ(int16_t(LOWORD(position)), 10 + first + second);
    EXPECT_EQ(int16_t(HIWORD(position)), 50);
    const gdi::Box ink = InkBox(surface_);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + first + second);
    EXPECT_GE(ink.top, 50);

    // With right alignment the text ends at the pen, and the pen moves back to the text's left
    // edge. From 10 + first + second it returns by the width of "Cd" to 10 + first.
    SetTextAlign(hdc_, TA_UPDATECP | TA_RIGHT);
    ASSERT_TRUE(TextOut(hdc_, 0, 0, "Cd", 2));
    position = GetCurrentPosition(hdc_);
    EXPECT_EQ(int16_t(LOWORD(position)), 10 + first);
    SetTextAlign(hdc_, TA_LEFT | TA_TOP);
}

TEST_F(TextOutTest, OpaqueBackgroundFillsTheCellBox) {
    Select(Font(30));
    const SIZE size = Extent("Mix");
    const COLORREF red = RGB(255, 0, 0);
    SetBkColor(hdc_, red);
    SetTextColor(hdc_, RGB(0, 0, 255));
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        Clear();
        SetBkMode(hdc_, mode);
        ASSERT_TRUE(TextOut(hdc_, 40, 40, "Mix", 3));
        int red_pixels = 0, white_inside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 40 && x < 40 + size.cx && y >= 40 && y < 40 + size.cy;
                // A COLORREF keeps red in its low byte, while a pixel keeps it in the third, so
                // the colour is converted before it is compared.
                red_pixels += surface_.At(x, y) == gdi::PixelFromColorRef(red);
                white_inside += inside && surface_.At(x, y) == kWhite;
                // In either mode the pixels outside the cell must keep the white that Clear gave
                // them. The check is fatal, so the first stray pixel ends the test.
                if (!inside) {
                    ASSERT_EQ(surface_.At(x, y), kWhite) << x << "," << y;
                }
            }
        if (mode == OPAQUE) {
            // An opaque cell leaves no white pixel behind: each one is background, text or a blend
            // of the two. In transparent mode the white between the strokes must remain and no red
            // may appear.
            EXPECT_EQ(white_inside, 0);
            EXPECT_GT(red_pixels, size.cx * size.cy / 2);
        } else {
            EXPECT_EQ(red_pixels, 0);
            EXPECT_GT(white_inside, size.cx * size.cy / 2);
        }
    }
}

TEST_F(TextOutTest, ExtTextOutFillsAndClipsToItsRectangle) {
    Select(Font(40));
    SetBkColor(hdc_, RGB(0, 255, 0));
    const uint32_t green = 0x00FF00;
    RECT rect;
    SetRect(&rect, 100, 100, 140, 130);  // narrower and lower than the text
    struct Case {
        UINT options;
        bool filled, clipped;
    };
    for (const Case c :
         {Case{ETO_OPAQUE, true, false}, Case{ETO_CLIPPED, false, true}, Case{ETO_OPAQUE | ETO_CLIPPED, true, true}}) {
        SCOPED_TRACE(c.options);
        Clear();
        // The text starts 10 pixels above and to the left of the rectangle, and also runs past its
        // right side, so unclipped ink is sure to leave it.
        ASSERT_TRUE(ExtTextOut(hdc_, 90, 90, c.options, &rect, "WWWW", 4, nullptr));
        // Two points just inside opposite corners stand for the fill. The background mode is still
        // transparent here, so the green can come only from ETO_OPAQUE.
        EXPECT_EQ(surface_.At(101, 101) == green && surface_.At(138, 128) == green, c.filled);
        const gdi::Box ink = InkBox(surface_);
        // Background and text are measured together. With ETO_OPAQUE alone the fill keeps to the
        // rectangle but the letters do not, so this is false.
        const bool inside = ink.left >= 100 && ink.top >= 100 && ink.right <= 140 && ink.bottom <= 130;
        EXPECT_EQ(inside, c.clipped);
    }

    // Given advances place each character.
    Clear();
    // The characters start at 10, 60 and 110. The last one starts 100 pixels after the first, so
    // the ink spans 100 pixels and at most one more "i"; the third advance moves no glyph.
    const int16_t dx[] = {50, 50, 50};
    ASSERT_TRUE(ExtTextOut(hdc_, 10, 10, 0, nullptr, "iii", 3, dx));
    const gdi::Box ink = InkBox(surface_);
    EXPECT_GE(ink.right - ink.left, 100);
    EXPECT_LE(ink.right - ink.left, 100 + Extent("i").cx);
}

TEST_F(TextOutTest, DrawingStaysInsideTheClipRectangles) {
    RECT left_part, right_part;
    SetRect(&left_part, 0, 0, 60, kHeight);
    SetRect(&right_part, 120, 0, 200, kHeight);
    // The origin shifts what is drawn, but the clip rectangles are given in surface coordinates:
    // the left part still ends at 60, not at 80.
    gdi::SetSurfaceDCArea(hdc_, POINT{20, 10}, {left_part, right_part});
    Select(Font(50));
    SetBkMode(hdc_, OPAQUE);
    // A black background under text in the default black turns the cell into a solid block, so
    // each pixel can be checked without regard to the shapes of the letters.
    SetBkColor(hdc_, RGB(0, 0, 0));
    ASSERT_TRUE(TextOut(hdc_, 0, 0, "WWWWWWWWWW", 10));  // at surface (20, 10), far wider than both
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The left part begins at 0, but the text begins at the origin's 20, so the visible
            // stretch starts there. The font is 50 high, which gives rows 10 to 59.
            const bool visible = (x >= 20 && x < 60) || (x >= 120 && x < 200);
            const bool cell = y >= 10 && y < 60;
            ASSERT_EQ(surface_.At(x, y) == 0, visible && cell) << x << "," << y;
        }
}

std::set<uint32_t> Colours(const gdi::Surface& s) { return std::set<uint32_t>(s.pixels.begin(), s.pixels.end()); }

TEST_F(TextOutTest, AntialiasingOffGivesOnlyTheTextAndBackgroundColours) {
    SetTextColor(hdc_, RGB(0, 0, 128));
    SetBkColor(hdc_, RGB(255, 255, 0));
    SetBkMode(hdc_, OPAQUE);
    // White belongs to the set because Clear leaves it around the cell; the other two are the text
    // and background colours as pixel values.
    const std::set<uint32_t> two{0x000080, 0xFFFF00, kWhite};
    for (int antialias : {1, 0}) {
        SCOPED_TRACE(antialias);
        SetPlatformSetting("antialias=" + std::to_string(antialias));
        LOGFONT lf = Font(28);
        // A slanted face has many sloping edges, which is where blended colours would show.
        lf.lfItalic = 1;
        Select(lf);
        Clear();
        ASSERT_TRUE(TextOut(hdc_, 10, 10, "Round shapes, sloped", 20));
        const std::set<uint32_t> colours = Colours(surface_);
        EXPECT_TRUE(colours.count(0x000080));
        // With smoothing on, the edges must add colours beyond these three. With it off, the set
        // must match exactly, so a single blended pixel fails the test.
        if (antialias) EXPECT_GT(colours.size(), two.size());
        else EXPECT_EQ(colours, two);
    }
}

TEST_F(TextOutTest, EdgesBlendTheTextColourIntoWhatWasThere) {
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), 0x0000FF);  // blue underneath
    SetTextColor(hdc_, RGB(255, 0, 0));
    Select(Font(30));
    ASSERT_TRUE(TextOut(hdc_, 10, 10, "Round 0", 7));
    int partial = 0;
    for (uint32_t p : surface_.pixels) {
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        ASSERT_EQ(green, 0);
        // As red comes in, blue goes out: a pixel a quarter covered has about 64 red and 191 blue,
        // together 255. One unit is allowed for rounding.
        ASSERT_NEAR(red + blue, 255, 1);  // a point between the two colours
        // Counts the pixels that hold some of both colours. Without this the check above would
        // also pass if no edge were blended at all.
        partial += red > 0 && blue > 0;
    }
    EXPECT_GT(partial, 20);
}

TEST_F(TextOutTest, MonochromeBitmapsGetBlackOrWhite) {
    HDC memory = CreateCompatibleDC(0);
    ASSERT_NE(memory, 0);
    // One plane with one bit per pixel, so the bitmap can hold only two colours.
    HBITMAP bitmap = CreateBitmap(200, 60, 1, 1, nullptr);
    ASSERT_NE(bitmap, 0);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 200, 60, WHITENESS);
    Select(Font(30), memory);
    SetTextColor(memory, RGB(90, 10, 10));  // dark: black
    SetBkMode(memory, TRANSPARENT);
    ASSERT_TRUE(TextOut(memory, 5, 5, "Mono", 4));
    const gdi::Surface* pixels = gdi::BitmapSurface(bitmap);
    ASSERT_NE(pixels, nullptr);
    // Both colours must be there and nothing between them: the dark red text has become black and
    // the edges have no greys.
    EXPECT_EQ(Colours(*pixels), (std::set<uint32_t>{0, kWhite}));
    EXPECT_FALSE(InkBox(*pixels).Empty());
    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a DC.
    SelectObject(memory, old_bitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(TextOutTest, TabbedTextGoesToTheTabStops) {
    Select(Font(20));
    const TEXTMETRIC tm = Metrics();
    const int b = Extent("b").cx;
    struct Case {
        int ntabs;
        std::vector<int16_t> tabs;
        int expected_b_pen;  // where "b" starts, from the origin
    };
    // Without a list the stops lie at multiples of eight average widths. The text has a single
    // tab, so in the last case only the first stop, 150, is used.
    const Case cases[] = {
        {0, {}, 8 * tm.tmAveCharWidth},
        {1, {100}, 100},
        {2, {150, 300}, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ntabs);
        const DWORD extent = GetTabbedTextExtent(hdc_, "a\tb", 3, c.ntabs, c.tabs.empty() ? nullptr : c.tabs.data());
        EXPECT_EQ(LOWORD(extent), c.expected_b_pen + b);
        EXPECT_EQ(HIWORD(extent), tm.tmHeight);
        Clear();
        // The last argument is the origin of the stops. Here it equals the x of the text, so the
        // stops count from the start of the text and the result agrees with the measured extent.
        const LONG drawn = TabbedTextOut(hdc_, 30, 10, "a\tb", 3, c.ntabs, c.tabs.empty() ? nullptr : c.tabs.data(),
                                         30);
        EXPECT_EQ(LOWORD(drawn), c.expected_b_pen + b);
        // Nothing between the "a" and the tab stop.
        const gdi::Box gap{30 + Extent("a").cx + 1, 0, 30 + c.expected_b_pen - 1, kHeight};
        EXPECT_TRUE(InkBox(surface_, kWhite, &gap).Empty());
        const gdi::Box after{30 + c.expected_b_pen, 0, kWidth, kHeight};
        EXPECT_FALSE(InkBox(surface_, kWhite, &after).Empty());
    }
    // Stops measured from another origin move with it.
    EXPECT_EQ(LOWORD(TabbedTextOut(hdc_, 30, 100, "a\tb", 3, 1, std::vector<int16_t>{100}.data(), 0)), 70 + b);
}

// Stands in for the text in GrayString. The box has the position and size that the test passes to
// the call, (10, 10) and 20 by 20, and the result reports whether the drawing succeeded.
BOOL CALLBACK DrawBlackBox(HDC hdc, LPARAM, int) {
    RECT r;
    SetRect(&r, 10, 10, 30, 30);
    return FillRect(hdc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))) != 0;
}

TEST_F(TextOutTest, GrayStringLeavesEveryOtherPixel) {
    Select(Font(40, "HELV", FW_BOLD));
    SetTextColor(hdc_, RGB(0, 0, 0));
    struct Case {
        FARPROC proc;
        LPARAM data;
    };
    static const char text[] = "Greyed";
    for (const Case c :
         {Case{nullptr, reinterpret_cast<LPARAM>(text)}, Case{reinterpret_cast<FARPROC>(&DrawBlackBox), 0}}) {
        SCOPED_TRACE(c.proc ? "callback" : "string");
        Clear();
        // Without a callback the data is the string itself, and the zeros leave its length and
        // size to be worked out. A callback's drawing cannot be measured that way, so its size is
        // given as 20 by 20.
        ASSERT_TRUE(GrayString(hdc_, 0, c.proc, c.data, 0, 10, 10, c.proc ? 20 : 0, c.proc ? 20 : 0));
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (surface_.At(x, y) != kWhite) {
                    ++changed;
                    // What remains is a checkerboard: (10, 10) may be changed, but (11, 10) may
                    // not. Of the 400 pixels of the black box, half can therefore be left.
                    ASSERT_EQ((x + y) & 1, 0) << x << "," << y;
                }
        EXPECT_GT(changed, 40);
    }
}

TEST_F(TextOutTest, BadArgumentsDrawNothing) {
    Select(Font(20));
    EXPECT_FALSE(TextOut(hdc_, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(hdc_, 0, 0, "abc", -1));
    EXPECT_FALSE(ExtTextOut(hdc_, 0, 0, 0, nullptr, nullptr, 2, nullptr));
    EXPECT_FALSE(GetTextExtentPoint(hdc_, "abc", 3, nullptr));
    EXPECT_EQ(TabbedTextOut(hdc_, 0, 0, nullptr, 2, 0, nullptr, 0), 0);
    EXPECT_FALSE(GrayString(hdc_, 0, nullptr, 0, 0, 0, 0, 0, 0));
    // An empty text with count 0 is a valid request that draws nothing, unlike the calls above.
    EXPECT_TRUE(TextOut(hdc_, 0, 0, "", 0));
    // One check at the end covers all the calls, since the surface has been white since SetUp.
    EXPECT_TRUE(InkBox(surface_).Empty());
}

}  // namespace
}  // namespace text_test
