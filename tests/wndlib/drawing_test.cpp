// Brushes, pens, fonts and bitmaps on a memory device context: the three colour forms, the virtual
// slots of the brush-and-pen pair, the Select/Delete pairing, and drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform_spy.h"
#include "prefix_test.h"
#include "wndclass.h"

namespace {

// Runs the drawing wrappers against a real memory device context and checks them in two ways: by
// the platform calls recorded between spy::Start and spy::Stop, and by pixels read back with
// GetPixel. SetUp selects a 40 x 40 colour bitmap painted white, so a pixel that still reads
// RGB(255, 255, 255) was not drawn on. Several tests rest on one exchange: selecting an object
// leaves the wrapper holding the handle that was in the context before, and selecting again brings
// its own back for deletion. The wrappers are given the context with Sethdc before they select or
// draw.
class DrawingTest : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        dc = CreateCompatibleDC(0);
        ASSERT_NE(dc, 0);
        // A colour page: a bitmap compatible with the screen, not with the memory context's default.
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        // A new memory context holds a monochrome 1 x 1 bitmap, so a bitmap made compatible with
        // it would lose the colours that the pixel checks compare.
        surface = CreateCompatibleBitmap(screen, 40, 40);
        DeleteDC(screen);
        ASSERT_NE(surface, 0);
        old_surface = SelectObject(dc, surface);
        // A white page to draw on.
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        RECT all = {0, 0, 40, 40};
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    void TearDown() override {
        // The recording flag is global, and a failed ASSERT can leave a test before its own Stop;
        // without this line the clean-up calls would be recorded too.
        spy::Stop();
        // The bitmap has to leave the context before it can be deleted.
        SelectObject(dc, old_surface);
        DeleteObject(surface);
        DeleteDC(dc);
        PrefixTest::TearDown();
    }
    // The colour argument of each recorded creation call, in order.
    static std::vector<long> CreatedColours() {
        std::vector<long> colours;
        for (const spy::Call& call : spy::Calls()) {
            // The positions follow the spy's argument lists: {color} for a brush, {style, width,
            // color} for a pen.
            if (call.name == "CreateSolidBrush") colours.push_back(call.args[0]);
            if (call.name == "CreatePen") colours.push_back(call.args[2]);
        }
        return colours;
    }

    HDC dc = 0;
    HBITMAP surface = 0;
    HGDIOBJ old_surface = 0;
};

// Which parts a creation call made through a view reaches, and with which colour.
struct ColourCase {
    const char* name;
    std::function<void(BRUSHPEN_CLASS&)> call;
    std::vector<std::string> calls;
    long colour;
};

