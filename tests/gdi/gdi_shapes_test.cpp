// Shapes, lines and brushes on memory DCs, checked pixel by pixel against Windows' drawing rules.
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "gdi/box.h"
#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

// Adds to the fixture a helper that owns the pen and brush of one drawing, so the tests can create
// them inline without keeping the handles.
class ShapesTest : public GdiTest {
protected:
    // Selects a pen and a brush for the duration of a drawing and deletes them afterwards.
    void WithPenAndBrush(HDC dc, HPEN pen, HBRUSH brush, const std::function<void()>& draw) {
        // The old objects are kept so that they can go back into the DC before the new ones are
        // deleted: GDI does not delete a pen or brush that is still selected. The helper deletes
        // whatever it is given, so a caller must not use the handles afterwards.
        HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
        draw();
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
};

// One pen and the outline it should give. An even width cannot be centred on a pixel, so the extra
// pixel goes to the left and top: width 4 grows by 2 there and by 1 on the right and bottom.
struct RectangleCase {
    const char* name;
    int style, width;
    // The outline's outer box relative to Rectangle(4, 3, 16, 12), and its thickness.
    int grow_left_top, grow_right_bottom, thickness;
};

TEST_F(ShapesTest, RectangleOutlineAndFillFollowThePen) {
    const RectangleCase cases[] = {
        {"inside frame, width 2", PS_INSIDEFRAME, 2, 0, 0, 2},
        {"inside frame, width 1", PS_INSIDEFRAME, 1, 0, 0, 1},
        {"inside frame, width 5", PS_INSIDEFRAME, 5, 0, 0, 5},
        {"solid, width 0 draws one pixel", PS_SOLID, 0, 0, 0, 1},
        {"solid, width 3 centred on the outline", PS_SOLID, 3, 1, 1, 3},
        {"solid, width 4 centred on the outline", PS_SOLID, 4, 2, 1, 4},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDc m(24, 20);
        WithPenAndBrush(m.dc, CreatePen(c.style, c.width, RGB(255, 0, 0)), CreateSolidBrush(RGB(0, 0, 255)),
                        [&] { EXPECT_TRUE(Rectangle(m.dc, 4, 3, 16, 12)); });
        // For the solid pen of width 4 the outer box is 2, 1, 17, 13, and taking the thickness off
        // each side leaves 6, 5, 13, 9 for the brush.
        const int l = 4 - c.grow_left_top, t = 3 - c.grow_left_top, r = 16 + c.grow_right_bottom,
                  b = 12 + c.grow_right_bottom, w = c.thickness;
        EXPECT_TRUE(PixelsAre(m.Pixels(), [&](int x, int y) {
            if (!Inside(x, y, l, t, r, b)) return kWhite;
            return Inside(x, y, l + w, t + w, r - w, b - w) ? kBlue : kRed;
        }));
    }
}

TEST_F(ShapesTest, RectangleWithNullPenFillsOnePixelShortOfRightAndBottom) {
    MemoryDc m(20, 16);
    // The corners sort to 2, 3, 12, 10. Without a pen the last column and row are not painted, so
    // the fill covers x 2 to 10 and y 3 to 8.
    WithPenAndBrush(m.dc, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(RGB(0, 255, 0)),
                    [&] { Rectangle(m.dc, 12, 10, 2, 3); });  // corners in any order
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int x, int y) { return Inside(x, y, 2, 3, 11, 9) ? kGreen : kWhite; }));
}

