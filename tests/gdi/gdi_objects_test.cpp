// DCs and objects: defaults, stock objects, selection rules, deletion while selected, stale handles,
// saved states, bitmaps and their bits, device capabilities.
#include <cstring>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

using Objects = GdiTest;

// Drives the GDI object calls and checks what each handle answers through its life: created,
// selected into a DC, deselected, deleted and stale. Much of it rests on SelectObject returning
// the object it replaces, which is how the tests read a DC's current objects and how they put the
// earlier ones back. Bitmaps made here are deselected before they are deleted, since a selected
// object outlives its deletion until the DC lets go of it. Pixels and depths are read straight
// from gdi::BitmapSurface and gdi::BitmapDepth, and the remaining checks use the API's own
// queries.
TEST_F(Objects, NewDcsStartWithTheDocumentedDefaults) {
    HDC memory = CreateCompatibleDC(0);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC dc : {memory, display}) {
        ASSERT_NE(dc, 0);
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
        EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
        EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
        // There is no call here that asks for the current pen, brush or font, so each is swapped
        // for another stock object and the default is the value handed back.
        HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
        EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
        EXPECT_EQ(brush, GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(font, GetStockObject(SYSTEM_FONT));
    }
    // A memory DC holds a 1x1 monochrome bitmap until one is selected.
    HBITMAP bm = CreateBitmap(5, 5, 1, 32, nullptr);
    // The swap returns the DC's default bitmap, whose size and depth are then checked.
    HBITMAP first = SelectObject(memory, bm);
    BITMAP info{};
    ASSERT_EQ(GetObject(first, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Putting the default back first leaves bm unselected, so the delete takes effect at once.
    SelectObject(memory, first);
    DeleteObject(bm);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteDC(display));
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0);
}

// Each table row is read back through GetObject, which returns the size of the structure it
// filled. The fonts include two names for one description: DEVICE_DEFAULT_FONT matches
// SYSTEM_FONT.
TEST_F(Objects, StockObjectsDescribeThemselvesAndOutliveDeletion) {
    struct BrushCase {
        int index;
        UINT style;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
                   {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
                   {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0}};
    for (const BrushCase& c : brushes) {
        SCOPED_TRACE(c.index);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(GetStockObject(c.index), sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbStyle, c.style);
        // A null brush paints nothing, so its colour is left unchecked.
        if (c.style == BS_SOLID) {
            EXPECT_EQ(lb.lbColor, c.color);
        }
    }
    struct PenCase {
        int index;
        UINT style;
        COLORREF color;
    } pens[] = {{WHITE_PEN, PS_SOLID, RGB(255, 255, 255)}, {BLACK_PEN, PS_SOLID, 0}, {NULL_PEN, PS_NULL, 0}};
    for (const PenCase& c : pens) {
        SCOPED_TRACE(c.index);
        LOGPEN lp{};
        ASSERT_EQ(GetObject(GetStockObject(c.index), sizeof lp, &lp), int(sizeof lp));
        EXPECT_EQ(lp.lopnStyle, c.style);
        EXPECT_EQ(lp.lopnColor, c.color);
    }
    struct FontCase {
        int index;
        const char* face;
        int height, weight;
    } fonts[] = {{SYSTEM_FONT, "System", 16, FW_BOLD},          {ANSI_VAR_FONT, "Helv", 13, FW_NORMAL},
                 {ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL},   {OEM_FIXED_FONT, "Courier", 12, FW_NORMAL},
                 {SYSTEM_FIXED_FONT, "Courier", 16, FW_NORMAL}, {DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD}};
    for (const FontCase& c : fonts) {
        SCOPED_TRACE(c.index);
        LOGFONT lf{};
        ASSERT_EQ(GetObject(GetStockObject(c.index), sizeof lf, &lf), int(sizeof lf));
        EXPECT_STREQ(lf.lfFaceName, c.face);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
    }
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // The return value is not checked; what counts is that the handle still describes a brush
    // afterwards.
    DeleteObject(black);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(black, sizeof lb, &lb), int(sizeof lb));
    // 9 is the unused index between the stock pens and the stock fonts.
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
}