TEST_F(DrawingTest, ColourFormsThroughEachViewOfABrushAndPen) {
    // Each component is cut to a byte and packed with red lowest: 300 is 0x12C and gives 0x2C; -1,
    // 256, 511 give FF, 00, FF; 1, 2, 259 give 0x030201. The cases cast to a base view still
    // expect both a brush and a pen, since the call has to reach the whole pair through virtual
    // functions.
    const std::vector<ColourCase> cases = {
        {"ulong",
         [](BRUSHPEN_CLASS& o) { o.CreateSolid(COLORREF(0x00123456)); },
         {"CreateSolidBrush", "CreatePen"},
         0x123456},
        {"components cut to 8 bits",
         [](BRUSHPEN_CLASS& o) { o.CreateSolid(300, 0, 0); },
         {"CreateSolidBrush", "CreatePen"},
         0x2C},
        {"negative and large components",
         [](BRUSHPEN_CLASS& o) { o.CreateSolid(-1, 256, 511); },
         {"CreateSolidBrush", "CreatePen"},
         0xFF00FF},
        {"own colour",
         [](BRUSHPEN_CLASS& o) {
             o.Setrgb(0x00ABCDEF);
             o.CreateSolid();
         },
         {"CreateSolidBrush", "CreatePen"},
         0xABCDEF},
        {"brush view, components",
         [](BRUSHPEN_CLASS& o) { static_cast<BRUSH_CLASS&>(o).CreateSolid(300, 0, 0); },
         {"CreateSolidBrush", "CreatePen"},
         0x2C},
        {"pen view, ulong",
         [](BRUSHPEN_CLASS& o) { static_cast<PEN_CLASS&>(o).CreateSolid(COLORREF(0x0000FF)); },
         {"CreateSolidBrush", "CreatePen"},
         0xFF},
        {"pen view, own colour",
         [](BRUSHPEN_CLASS& o) {
             // Set on the whole object but used through the pen view, and expected in brush and
             // pen alike, so the stored colour has to be common to the views.
             o.Setrgb(0x00808080);
             static_cast<PEN_CLASS&>(o).CreateSolid();
         },
         {"CreateSolidBrush", "CreatePen"},
         0x808080},
        {"brush view, select components",
         [](BRUSHPEN_CLASS& o) { static_cast<BRUSH_CLASS&>(o).SelectSolid(1, 2, 259); },
         {"CreateSolidBrush", "CreatePen", "SelectObject", "SelectObject"},
         0x030201},
        {"brush view, select ulong",
         [](BRUSHPEN_CLASS& o) { static_cast<BRUSH_CLASS&>(o).SelectSolid(COLORREF(0x00FF0000)); },
         {"CreateSolidBrush", "CreatePen", "SelectObject", "SelectObject"},
         0xFF0000},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        BRUSHPEN_CLASS object;
        object.Sethdc(dc);
        spy::Start();
        c.call(object);
        spy::Stop();
        EXPECT_EQ(spy::Names(), c.calls);
        // Comparing with two copies checks the number of creations as well as the colour of each.
        EXPECT_EQ(CreatedColours(), std::vector<long>(2, c.colour));
        ASSERT_NE(object.hbrush, 0);
        ASSERT_NE(object.hpen, 0);
        // SelectSolid left the object holding the page's brush and pen. Without this exchange
        // Delete would be given those, while the created pair stayed selected.
        if (c.calls.size() > 2) object.Select();  // put the page's own objects back first
        object.Delete();
    }
}

TEST_F(DrawingTest, BrushAndPenAloneCreateOnlyTheirOwn) {
    BRUSH_CLASS brush;
    PEN_CLASS pen;
    spy::Start();
    brush.CreateSolid(300, 0, 0);
    pen.Setrgb(RGB(0, 0, 9));
    pen.CreateSolid();
    spy::Stop();
    ASSERT_EQ(spy::Calls().size(), 2u);
    EXPECT_EQ(spy::Calls()[0].name, "CreateSolidBrush");
    EXPECT_EQ(spy::Calls()[0].args, std::vector<long>{0x2C});
    // A solid pen one pixel wide.
    EXPECT_EQ(spy::Calls()[1].name, "CreatePen");
    // Width 0 is GDI's one-pixel pen, and RGB(0, 0, 9) places blue in the third byte: 9 << 16 is
    // 0x090000.
    EXPECT_EQ(spy::Calls()[1].args, (std::vector<long>{PS_SOLID, 0, 0x090000}));
    brush.Delete();
    pen.Delete();
}