TEST_F(ShapesTest, BandsOfInsideFramePensTileWithoutGaps) {
    // Bands drawn as a gradient painter does: each Rectangle(0, y, w, y + 2) with a two-pixel inside
    // frame pen and a brush of the same colour covers exactly its band.
    MemoryDc m(30, 12);
    // Six bands of two rows fill the 12 rows exactly, so a gap, an overlap or a short right edge
    // shows up as a wrong colour in the check below.
    for (int band = 0; band < 6; ++band) {
        COLORREF c = RGB(band * 40, 0, 255 - band * 40);
        WithPenAndBrush(m.dc, CreatePen(PS_INSIDEFRAME, 2, c), CreateSolidBrush(c),
                        [&] { Rectangle(m.dc, 0, band * 2, 30, band * 2 + 2); });
    }
    // The integer division maps both rows of a band to its number: rows 6 and 7 give 3, hence
    // RGB(120, 0, 135).
    EXPECT_TRUE(
        PixelsAre(m.Pixels(), [](int, int y) { return gdi::PixelFromColorRef(RGB(y / 2 * 40, 0, 255 - y / 2 * 40)); }));
}

TEST_F(ShapesTest, TransparentModeLeavesTheGapsOfAHatchAndOpaqueModeFillsThem) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        MemoryDc m(16, 16, false, kGreen);
        SetBkColor(m.dc, RGB(255, 255, 0));
        SetBkMode(m.dc, mode);
        // The null pen costs one pixel on the right and bottom, so 17 is passed to cover all 16
        // columns and rows. Otherwise an unpainted green edge would show up in the opaque case.
        WithPenAndBrush(m.dc, GetStockObject(NULL_PEN), CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)),
                        [&] { Rectangle(m.dc, 0, 0, 17, 17); });
        // Comparing sets of colours checks that both expected colours occur and no third one does,
        // without depending on where the hatch lines fall.
        std::set<uint32_t> seen(m.Pixels().pixels.begin(), m.Pixels().pixels.end());
        std::set<uint32_t> want{kRed, mode == OPAQUE ? 0xFFFF00u : kGreen};
        EXPECT_EQ(seen, want);
    }
}

// Whether every pixel of a hatched area is the hatch colour exactly where the shape family marks it,
// for some placement (phase) of the family's lines.
bool MatchesHatch(const gdi::Surface& s, uint32_t line, const std::function<bool(int, int, int, int)>& marked) {
    // Tries all 64 pairs of offsets, since the tests fix the shape and spacing of the lines but
    // not where they start. A family with a single set of lines ignores b.
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            bool all = true;
            for (int y = 0; y < s.height && all; ++y) {
                // The comparison works both ways: a marked pixel must have the line colour and an
                // unmarked one must not. The first mismatch ends both loops for this pair of
                // offsets.
                for (int x = 0; x < s.width && all; ++x) all = (s.At(x, y) == line) == marked(x, y, a, b);
            }
            if (all) return true;
        }
    }
    return false;
}