// The handles are kept after deletion and passed to calls of several kinds. Nothing new is created
// until those checks are done, so no fresh object can take over an old handle value in between.
TEST_F(Objects, StaleHandlesAreRefusedEverywhere) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HBITMAP bm = CreateBitmap(2, 2, 1, 1, nullptr);
    HRGN rgn = CreateRectRgn(0, 0, 4, 4);
    HDC dc = CreateCompatibleDC(0);
    for (HGDIOBJ obj : {pen, brush, bm, rgn}) EXPECT_TRUE(DeleteObject(obj));
    EXPECT_TRUE(DeleteDC(dc));
    for (HGDIOBJ obj : {pen, brush, bm, rgn}) {
        SCOPED_TRACE(obj);
        char buffer[64];
        EXPECT_EQ(GetObject(obj, sizeof buffer, buffer), 0);
        EXPECT_FALSE(DeleteObject(obj));
    }
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    // The pen is a live stock object, so the refusal can only come from the DC.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), 0);
    EXPECT_EQ(SaveDC(dc), 0);
    // A stale bitmap gives a null surface and depth 0, which callers can test for before they use
    // it.
    EXPECT_EQ(gdi::BitmapSurface(bm), nullptr);
    EXPECT_EQ(gdi::BitmapDepth(bm), 0);
    // A DC handle is not an object, nor the reverse.
    MemoryDc m(2, 2);
    // Both handles are live and only of the wrong kind. They must survive these calls, because m
    // still uses them in its destructor.
    EXPECT_FALSE(DeleteObject(m.dc));
    EXPECT_FALSE(DeleteDC(m.bitmap));
    RECT r{0, 0, 2, 2};
    // The pen was deleted above and was never a brush, so FillRect has nothing to fill with.
    EXPECT_FALSE(FillRect(m.dc, &r, pen));
}

// Deletion here has two stages: the handle stops answering GetObject at once, but the brush itself
// stays until the DC selects another.
TEST_F(Objects, ObjectDeletedWhileSelectedGoesWhenItIsDeselected) {
    MemoryDc m(4, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(m.dc, red);
    EXPECT_TRUE(DeleteObject(red));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(red, sizeof lb, &lb), 0);  // refused at once
    Rectangle(m.dc, 0, 0, 4, 4);
    // (1, 1) lies inside the one-pixel outline, so it shows the brush and not the black pen.
    EXPECT_EQ(m.At(1, 1), kRed);  // the DC still draws with it
    // The old handle value is still returned, and this swap is what ends the brush.
    EXPECT_EQ(SelectObject(m.dc, old), red);
    EXPECT_EQ(SelectObject(m.dc, red), 0);  // gone now
}

TEST_F(Objects, ABitmapLivesInOneMemoryDcAtATime) {
    HBITMAP bm = CreateBitmap(3, 3, 1, 32, nullptr);
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP first_a = SelectObject(a, bm);
    ASSERT_NE(first_a, 0);
    // A refused selection returns 0 and leaves bm where it was, in a.
    EXPECT_EQ(SelectObject(b, bm), 0);
    EXPECT_EQ(SelectObject(display, bm), 0);
    // Taking bm out of a is what lets b accept it on the next line.
    SelectObject(a, first_a);
    HBITMAP first_b = SelectObject(b, bm);
    EXPECT_NE(first_b, 0);
    // The shared default bitmap may sit in many DCs.
    EXPECT_EQ(SelectObject(a, first_b), first_a);
    // Takes bm out of b, so that the delete at the end finds it in no DC.
    SelectObject(b, first_b);
    DeleteDC(a);
    DeleteDC(b);
    DeleteDC(display);
    EXPECT_TRUE(DeleteObject(bm));
}