TEST_F(DrawingTest, SelectTwiceThenDeleteGivesEverythingBack) {
    const COLORREF colour = RGB(200, 10, 20);
    BRUSHPEN_CLASS object;
    object.Sethdc(dc);
    spy::Start();
    object.CreateRect(colour);
    // Saved now because Select overwrites both fields with the handles it takes out of the
    // context.
    const HBRUSH brush = object.hbrush;
    const HPEN pen = object.hpen;
    object.Select();
    const HBRUSH page_brush = object.hbrush;
    const HPEN page_pen = object.hpen;
    // The right and bottom edges are exclusive, so this covers pixels 5 to 24 in both directions.
    object.Rectangle(5, 5, 25, 25);
    object.Select();
    object.Delete();
    spy::Stop();

    // Brush first, then pen; the second Select brings the created objects back for Delete.
    const std::vector<spy::Call>& calls = spy::Calls();
    ASSERT_EQ(spy::Names(), (std::vector<std::string>{"CreateSolidBrush", "CreatePen", "SelectObject", "SelectObject",
                                                      "SelectObject", "SelectObject", "DeleteObject", "DeleteObject"}));
    // PS_INSIDEFRAME keeps the 2-pixel frame within the rectangle; a pen centred on the edge could
    // colour (4, 4), which is checked to be white below.
    EXPECT_EQ(calls[1].args, (std::vector<long>{PS_INSIDEFRAME, 2, long(colour)}));
    EXPECT_EQ(calls[2].args, (std::vector<long>{dc, brush}));
    EXPECT_EQ(calls[3].args, (std::vector<long>{dc, pen}));
    EXPECT_EQ(calls[4].args, (std::vector<long>{dc, page_brush}));
    EXPECT_EQ(calls[5].args, (std::vector<long>{dc, page_pen}));
    EXPECT_EQ(calls[6].args, std::vector<long>{brush});
    EXPECT_EQ(calls[7].args, std::vector<long>{pen});
    EXPECT_EQ(object.hbrush, 0);
    EXPECT_EQ(object.hpen, 0);

    // Filled and framed in the one colour, inside its bounds.
    EXPECT_EQ(GetPixel(dc, 5, 5), colour);
    EXPECT_EQ(GetPixel(dc, 15, 15), colour);
    EXPECT_EQ(GetPixel(dc, 24, 24), colour);
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255));
    // The page's own objects are selected again: the deleted ones are gone for good.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));
}

TEST_F(DrawingTest, DeleteWithNothingHeldCallsNothing) {
    BRUSHPEN_CLASS object;
    BRUSH_CLASS brush;
    PEN_CLASS pen;
    spy::Start();
    // Nothing was created, so Delete has to skip the platform call rather than pass a zero handle
    // on.
    object.Delete();
    brush.Delete();
    pen.Delete();
    spy::Stop();
    EXPECT_TRUE(spy::Calls().empty());
}

TEST_F(DrawingTest, DestroyingHeldObjectsDeletesNothing) {
    HBRUSH brush;
    HPEN pen;
    {
        BRUSHPEN_CLASS object;
        object.CreateSolid(COLORREF(0x10));
        brush = object.hbrush;
        pen = object.hpen;
        // Started last in the block so that the record covers just the destructor.
        spy::Start();
    }
    spy::Stop();
    EXPECT_TRUE(spy::Calls().empty());
    // The destructor leaves the handles to the caller, so these deletions must succeed, and they
    // also free the objects.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DrawingTest, FontIsMadeFromItsDescriptionAndPutBack) {
    FONT_CLASS font;
    EXPECT_EQ(font.logfont.lfHeight, 12);
    EXPECT_EQ(font.logfont.lfWeight, 400);
    EXPECT_EQ(font.logfont.lfPitchAndFamily, 0x10);
    EXPECT_STREQ(font.logfont.lfFaceName, "HELV");
    EXPECT_EQ(font.logfont.lfItalic, 0);
    EXPECT_EQ(font.logfont.lfCharSet, 0);
    font.Sethdc(dc);
    font.SetlfHeight(30);
    font.SetlfWeight(FW_BOLD);
    font.SetlfItalic(1);
    // Selecting a stock font and putting the old one straight back is how the test learns which
    // font is current. It happens before Start, so this pair of calls stays out of the record.
    const HGDIOBJ before = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, before);
    spy::Start();
    const HFONT created = font.SelectCreate();
    // After SelectCreate the object holds the font it displaced, while the return value is the new
    // one. SelectDelete selects the first back before it deletes the second.
    EXPECT_EQ(font.hfont, before);
    font.SelectDelete();
    spy::Stop();
    ASSERT_NE(created, 0);
    EXPECT_EQ(font.hfont, 0);
    ASSERT_EQ(spy::Names(),
              (std::vector<std::string>{"CreateFontIndirect", "SelectObject", "SelectObject", "DeleteObject"}));
    // The spy records just the height, weight and italic fields of the LOGFONT.
    EXPECT_EQ(spy::Calls()[0].args, (std::vector<long>{30, FW_BOLD, 1}));
    EXPECT_EQ(spy::Calls()[2].args, (std::vector<long>{dc, long(before)}));
    EXPECT_EQ(spy::Calls()[3].args, std::vector<long>{created});
    // A second SelectDelete has nothing to give back.
    spy::Start();
    font.SelectDelete();
    spy::Stop();
    EXPECT_TRUE(spy::Calls().empty());
}