TEST_F(ShapesTest, HatchBrushesDrawTheirSixPatternsInEightPixelCells) {
    // The % operator keeps the sign of its left side, and x - y - a goes down to -30 here. Adding
    // 8 brings the result into 0 to 7: -30 gives -6, then 2.
    auto mod8 = [](int v) { return ((v % 8) + 8) % 8; };
    struct Case {
        int hatch;
        std::function<bool(int, int, int, int)> marked;
    } cases[] = {
        {HS_HORIZONTAL, [&](int, int y, int a, int) { return mod8(y - a) == 0; }},
        {HS_VERTICAL, [&](int x, int, int a, int) { return mod8(x - a) == 0; }},
        {HS_FDIAGONAL, [&](int x, int y, int a, int) { return mod8(x - y - a) == 0; }},  // top left to bottom right
        {HS_BDIAGONAL, [&](int x, int y, int a, int) { return mod8(x + y - a) == 0; }},
        {HS_CROSS, [&](int x, int y, int a, int b) { return mod8(y - a) == 0 || mod8(x - b) == 0; }},
        {HS_DIAGCROSS, [&](int x, int y, int a, int b) { return mod8(x - y - a) == 0 || mod8(x + y - b) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hatch);
        // Three cells each way, so the pattern has to repeat and not merely look right once.
        MemoryDc m(24, 24);
        HBRUSH brush = CreateHatchBrush(c.hatch, RGB(0, 0, 255));
        RECT all{0, 0, 24, 24};
        FillRect(m.dc, &all, brush);
        DeleteObject(brush);
        EXPECT_TRUE(MatchesHatch(m.Pixels(), kBlue, c.marked));
    }
    // Hatch styles run from 0 to 5, and a number on either side of that range gives no brush.
    EXPECT_EQ(CreateHatchBrush(6, 0), 0);
    EXPECT_EQ(CreateHatchBrush(-1, 0), 0);
}

TEST_F(ShapesTest, PatternBrushesAlignToTheDeviceOriginAndColourMonochromeBits) {
    // A monochrome 8x8 pattern: bit set where x == y. 0 takes the text colour, 1 the background.
    uint8_t rows[16] = {};
    // Each row of a monochrome bitmap takes two bytes because rows are padded to 16 bits, hence y
    // * 2. The leftmost pixel is the highest bit, so row 3 holds 0x10, which is pixel 3.
    for (int y = 0; y < 8; ++y) rows[y * 2] = uint8_t(0x80 >> y);
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
    ASSERT_NE(brush, 0);

    gdi::Surface surface(20, 20, kWhite);
    RECT area{0, 0, 20, 20};
    // The origin is deliberately not a multiple of 8 in either direction, so a pattern aligned to
    // the surface's corner would give a different picture from one aligned to the DC's origin.
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{3, 5}, {area});
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    // In the DC's coordinates this is the whole surface: -3 + 3 is 0 and 17 + 3 is 20, and
    // likewise down.
    RECT r{-3, -5, 17, 15};
    FillRect(dc, &r, brush);
    // Subtracting the origin gives the position within the pattern, and 16 keeps the left side of
    // % positive. Surface pixel (0, 2) gives 13 % 8 on both sides, so it lies on the diagonal and
    // is blue.
    EXPECT_TRUE(PixelsAre(surface, [](int x, int y) { return (x - 3 + 16) % 8 == (y - 5 + 16) % 8 ? kBlue : kRed; }));
    DeleteDC(dc);
    DeleteObject(brush);
}

struct LineCase {
    int x0, y0, x1, y1;
};

TEST_F(ShapesTest, LinesDrawTheFirstPointNotTheLastAndStayOnTheIdealLine) {
    // Covers both directions along each axis, both diagonals, shallow and steep slopes, a line
    // drawn backwards and one a single pixel long. No case starts and ends on the same point,
    // which the division below relies on.
    const LineCase cases[] = {{2, 5, 20, 5},  {20, 7, 2, 7}, {4, 1, 4, 18}, {6, 18, 6, 2},  {1, 1, 18, 18},
                              {18, 2, 2, 18}, {2, 3, 21, 9}, {3, 2, 9, 21}, {21, 19, 1, 4}, {5, 5, 6, 5}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        MemoryDc m(24, 24);
        MoveTo(m.dc, c.x0, c.y0);
        EXPECT_TRUE(LineTo(m.dc, c.x1, c.y1));
        EXPECT_EQ(GetCurrentPosition(m.dc), DWORD(MAKELONG(c.x1, c.y1)));
        const gdi::Surface& s = m.Pixels();
        EXPECT_EQ(s.At(c.x0, c.y0), kBlack);
        EXPECT_EQ(s.At(c.x1, c.y1), kWhite);
        // The longer of the two distances: 19 for the line from 2,3 to 21,9. The end point is left
        // out, so this is also the number of pixels expected.
        int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)), drawn = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (s.At(x, y) != kBlack) continue;
                ++drawn;
                // Distance from the ideal line along the minor axis is at most half a pixel.
                double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
                // Dividing by the longer side avoids a division by zero on vertical lines. For 2,3
                // to 21,9 the ideal height at x = 5 is 3 + 3 * 6 / 19, about 3.95, so the pixel at
                // y = 4 is off by 0.05.
                double off = std::abs(dx) >= std::abs(dy) ? std::abs(c.y0 + (x - c.x0) * dy / dx - y)
                                                          : std::abs(c.x0 + (y - c.y0) * dx / dy - x);
                EXPECT_LE(off, 0.5) << "pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(drawn, steps);  // one pixel per step along the major axis
    }
}