// The new bitmap follows the bitmap selected in the DC, so a fresh memory DC gives a monochrome
// one because its default bitmap is 1x1 monochrome.
TEST_F(Objects, CompatibleBitmapsFollowTheirDc) {
    HDC fresh = CreateCompatibleDC(0);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    MemoryDc colour(2, 2);
    struct Case {
        const char* name;
        HDC dc;
        int depth;
    } cases[] = {
        {"fresh memory DC", fresh, 1}, {"display", display, 32}, {"memory DC with a colour bitmap", colour.dc, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP bm = CreateCompatibleBitmap(c.dc, 10, 6);
        EXPECT_EQ(gdi::BitmapDepth(bm), c.depth);
        BITMAP info{};
        GetObject(bm, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 10);
        EXPECT_EQ(info.bmHeight, 6);
        DeleteObject(bm);
    }
    // A handle that is no DC, a negative width and a width of 20000 each give 0.
    EXPECT_EQ(CreateCompatibleBitmap(0xFFF1, 4, 4), 0);
    EXPECT_EQ(CreateCompatibleBitmap(display, -1, 4), 0);
    EXPECT_EQ(CreateCompatibleBitmap(display, 20000, 4), 0);
    DeleteDC(fresh);
    DeleteDC(display);
}

TEST_F(Objects, BitmapBitsRoundTripInEitherFormat) {
    // Monochrome rows are padded to 16 bits; colour pixels are blue, green, red, unused.
    const uint8_t mono_bits[] = {0xA0, 0x00, 0x40, 0x00};  // 3x2: row 0 = 1 0 1, row 1 = 0 1 0
    // Bits are read from the high end of each byte: 0xA0 is 1010 0000, so the first row is 1 0 1.
    // A set bit is white and a clear one black.
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, mono_bits);
    ASSERT_NE(mono, 0);
    const gdi::Surface& m = *gdi::BitmapSurface(mono);
    EXPECT_EQ(m.At(0, 0), kWhite);
    EXPECT_EQ(m.At(1, 0), kBlack);
    EXPECT_EQ(m.At(1, 1), kWhite);
    uint8_t back[4] = {};
    // Two rows of two bytes each make 4, with the padding included.
    EXPECT_EQ(GetBitmapBits(mono, sizeof back, back), 4);
    EXPECT_EQ(std::memcmp(back, mono_bits, 4), 0);

    const uint8_t colour_bits[] = {0x30, 0x20, 0x10, 0, 0xFF, 0, 0, 0};
    HBITMAP colour = CreateBitmap(2, 1, 1, 32, colour_bits);
    // Stored as blue 0x30, green 0x20, red 0x10, the pixel reads as 0x102030.
    EXPECT_EQ(gdi::BitmapSurface(colour)->At(0, 0), 0x102030u);
    EXPECT_EQ(gdi::BitmapSurface(colour)->At(1, 0), kBlue);
    uint8_t colour_back[8] = {};
    // Stops in the middle of the second pixel: the count is in bytes and need not end on a pixel
    // or a row.
    EXPECT_EQ(GetBitmapBits(colour, 6, colour_back), 6);  // never more than asked for
    EXPECT_EQ(std::memcmp(colour_back, colour_bits, 6), 0);
    EXPECT_EQ(colour_back[6], 0);
    // Writing starts at the first pixel, so the four bytes of the blue second pixel land on pixel
    // 0.
    EXPECT_EQ(SetBitmapBits(colour, 4, colour_bits + 4), 4);
    EXPECT_EQ(gdi::BitmapSurface(colour)->At(0, 0), kBlue);
    DeleteObject(mono);
    DeleteObject(colour);

    // CreateBitmapIndirect reads rows bmWidthBytes apart.
    const uint8_t wide_rows[] = {0xA0, 0x00, 0xEE, 0xEE, 0x40, 0x00, 0xEE, 0xEE};
    // Rows are 4 bytes apart here, though three pixels need only 2 once padded. The 0xEE bytes are
    // filler that must be skipped, and GetBitmapBits returns the rows packed to 2 bytes again.
    BITMAP desc{0, 3, 2, 4, 1, 1, const_cast<uint8_t*>(wide_rows)};
    HBITMAP indirect = CreateBitmapIndirect(&desc);
    ASSERT_NE(indirect, 0);
    EXPECT_EQ(GetBitmapBits(indirect, sizeof back, back), 4);
    EXPECT_EQ(std::memcmp(back, mono_bits, 4), 0);
    DeleteObject(indirect);
    // Three pixels would fit in one byte, but a row padded to 16 bits needs two.
    desc.bmWidthBytes = 1;  // rows too short for their width
    EXPECT_EQ(CreateBitmapIndirect(&desc), 0);

    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0);
    EXPECT_EQ(CreateBitmap(0, 4, 1, 1, nullptr), 0);
    // Refused for its total size: 16384 * 16384 is over 268 million pixels, or 1 GiB at four bytes
    // each.
    EXPECT_EQ(CreateBitmap(16384, 16384, 1, 32, nullptr), 0);
}