TEST_F(DrawingTest, TextMetricsOfTheSelectedFont) {
    TEXT_CLASS text;
    EXPECT_FALSE(text.Get());  // no device context yet
    EXPECT_EQ(text.GetAveCharWidth(), 0);
    FONT_CLASS font;
    font.Sethdc(dc);
    font.SetlfHeight(40);
    // The font has to be in the context before Get, which reads the metrics of whatever is
    // selected there.
    font.SelectCreate();
    text.Sethdc(dc);
    ASSERT_TRUE(text.Get());
    TEXTMETRIC tm = {};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(text.GetAveCharWidth(), tm.tmAveCharWidth);
    // A positive lfHeight asks for a cell height, so the 40 requested above comes back as the text
    // height.
    EXPECT_EQ(text.GetHeight(), 40);
    font.SelectDelete();
}

TEST_F(DrawingTest, BitmapDrawsAtItsSizeOrStretched) {
    // A 2 x 2 picture: red, green / blue, black.
    HBITMAP picture = CreateCompatibleBitmap(dc, 2, 2);
    {
        HDC paint = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(paint, picture);
        SetPixel(paint, 0, 0, RGB(255, 0, 0));
        SetPixel(paint, 1, 0, RGB(0, 255, 0));
        SetPixel(paint, 0, 1, RGB(0, 0, 255));
        SetPixel(paint, 1, 1, RGB(0, 0, 0));
        // A bitmap can be selected into one memory context at a time, so it must leave this one
        // before Setup selects it into another.
        SelectObject(paint, old);
        DeleteDC(paint);
    }
    BITMAP_CLASS bitmap;
    bitmap.Sethdc(dc);
    bitmap.Setup(picture);
    EXPECT_NE(bitmap.hdcmem, 0);
    EXPECT_NE(bitmap.hbm, picture);  // it holds what the memory context had before
    EXPECT_EQ(bitmap.bm.bmWidth, 2);
    EXPECT_EQ(bitmap.bm.bmHeight, 2);
    EXPECT_EQ(bitmap.style, SRCCOPY);
    bitmap.Draw(3, 4);
    // Each source pixel becomes a 4 x 4 square: red fills 10 to 13, green starts at x = 14, blue
    // at y = 14, and 18 is just outside.
    bitmap.Stretch(10, 10, 8, 8);
    bitmap.Stretch(20, 20, 4, 4, 1, 0, 1, 1);  // the green pixel alone
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {
        {3, 4, RGB(255, 0, 0)},   {4, 4, RGB(0, 255, 0)},       {3, 5, RGB(0, 0, 255)},   {5, 4, RGB(255, 255, 255)},
        {10, 10, RGB(255, 0, 0)}, {13, 13, RGB(255, 0, 0)},     {14, 10, RGB(0, 255, 0)}, {10, 17, RGB(0, 0, 255)},
        {17, 17, RGB(0, 0, 0)},   {18, 18, RGB(255, 255, 255)}, {20, 20, RGB(0, 255, 0)}, {23, 23, RGB(0, 255, 0)},
    };
    for (const auto& p : pixels) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << p.x << "," << p.y;

    bitmap.Cleanup();
    EXPECT_EQ(bitmap.hdcmem, 0);
    EXPECT_EQ(bitmap.hbm, 0);
    // Not owned: still alive after Cleanup, and a second Cleanup is harmless.
    bitmap.Cleanup();
    EXPECT_TRUE(DeleteObject(picture));
}

