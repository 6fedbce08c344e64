// Clipping: window DCs bound to rectangle lists, application clip rectangles and regions, origins,
// and the damage that drawing on the screen reports.
#include "gdi/text_bridge.h"
#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

using Clipping = GdiTest;

// Draws through DCs with different origins and clips, then checks the pixels reached, the clip
// boxes and the region kinds returned. A logical point has the window origin subtracted and the
// viewport origin added to give a device point; a surface DC's own origin is then added to reach
// the surface. Clip boxes come back in logical coordinates, while a surface DC's rectangle list is
// given in surface coordinates. Drawing on the screen also gathers damage, which is handed out
// once and then cleared.
TEST_F(Clipping, SurfaceDcDrawsOnlyInsideItsRectangleListFromItsOrigin) {
    gdi::Surface surface(40, 30, kWhite);
    RECT a{10, 10, 20, 20}, b{25, 5, 35, 12};
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{8, 4}, {a, b});
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Shifted back by the origin, this rectangle covers the whole surface, so only the clip list
    // limits what is painted.
    EXPECT_TRUE(PatBlt(dc, -8, -4, 40, 30, PATCOPY));
    EXPECT_TRUE(PixelsAre(surface, [](int x, int y) {
        return Inside(x, y, 10, 10, 20, 20) || Inside(x, y, 25, 5, 35, 12) ? kBlack : kWhite;
    }));
    // Logical (0, 0) is the origin: a pixel at (3, 7) lands on (11, 11).
    SetPixel(dc, 3, 7, RGB(255, 0, 0));
    EXPECT_EQ(surface.At(11, 11), kRed);
    RECT box;
    // The two rectangles span (10, 5) to (35, 20) on the surface; less the origin (8, 4) that is
    // (2, 1) to (27, 16).
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 27);
    EXPECT_EQ(box.bottom, 16);
    // Rebinding moves the DC and replaces its area.
    RECT c{0, 0, 5, 5};
    gdi::SetSurfaceDCArea(dc, POINT{0, 0}, {c});
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 5);
    POINT origin{};
    EXPECT_EQ(gdi::SurfaceOf(dc, &origin), &surface);
    EXPECT_EQ(origin.x, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST_F(Clipping, ClipRectanglesNarrowTheAreaInLogicalCoordinates) {
    MemoryDc m(20, 20);
    SetViewportOrg(m.dc, 5, 0);
    SetWindowOrg(m.dc, 0, -2);  // logical (0, 0) is device (5, 2)
    EXPECT_EQ(IntersectClipRect(m.dc, 0, 0, 10, 10), SIMPLEREGION);
    // Logical (2, 2) to (4, 4) is device (7, 4) to (9, 6), the hole left white below.
    EXPECT_EQ(ExcludeClipRect(m.dc, 2, 2, 4, 4), COMPLEXREGION);
    RECT box;
    // The hole lies inside the area, so it makes the region complex without shrinking its box.
    EXPECT_EQ(GetClipBox(m.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_TRUE(PtVisible(m.dc, 0, 0));
    EXPECT_FALSE(PtVisible(m.dc, 3, 3));
    HGDIOBJ old = SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    PatBlt(m.dc, -10, -10, 40, 40, PATCOPY);
    SelectObject(m.dc, old);
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int x, int y) {
        return Inside(x, y, 5, 2, 15, 12) && !Inside(x, y, 7, 4, 9, 6) ? kBlack : kWhite;
    }));
    // Clips add up: this rectangle misses the 10x10 area already set, so nothing is left to draw
    // on.
    EXPECT_EQ(IntersectClipRect(m.dc, 20, 20, 30, 30), NULLREGION);
    EXPECT_EQ(GetClipBox(m.dc, &box), NULLREGION);
}