TEST_F(ShapesTest, PolylineDrawsEveryVertexButTheLastAndLeavesThePositionAlone) {
    MemoryDc m(12, 12);
    const POINT points[] = {{1, 1}, {8, 1}, {8, 6}};
    // Parks the position away from all the vertices, so that a Polyline that moved it would be
    // noticed at the end.
    MoveTo(m.dc, 3, 3);
    EXPECT_TRUE(Polyline(m.dc, points, 3));
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int x, int y) {
        // The corner (8, 1) ends the first segment and starts the second, so it is drawn, while
        // (8, 6) ends the last one and stays white.
        return (y == 1 && x >= 1 && x <= 8) || (x == 8 && y >= 1 && y < 6) ? kBlack : kWhite;
    }));
    EXPECT_EQ(GetCurrentPosition(m.dc), DWORD(MAKELONG(3, 3)));
    // A single point makes no segment, so the call fails.
    EXPECT_FALSE(Polyline(m.dc, points, 1));
}

TEST_F(ShapesTest, WideLinesCoverEveryPixelWithinHalfTheirWidthOfTheLine) {
    for (int width : {2, 3, 6, 7}) {
        SCOPED_TRACE(width);
        MemoryDc m(30, 20);
        WithPenAndBrush(m.dc, CreatePen(PS_SOLID, width, RGB(255, 0, 0)), CreateSolidBrush(0), [&] {
            MoveTo(m.dc, 8, 9);
            LineTo(m.dc, 20, 9);
        });
        // The pen's round tip, width pixels across, is centred on each pixel of the line, both ends included.
        const double r = width / 2.0, centre_offset = r - width / 2;
        EXPECT_TRUE(PixelsAre(m.Pixels(), [&](int x, int y) {
            // Unlike one-pixel lines, a wide line includes its end point, so the loop runs through
            // 20.
            for (int px = 8; px <= 20; ++px) {
                double dx = x + 0.5 - (px + centre_offset), dy = y + 0.5 - (9 + centre_offset);
                if (dx * dx + dy * dy <= r * r) return kRed;
            }
            return kWhite;
        }));
    }
}

TEST_F(ShapesTest, StyledPensPaintGapsOnlyInOpaqueMode) {
    for (int style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
        SCOPED_TRACE(style);
        MemoryDc opaque(80, 3, false, kGreen), transparent(80, 3, false, kGreen);
        // The same line goes onto both bitmaps, with the background mode as the only difference,
        // so they can be compared column by column.
        for (MemoryDc* m : {&opaque, &transparent}) {
            SetBkMode(m->dc, m == &opaque ? OPAQUE : TRANSPARENT);
            SetBkColor(m->dc, RGB(0, 0, 255));
            WithPenAndBrush(m->dc, CreatePen(style, 1, RGB(255, 0, 0)), CreateSolidBrush(0), [&] {
                MoveTo(m->dc, 0, 1);
                // The end point is not drawn, so a line to 80 reaches the last column, 79.
                LineTo(m->dc, 80, 1);
            });
        }
        int dashes = 0, gaps = 0;
        for (int x = 0; x < 80; ++x) {
            uint32_t o = opaque.At(x, 1), t = transparent.At(x, 1);
            // Dashes must fall on the same columns in both modes. Between them the opaque bitmap
            // shows the background colour and the transparent one its original green.
            if (o == kRed) {
                ++dashes;
                EXPECT_EQ(t, kRed) << x;
            } else {
                ++gaps;
                EXPECT_EQ(o, kBlue) << x;
                EXPECT_EQ(t, kGreen) << x;
            }
        }
        // Dash lengths are not fixed here, but a line that is all dash or all gap would fail.
        EXPECT_GT(dashes, 0);
        EXPECT_GT(gaps, 0);
    }
}

