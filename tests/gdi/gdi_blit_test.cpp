// Blits: every family of raster operation, stretching and mirroring, overlapping copies and the
// conversions between colour and monochrome.
#include "gdi/raster.h"
#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

using Blits = GdiTest;

// Blits between small in-memory bitmaps and compares the pixels that result with values worked out
// in the tests. The row combiner is called directly with raw pixel arrays; the other tests go
// through device contexts, so brushes, text and background colours and the sign of the extents
// take part too. Pixels are written as 0xRRGGBB while the drawing calls take COLORREF values,
// which is why colours pass through RGB or ColorRefFromPixel. Destinations usually start in a
// known colour, so a pixel painted outside the target shows as well as a wrong one inside it.
struct RopCase {
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t, uint32_t, uint32_t)> want;  // of pattern, source, destination
};

// Rows are combined several pixels at a time: every operation family paints exactly the run asked for,
// whatever its length and alignment, from rows or from constants, as one pixel at a time would.
TEST(RasterRows, CombineExactlyTheirPixels) {
    struct Family {
        const char* name;
        // The index is a truth table: bit number 4p + 2s + d holds the result for those three
        // input bits. 0x88 has bits 3 and 7 set, the two cases where source and destination are
        // both 1, hence AND.
        uint8_t rop;
        uint32_t (*want)(uint32_t p, uint32_t s, uint32_t d);
    };
    const Family families[] = {
        {"PATCOPY", gdi::kRopPatCopy, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"SRCCOPY", gdi::kRopSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"BLACKNESS", 0x00, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"SRCAND", 0x88, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", 0xEE, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", 0x66, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"PATINVERT", gdi::kRopPatInvert, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"DSTINVERT", gdi::kRopDstInvert, [](uint32_t, uint32_t, uint32_t d) { return ~d & 0xFFFFFFu; }},
        {"all three xored", 0x96, [](uint32_t p, uint32_t s, uint32_t d) { return (p ^ s ^ d) & 0xFFFFFFu; }},
    };
    std::vector<uint32_t> src(48), pat(48);
    // Neighbouring entries differ, so a row read from the wrong offset gives a wrong value. Up to
    // i = 47 the sums stay within 24 bits.
    for (size_t i = 0; i < 48; ++i) {
        src[i] = uint32_t(0x3355AA + i * 0x010203);
        pat[i] = uint32_t(0x0F33C5 + i * 0x030101);
    }
    const uint32_t dest = 0x5A0FF0, src_const = 0x00FF00, pat_const = 0x123456;
    for (const Family& f : families) {
        for (bool rows : {true, false}) {
            for (int offset = 0; offset < 4; ++offset) {
                // The longest run ends at 3 + 40 = 43, which leaves at least five of the 48 pixels
                // beyond it to catch an overrun. A length of 0 must paint nothing.
                for (int n = 0; n <= 40; ++n) {
                    std::vector<uint32_t> row(48, dest);
                    // A null row pointer makes the constant stand in for that operand. Rows are
                    // advanced by the same offset as the destination, so pixel i is combined with
                    // src[i] and pat[i].
                    gdi::CombineRow(f.rop, row.data() + offset, rows ? src.data() + offset : nullptr, src_const,
                                    rows ? pat.data() + offset : nullptr, pat_const, n);
                    for (int i = 0; i < 48; ++i) {
                        size_t at = size_t(i);
                        bool inside = i >= offset && i < offset + n;
                        uint32_t want = inside ? f.want(rows ? pat[at] : pat_const, rows ? src[at] : src_const, dest)
                                               : dest;
                        ASSERT_EQ(row[at], want) << f.name << (rows ? " rows" : " constants") << " offset " << offset
                                                 << " n " << n << " at " << i;
                    }
                }
            }
        }
    }
}