// SaveDC returns the depth of the stack, counted from 1. RestoreDC takes such a number, or -1 for
// the latest state, and drops the state it restores along with those saved after it.
TEST_F(Objects, SaveDcAndRestoreDcBringBackAttributesObjectsAndClip) {
    MemoryDc m(8, 8);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_EQ(SaveDC(m.dc), 1);
    SelectObject(m.dc, red);
    SetTextColor(m.dc, RGB(1, 2, 3));
    SetWindowOrg(m.dc, 2, 2);
    IntersectClipRect(m.dc, 0, 0, 3, 3);
    EXPECT_EQ(SaveDC(m.dc), 2);
    SetBkMode(m.dc, TRANSPARENT);
    // Goes back to level 2, which was saved after the pen, text colour, origin and clip were set,
    // so only the background mode changes.
    EXPECT_TRUE(RestoreDC(m.dc, -1));
    EXPECT_EQ(GetBkMode(m.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(m.dc), RGB(1, 2, 3));
    // Level 1 was saved before any change, so this undoes the rest.
    EXPECT_TRUE(RestoreDC(m.dc, 1));
    EXPECT_EQ(GetTextColor(m.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetWindowOrg(m.dc), 0u);
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
    // The clip is the whole 8-pixel width again; the rectangle cut above was at most 3 wide.
    EXPECT_EQ(box.right, 8);
    // Getting the black pen back from the swap shows that the red one is no longer selected.
    EXPECT_EQ(SelectObject(m.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(m.dc, 1));  // nothing saved any more
    EXPECT_FALSE(RestoreDC(m.dc, -1));
    // The pen was held by a saved state only; it is free to delete now.
    EXPECT_TRUE(DeleteObject(red));
    LOGPEN lp;
    EXPECT_EQ(GetObject(red, sizeof lp, &lp), 0);
}

TEST_F(Objects, BadDescriptionsMakeNoObject) {
    EXPECT_EQ(CreatePen(7, 1, 0), 0);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), 0);
    EXPECT_EQ(CreatePenIndirect(nullptr), 0);
    // A pattern brush takes its bitmap from the last field, which is 0 here.
    LOGBRUSH lb{BS_PATTERN, 0, 0};  // no bitmap
    EXPECT_EQ(CreateBrushIndirect(&lb), 0);
    lb.lbStyle = 9;
    EXPECT_EQ(CreateBrushIndirect(&lb), 0);
    // A valid description, to show that the indirect call carries style and colour through to the
    // pen.
    LOGPEN lp{PS_DASH, {1, 0}, RGB(1, 2, 3)};
    HPEN pen = CreatePenIndirect(&lp);
    LOGPEN back{};
    ASSERT_EQ(GetObject(pen, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(back.lopnColor, RGB(1, 2, 3));
    DeleteObject(pen);
}

// The memory DC holds its 1x1 monochrome bitmap yet must report 32 bits and the screen's size: the
// capabilities describe the device, not the selected bitmap.
TEST_F(Objects, DeviceCapabilitiesDescribeTheScreen) {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(display);
    for (HDC dc : {display, memory}) {
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), gdi::Screen().width);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), gdi::Screen().height);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    }
    gdi::ResizeScreen(800, 600);
    // The DC was created before the resize, so the size has to be looked up at each call and not
    // kept from creation.
    EXPECT_EQ(GetDeviceCaps(display, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(display, VERTRES), 600);
    DeleteDC(memory);
    DeleteDC(display);
}

}  // namespace