TEST_F(Clipping, RegionsCombineAndClip) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
    // The three points tell the modes apart: (2, 2) lies only in a, (7, 7) in both and (12, 12)
    // only in b.
    struct Case {
        int mode;
        int complexity;
        RECT box;
        bool at_2_2, at_7_7, at_12_12;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, false, true, false},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, true, true, true},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, true, false, true},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, true, false, false},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity);
        RECT box;
        EXPECT_EQ(GetRgnBox(out, &box), c.complexity);
        EXPECT_TRUE(EqualRect(&box, &c.box));
        EXPECT_EQ(PtInRegion(out, 2, 2), c.at_2_2);
        EXPECT_EQ(PtInRegion(out, 7, 7), c.at_7_7);
        EXPECT_EQ(PtInRegion(out, 12, 12), c.at_12_12);
    }
    // Neither an unknown mode nor a missing second region for AND is accepted.
    EXPECT_EQ(CombineRgn(out, a, b, 9), ERROR);
    EXPECT_EQ(CombineRgn(out, a, 0, RGN_AND), ERROR);

    // Clip to a XOR region, then fill a region through it.
    CombineRgn(out, a, b, RGN_XOR);
    MemoryDc m(16, 16);
    EXPECT_EQ(SelectClipRgn(m.dc, out), COMPLEXREGION);
    DeleteObject(out);  // the DC keeps its own copy
    HRGN all = CreateRectRgn(0, 0, 16, 16);
    EXPECT_TRUE(FillRgn(m.dc, all, GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(PixelsAre(m.Pixels(), [](int x, int y) {
        // Unequal truth values mean that exactly one of the squares holds the pixel, which is XOR.
        return Inside(x, y, 0, 0, 10, 10) != Inside(x, y, 5, 5, 15, 15) ? kBlack : kWhite;
    }));
    // A null region removes the clip, leaving the whole bitmap as one rectangle.
    EXPECT_EQ(SelectClipRgn(m.dc, 0), SIMPLEREGION);
    // For a region the result is its complexity, not the object selected before, so there is
    // nothing to select back.
    EXPECT_EQ(SelectObject(m.dc, all), HGDIOBJ(SIMPLEREGION));  // a region selected is a clip region
    for (HRGN r : {a, b, all}) DeleteObject(r);
}

TEST_F(Clipping, DrawingOnTheScreenReportsItsClippedBounds) {
    gdi::ResizeScreen(200, 100);
    RECT damage;
    // Taking the damage also clears it, so the later checks see only their own drawing.
    ASSERT_TRUE(gdi::TakeScreenDamage(&damage));  // a resize damages everything
    EXPECT_EQ(damage.right, 200);
    EXPECT_FALSE(gdi::TakeScreenDamage(&damage));

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The 200x100 screen cuts the far corner from (260, 130) to (200, 100).
    Rectangle(screen, 150, 80, 260, 130);  // partly off the screen
    ASSERT_TRUE(gdi::TakeScreenDamage(&damage));
    RECT want{150, 80, 200, 100};
    EXPECT_TRUE(EqualRect(&damage, &want));

    RECT area{10, 10, 30, 30};
    HDC window = gdi::CreateSurfaceDC(&gdi::Screen(), POINT{10, 10}, {area});
    MoveTo(window, 0, 5);
    // The line runs on surface row 15 from x = 10 and is cut at the area's right edge, 30. One row
    // of pixels gives a bottom of 16.
    LineTo(window, 100, 5);
    ASSERT_TRUE(gdi::TakeScreenDamage(&damage));
    RECT line{10, 15, 30, 16};
    EXPECT_TRUE(EqualRect(&damage, &line));

    MemoryDc m(10, 10);
    Rectangle(m.dc, 0, 0, 10, 10);
    EXPECT_FALSE(gdi::TakeScreenDamage(&damage));  // off-screen drawing is nobody's damage
    DeleteDC(window);
    DeleteDC(screen);
}

// The screen drawn in a display's frame buffer: drawing lands there; a copy of the screen has pixels
// of its own; ReleaseScreen lets go of the frame and the screen is its own 1024x768 again when used.
TEST_F(Clipping, TheScreenCanBeDrawnInAFrameBufferKeptByOthers) {
    // The screen draws straight into this vector, which must outlive that use: ReleaseScreen is
    // called before it goes. Rows follow each other without gaps, so pixel (3, 2) is element 2 *
    // 64 + 3 = 131.
    std::vector<uint32_t> frame(64 * 32, kWhite);
    gdi::ScreenInFrame(frame.data(), 64, 32);
    EXPECT_EQ(gdi::Screen().width, 64);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    SetPixel(screen, 3, 2, RGB(255, 0, 0));
    EXPECT_EQ(frame[2 * 64 + 3], kRed);

    gdi::Surface copy = gdi::Screen();
    copy.Row(2)[3] = kBlack;
    EXPECT_EQ(frame[2 * 64 + 3], kRed) << "the copy drew in the frame";
    EXPECT_FALSE(copy.DrawsIntoFrame());

    gdi::ReleaseScreen();
    // This DC was made while the frame was in use, so a DC that outlives the frame must not draw
    // there either.
    SetPixel(screen, 4, 2, RGB(255, 0, 0));
    EXPECT_EQ(frame[2 * 64 + 4], kWhite) << "drawn in the frame after it was let go";
    EXPECT_EQ(gdi::Screen().width, 1024);
    DeleteDC(screen);
}

TEST_F(Clipping, TextContextCarriesTheDcsMappingClipAndAttributes) {
    gdi::Surface surface(60, 40, kWhite);
    RECT a{10, 10, 40, 30};
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{10, 10}, {a});
    SetViewportOrg(dc, 3, 0);
    SetWindowOrg(dc, 0, -2);
    IntersectClipRect(dc, 0, 0, 5, 5);  // device (3, 2) .. (8, 7): surface (13, 12) .. (18, 17)
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_UPDATECP);
    MoveTo(dc, 4, 6);
    HFONT helv = GetStockObject(ANSI_VAR_FONT);
    SelectObject(dc, helv);
    gdi::TextContext context;
    ASSERT_TRUE(gdi::GetTextContext(dc, &context));
    EXPECT_EQ(context.surface, &surface);
    // The mapping is folded into one offset: 10 + 3 - 0 = 13 across and 10 + 0 + 2 = 12 down.
    EXPECT_EQ(context.origin.x, 13);
    EXPECT_EQ(context.origin.y, 12);
    ASSERT_EQ(context.clip.size(), 1u);
    RECT want{13, 12, 18, 17};
    EXPECT_TRUE(EqualRect(&context.clip[0], &want));
    EXPECT_EQ(context.hfont, helv);
    EXPECT_STREQ(context.font.lfFaceName, "Helv");
    EXPECT_EQ(context.text_color, RGB(1, 2, 3));
    EXPECT_EQ(context.bk_mode, TRANSPARENT);
    EXPECT_EQ(context.align, UINT(TA_UPDATECP));
    // The current position stays in logical units, without the offset above.
    EXPECT_EQ(context.position.x, 4);
    EXPECT_EQ(context.position.y, 6);
    EXPECT_FALSE(context.monochrome);
    gdi::SetCurrentPosition(dc, POINT{9, 1});
    // The position comes back packed, x in the low word and y in the high word.
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(9, 1)));
    DeleteDC(dc);
    // A deleted DC gives no context.
    EXPECT_FALSE(gdi::GetTextContext(dc, &context));

    MemoryDc mono(4, 4, true);
    ASSERT_TRUE(gdi::GetTextContext(mono.dc, &context));
    EXPECT_TRUE(context.monochrome);
    // No font was selected into this DC, so it reports the default one.
    EXPECT_STREQ(context.font.lfFaceName, "System");
}

}  // namespace