TEST_F(Blits, EveryRasterOperationCombinesPatternSourceAndDestination) {
    // The top bytes 0x0F, 0x33 and 0x5A line up so that their eight bit positions run through all
    // eight combinations of pattern, source and destination. One pixel therefore tests the whole
    // truth table of an operation.
    const uint32_t P = 0x0F33C5, S = 0x3355AA, D = 0x5A0FF0;
    // Bits 16 to 23 of a code are its index. In 0x00E20746 that is 0xE2, with bits 1, 5, 6 and 7
    // set: the destination where the source bit is 0 and the pattern where it is 1.
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
        {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        // Codes with no name of their own work from their index as well.
        {"source selects pattern or destination", 0x00E20746,
         [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},
        {"pattern and not destination", 0x000A0329, [](uint32_t p, uint32_t, uint32_t d) { return ~p & d; }},
        {"all three xored", 0x00960169, [](uint32_t p, uint32_t s, uint32_t d) { return p ^ s ^ d; }},
    };
    MemoryDc source(4, 2, false, S);
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4x2 blit at (1, 1) leaves a border one pixel wide on each side, which must keep D.
        MemoryDc dest(6, 4, false, D);
        HBRUSH brush = CreateSolidBrush(gdi::ColorRefFromPixel(P));
        HGDIOBJ old = SelectObject(dest.dc, brush);
        EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 4, 2, source.dc, 0, 0, c.rop));
        // The brush has to be out of the DC before it is deleted.
        SelectObject(dest.dc, old);
        DeleteObject(brush);
        // The formulas using ~ also set the top byte, which is no part of the colour, so it is
        // masked off before comparing.
        const uint32_t want = c.want(P, S, D) & 0xFFFFFF;
        EXPECT_TRUE(PixelsAre(dest.Pixels(), [&](int x, int y) { return Inside(x, y, 1, 1, 5, 3) ? want : D; }));
    }
}

TEST_F(Blits, PatBltTakesOnlyOperationsWithoutASource) {
    MemoryDc m(8, 8, false, 0x00FF00);
    HGDIOBJ old = SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    // The corner itself is left out: from (6, 6) this paints columns 2 to 5 and rows 3 to 5.
    EXPECT_TRUE(PatBlt(m.dc, 6, 6, -4, -3, PATCOPY));  // negative extents reach back from the corner
    // Refused and without effect: the check below still finds (0, 0) green.
    EXPECT_FALSE(PatBlt(m.dc, 0, 0, 2, 2, SRCCOPY));
    SelectObject(m.dc, old);
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int x, int y) { return Inside(x, y, 2, 3, 6, 6) ? kBlack : kGreen; }));
}

// A 20x20 source whose every pixel names its own position.
uint32_t SourcePixel(int x, int y) { return uint32_t(x * 12) << 16 | uint32_t(y * 12) << 8 | 0x40; }

// The signs of the extents as passed decide the mirroring, while left, top, width and height give
// the covered area with positive extents.
struct StretchCase {
    const char* name;
    int x, y, w, h;                // destination, as passed
    int sx, sy, sw, sh;            // source, as passed
    int left, top, width, height;  // the destination pixels covered
    bool mirror_x, mirror_y;
};

TEST_F(Blits, StretchMapsEachDestinationPixelToItsShareOfTheSource) {
    // With a negative extent the starting pixel is included, unlike in PatBlt: x = 27 with width
    // -28 covers columns 27 down to 0. An axis is mirrored only when the source and destination
    // extents differ in sign.
    const StretchCase cases[] = {
        {"grow to 28x24", 0, 0, 28, 24, 0, 0, 20, 20, 0, 0, 28, 24, false, false},
        {"shrink to 2x2", 3, 4, 2, 2, 0, 0, 20, 20, 3, 4, 2, 2, false, false},
        {"mirror by a negative destination width", 27, 0, -28, 24, 0, 0, 20, 20, 0, 0, 28, 24, true, false},
        {"mirror by a negative source width", 0, 0, 28, 24, 19, 0, -20, 20, 0, 0, 28, 24, true, false},
        {"upside down by a negative height", 0, 23, 28, -24, 0, 0, 20, 20, 0, 0, 28, 24, false, true},
        {"both negative: no mirror", 27, 0, -28, 24, 19, 0, -20, 20, 0, 0, 28, 24, false, false},
    };
    MemoryDc source(20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) source.Pixels().Row(y)[x] = SourcePixel(x, y);
    }
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDc dest(30, 26);
        EXPECT_TRUE(StretchBlt(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        EXPECT_TRUE(PixelsAre(dest.Pixels(), [&](int x, int y) {
            if (!Inside(x, y, c.left, c.top, c.left + c.width, c.top + c.height)) return kWhite;
            int i = x - c.left, j = y - c.top;
            // Mirroring is undone in destination pixels, before scaling: with width 28, column 0
            // takes what column 27 would have shown.
            if (c.mirror_x) i = c.width - 1 - i;
            if (c.mirror_y) j = c.height - 1 - j;
            // The division rounds down. Shrinking 20 columns to 2 picks source columns 0 and 10;
            // growing to 28 maps the last column to 27 * 20 / 28 = 19.
            return SourcePixel(i * 20 / c.width, j * 20 / c.height);
        }));
    }
}