TEST_F(DrawingTest, OwnedBitmapIsDeletedByCleanup) {
    HBITMAP picture = CreateCompatibleBitmap(dc, 3, 3);
    {
        BITMAP_CLASS bitmap;
        bitmap.Sethdc(dc);
        // Flag 1 makes the object the bitmap's owner, so the handle is dead once the block ends.
        bitmap.Setflag(1);
        bitmap.Setup(picture);
    }  // destruction cleans up
    EXPECT_FALSE(DeleteObject(picture));
}

// A solid square bitmap of one colour, compatible with the page.
HBITMAP Square(HDC page, int size, COLORREF colour) {
    HBITMAP square = CreateCompatibleBitmap(page, size, size);
    HDC paint = CreateCompatibleDC(page);
    HGDIOBJ old = SelectObject(paint, square);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, int16_t(size), int16_t(size)};
    FillRect(paint, &all, brush);
    DeleteObject(brush);
    // Deselected before the return, because the caller owns the bitmap and will select it into
    // another context.
    SelectObject(paint, old);
    DeleteDC(paint);
    return square;
}

TEST_F(DrawingTest, BitmapSwitchesToAnotherWithoutLosingEither) {
    HBITMAP red = Square(dc, 3, RGB(255, 0, 0));
    HBITMAP blue = Square(dc, 5, RGB(0, 0, 255));
    BITMAP_CLASS bitmap;
    bitmap.Sethdc(dc);
    bitmap.Setup(red);
    bitmap.Draw(0, 0);
    // There is no Cleanup in between: the second Setup itself has to release red from the memory
    // context, or selecting red elsewhere would fail later.
    bitmap.Setup(blue);
    EXPECT_EQ(bitmap.bm.bmWidth, 5);
    bitmap.Draw(10, 10);
    bitmap.Cleanup();
    // Red, 3 x 3 at (0, 0), ends at pixel 2; blue, 5 x 5 at (10, 10), ends at pixel 14.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 14, 14), RGB(0, 0, 255));
    // Both are the program's again: each can be selected elsewhere and deleted.
    HDC other = CreateCompatibleDC(dc);
    // SelectObject returns 0 for a bitmap that another context still holds. Selecting blue then
    // pushes red out, and DeleteDC lets go of blue, so both deletions can succeed.
    EXPECT_NE(SelectObject(other, red), 0);
    EXPECT_NE(SelectObject(other, blue), 0);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

// Draw() goes through the virtual slot of Draw(x, y).
TEST_F(DrawingTest, DrawWithoutPlaceUsesTheVirtualSlot) {
    // Overriding Draw(x, y) hides the inherited Draw() by name; the using-declaration makes it
    // visible again in this struct.
    struct Recording : BITMAP_CLASS {
        std::vector<int> calls;
        BOOL Draw(int16_t x, int16_t y) override {
            calls.push_back(x);
            calls.push_back(y);
            return TRUE;
        }
        using BITMAP_CLASS::Draw;
    } bitmap;
    BITMAP_CLASS& base = bitmap;
    // Called through the base, so the override is reached by virtual dispatch alone. Draw() passes
    // 0 and 0, which the override records as {0, 0}.
    base.Draw();
    EXPECT_EQ(bitmap.calls, (std::vector<int>{0, 0}));
}

}  // namespace