TEST_F(ShapesTest, DrawingModesCombinePenAndDestination) {
    // Between them these values contain all four pairings of a pen bit with a destination bit, so
    // the modes below give different results. XOR, for example, gives 0x553C35. The inverted
    // results are masked because pixels use only the low 24 bits.
    const uint32_t pen = 0x0F33C5, dest = 0x5A0FF0;
    struct Case {
        int rop2;
        uint32_t want;
    } cases[] = {
        {R2_COPYPEN, pen},
        {R2_XORPEN, pen ^ dest},
        {R2_NOT, ~dest & 0xFFFFFF},
        {R2_NOTXORPEN, ~(pen ^ dest) & 0xFFFFFF},
        {R2_BLACK, 0},
        {R2_WHITE, 0xFFFFFF},
        {R2_MASKPEN, pen & dest},
        {R2_MERGEPEN, pen | dest},
        {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
        {R2_NOP, dest},
        {R2_MASKPENNOT, pen & ~dest & 0xFFFFFF},
        {R2_MERGENOTPEN, (~pen | dest) & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop2);
        MemoryDc m(6, 3, false, dest);
        // SetROP2 returns the previous mode, which also shows that a new DC starts out copying the
        // pen.
        EXPECT_EQ(SetROP2(m.dc, c.rop2), R2_COPYPEN);
        // The pen takes a COLORREF, which has red in its low byte, whereas the expected values are
        // pixels with red on top, hence the conversion.
        WithPenAndBrush(m.dc, CreatePen(PS_SOLID, 1, gdi::ColorRefFromPixel(pen)), CreateSolidBrush(0), [&] {
            MoveTo(m.dc, 1, 1);
            LineTo(m.dc, 5, 1);
        });
        EXPECT_EQ(m.At(2, 1), c.want);
        // The row above the line must keep the destination colour.
        EXPECT_EQ(m.At(2, 0), dest);
    }
    MemoryDc m(2, 2);
    // One past R2_WHITE, the highest mode. The call returns 0 and the mode in force stays as it
    // was.
    EXPECT_EQ(SetROP2(m.dc, 17), 0);
    EXPECT_EQ(GetROP2(m.dc), R2_COPYPEN);
}

TEST_F(ShapesTest, EllipseFitsItsBoundsAndIsSymmetric) {
    for (bool null_pen : {false, true}) {
        SCOPED_TRACE(null_pen);
        MemoryDc m(32, 24);
        HPEN pen = null_pen ? CreatePen(PS_NULL, 0, 0) : CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        WithPenAndBrush(m.dc, pen, CreateSolidBrush(RGB(0, 0, 255)), [&] { Ellipse(m.dc, 3, 2, 27, 20); });
        // With a pen it spans 3..26 and 2..19; without one, a pixel less on the right and bottom.
        const int right = null_pen ? 26 : 27, bottom = null_pen ? 19 : 20;
        // Starts inside out, so the first painted pixel sets all four sides. The right and bottom
        // end up one past the last painted pixel, as in a RECT.
        gdi::Box ink{99, 99, -1, -1};
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                uint32_t p = m.At(x, y);
                if (p == kWhite) continue;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
                // The first and last columns add up to 3 + right - 1. With a pen that is 29, so
                // column 3 is compared with column 26. Rows work the same way with 21.
                EXPECT_EQ(p, m.At(3 + right - 1 - x, y)) << "mirror left-right at " << x << "," << y;
                EXPECT_EQ(p, m.At(x, 2 + bottom - 1 - y)) << "mirror top-bottom at " << x << "," << y;
            }
        }
        EXPECT_EQ(ink.left, 3);
        EXPECT_EQ(ink.top, 2);
        EXPECT_EQ(ink.right, right);
        EXPECT_EQ(ink.bottom, bottom);
        EXPECT_EQ(m.At(15, 11), kBlue);
        EXPECT_EQ(m.At(3, 2), kWhite);  // corners are outside
        // The leftmost column at mid height: outline when there is a pen, fill when there is none.
        EXPECT_EQ(m.At(3, 11), null_pen ? kBlue : kRed);
    }
}