TEST_F(Blits, SourceOutsideItsBitmapLeavesTheDestinationAlone) {
    MemoryDc source(4, 4, false, kRed), dest(10, 10);
    // Source pixel (0, 0) lands on (2, 1), so the 4x4 picture covers up to (6, 5). The call
    // succeeds although most of the rectangle has no source.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 10, 10, source.dc, -2, -1, SRCCOPY));
    EXPECT_TRUE(PixelsAre(dest.Pixels(), [](int x, int y) { return Inside(x, y, 2, 1, 6, 5) ? kRed : kWhite; }));
}

TEST_F(Blits, OverlappingCopyOnOneBitmapMovesThePictureIntact) {
    MemoryDc m(10, 3);
    for (int x = 0; x < 10; ++x) m.Pixels().Row(1)[x] = uint32_t(x);
    // Copying left to right in place would read columns already overwritten: column 4 would get 0
    // from the new column 2 instead of its old 2.
    EXPECT_TRUE(BitBlt(m.dc, 2, 0, 8, 3, m.dc, 0, 0, SRCCOPY));
    for (int x = 2; x < 10; ++x) EXPECT_EQ(m.At(x, 1), uint32_t(x - 2)) << x;
}

TEST_F(Blits, ColourToMonochromeTurnsTheSourceBackgroundWhiteAndAllElseBlack) {
    MemoryDc colour(4, 1), mono(4, 1, true, kBlack);
    const uint32_t row[] = {kRed, kWhite, kBlue, kRed};
    std::copy(row, row + 4, colour.Pixels().Row(0));
    // The background colour of the source DC is what counts here. The match is exact, so the white
    // and blue pixels both become black.
    SetBkColor(colour.dc, RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
    const uint32_t want[] = {kWhite, kBlack, kBlack, kWhite};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(mono.At(x, 0), want[x]) << x;
}

TEST_F(Blits, MonochromeToColourUsesTheDestinationTextAndBackgroundColours) {
    MemoryDc mono(4, 1, true), colour(4, 1, false, 0x123456);
    mono.Pixels().Row(0)[1] = kBlack;
    mono.Pixels().Row(0)[2] = kBlack;
    // Here the colours come from the destination DC: black mono pixels take its text colour and
    // white ones its background colour.
    SetTextColor(colour.dc, RGB(0, 0, 255));
    SetBkColor(colour.dc, RGB(0, 255, 0));
    EXPECT_TRUE(StretchBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, 4, 1, SRCCOPY));
    const uint32_t want[] = {kGreen, kBlue, kBlue, kGreen};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(colour.At(x, 0), want[x]) << x;
    // Masking as icons are drawn: AND with the mono mask keeps the destination where it is white.
    MemoryDc dest(4, 1, false, 0x808080);
    // Black text and white background expand the mask to 0x000000 and 0xFFFFFF, so AND clears or
    // keeps whole pixels. Other colours would tint the result.
    SetTextColor(dest.dc, RGB(0, 0, 0));
    SetBkColor(dest.dc, RGB(255, 255, 255));
    BitBlt(dest.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCAND);
    const uint32_t masked[] = {0x808080, kBlack, kBlack, 0x808080};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.At(x, 0), masked[x]) << x;
}

TEST_F(Blits, StaleOrMissingSourceFails) {
    MemoryDc dest(4, 4);
    // Deleting the DC at once leaves a handle that names nothing, tried below both as source and
    // as destination.
    HDC gone = CreateCompatibleDC(0);
    DeleteDC(gone);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, 0, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(gone, 0, 0, 4, 4, dest.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 4, 4, 0, 0, 0, BLACKNESS));  // no source needed
    EXPECT_EQ(dest.At(3, 3), kBlack);
}

}  // namespace