TEST_F(ShapesTest, RoundRectKeepsStraightEdgesAndCutsItsCorners) {
    MemoryDc m(30, 24);
    // A stock brush is not deleted, so it is selected by hand here and the DC's own pen draws the
    // outline.
    HGDIOBJ old = SelectObject(m.dc, GetStockObject(LTGRAY_BRUSH));
    RoundRect(m.dc, 2, 2, 28, 22, 10, 8);
    SelectObject(m.dc, old);
    EXPECT_EQ(m.At(15, 2), kBlack);   // top edge, away from the corners
    EXPECT_EQ(m.At(15, 21), kBlack);  // bottom edge
    EXPECT_EQ(m.At(2, 12), kBlack);
    EXPECT_EQ(m.At(27, 12), kBlack);
    EXPECT_EQ(m.At(15, 12), 0xC0C0C0u);
    EXPECT_EQ(m.At(2, 2), kWhite);
    EXPECT_EQ(m.At(27, 21), kWhite);
    // The right edge is exclusive: 27 is the last column of the outline and 28 is untouched.
    EXPECT_EQ(m.At(28, 12), kWhite);
}

TEST_F(ShapesTest, PolygonFillsByAlternateRuleAndOutlinesEveryEdge) {
    MemoryDc m(40, 40);
    // A five-pointed star drawn in one stroke: its centre is crossed twice and stays unfilled.
    POINT star[5];
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and turns 144 degrees each time, which skips a neighbouring tip and
        // makes the edges cross. The first two points are (20, 2) and (31, 35).
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star[i] = {int16_t(std::lround(20 + 18 * std::cos(a))), int16_t(std::lround(20 + 18 * std::sin(a)))};
    }
    WithPenAndBrush(m.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(RGB(0, 0, 255)),
                    [&] { EXPECT_TRUE(Polygon(m.dc, star, 5)); });
    EXPECT_EQ(m.At(20, 20), kWhite);
    EXPECT_EQ(m.At(20, 6), kBlue);  // in the top point
    EXPECT_EQ(m.At(1, 1), kWhite);
    // A rectangle as a polygon: the fill stops short of the right and bottom vertices, the pen reaches them.
    MemoryDc r(14, 12);
    const POINT box[] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
    WithPenAndBrush(r.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(RGB(0, 255, 0)), [&] { Polygon(r.dc, box, 4); });
    EXPECT_TRUE(PixelsAre(r.Pixels(), [](int x, int y) { return Inside(x, y, 2, 2, 10, 8) ? kGreen : kWhite; }));
    // Drawn over the earlier fill. The outline now reaches column 10 and row 8, one further than
    // the fill went, and leaves columns 3 to 9 and rows 3 to 7 green.
    WithPenAndBrush(r.dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), CreateSolidBrush(RGB(0, 255, 0)),
                    [&] { Polygon(r.dc, box, 4); });
    EXPECT_TRUE(PixelsAre(r.Pixels(), [](int x, int y) {
        if (!Inside(x, y, 2, 2, 11, 9)) return kWhite;
        return Inside(x, y, 3, 3, 10, 8) ? kGreen : kRed;
    }));
}

TEST_F(ShapesTest, FrameInvertAndFocusRectangles) {
    MemoryDc m(16, 12, false, 0x123456);
    RECT r{2, 2, 12, 9};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FrameRect(m.dc, &r, red);
    DeleteObject(red);
    // The expected picture after FrameRect: a border one pixel thick inside the rectangle and the
    // old colour everywhere else. The later checks reuse it as their starting point.
    auto framed = [&](int x, int y) {
        if (!Inside(x, y, 2, 2, 12, 9)) return 0x123456u;
        return Inside(x, y, 3, 3, 11, 8) ? 0x123456u : kRed;
    };
    EXPECT_TRUE(PixelsAre(m.Pixels(), framed));
    InvertRect(m.dc, &r);
    EXPECT_TRUE(PixelsAre(
        m.Pixels(), [&](int x, int y) { return Inside(x, y, 2, 2, 12, 9) ? framed(x, y) ^ 0xFFFFFF : framed(x, y); }));
    // Inverting a second time restores the framed picture, which the focus rectangle below is
    // measured against.
    InvertRect(m.dc, &r);

    // A focus rectangle inverts every other pixel of the frame; drawn again, it is gone.
    DrawFocusRect(m.dc, &r);
    int inverted = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint32_t p = m.At(x, y);
            if (p == framed(x, y)) continue;
            EXPECT_EQ(p, framed(x, y) ^ 0xFFFFFF);
            EXPECT_TRUE(Inside(x, y, 2, 2, 12, 9) && !Inside(x, y, 3, 3, 11, 8)) << x << "," << y;
            // The inverted pixels are those whose coordinates add up to an even number, so the
            // dots alternate around the corners too.
            EXPECT_EQ((x + y) % 2, 0) << x << "," << y;
            ++inverted;
        }
    }
    EXPECT_EQ(inverted, 15);  // half of the frame's 30 pixels
    DrawFocusRect(m.dc, &r);
    EXPECT_TRUE(PixelsAre(m.Pixels(), framed));
}

TEST_F(ShapesTest, PixelsOutsideTheBitmapOrTheClipAreInvalid) {
    MemoryDc m(8, 8);
    EXPECT_EQ(SetPixel(m.dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(m.dc, 3, 4), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(m.dc, 8, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(m.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(m.dc, 0, 8, 0), CLR_INVALID);
    // The clip keeps columns and rows 0 to 2. Pixel (3, 4), readable a moment ago, is now refused
    // although it is still on the bitmap.
    IntersectClipRect(m.dc, 0, 0, 3, 3);
    EXPECT_EQ(GetPixel(m.dc, 3, 4), CLR_INVALID);
    EXPECT_EQ(GetPixel(m.dc, 2, 2), RGB(255, 255, 255));
    // On a monochrome bitmap a colour becomes black or white.
    MemoryDc mono(4, 4, true);
    // The return value is the colour actually stored, not the one asked for: light grey becomes
    // white and dark red becomes black.
    EXPECT_EQ(SetPixel(mono.dc, 1, 1, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(mono.dc, 1, 1, RGB(200, 0, 0)), RGB(0, 0, 0));
}

}  // namespace

namespace {

TEST_F(ShapesTest, CoordinatesFarOffTheBitmapDrawOnlyWhatShows) {
    MemoryDc m(20, 10);
    WithPenAndBrush(m.dc, CreatePen(PS_SOLID, 3, RGB(255, 0, 0)), CreateSolidBrush(RGB(0, 0, 255)), [&] {
        // The bitmap lies deep inside this ellipse and its outline far outside the bitmap, so only
        // the brush should show.
        EXPECT_TRUE(Ellipse(m.dc, -2000000, -2000000, 2000000, 2000000));
        MoveTo(m.dc, -5000000, 5);
        // Ten million pixels long, of which 20 are visible. The pen of width 3 centred on row 5
        // covers rows 4 to 6.
        EXPECT_TRUE(LineTo(m.dc, 5000000, 5));
    });
    // The line's rows 4..6 are pen, the rest the ellipse's inside.
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int, int y) { return y >= 4 && y <= 6 ? kRed : kBlue; }));
    MemoryDc source(4, 4, false, kGreen);
    // The negative height asks for a vertically mirrored copy. Only success is checked for this
    // call.
    EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 9000000, -9000000, source.dc, 0, 0, 4, 4, SRCCOPY));
    // Each destination pixel stands for 450000 source columns and 900000 rows, so only the top
    // left one overlaps the 4 by 4 source, and it is the one checked.
    EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 20, 10, source.dc, 0, 0, 9000000, 9000000, SRCCOPY));
    EXPECT_EQ(m.At(0, 0), kGreen);
}

}  // namespace
