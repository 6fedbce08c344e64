// Card faces on the flash card, read back from the screen and checked against what the painting rules
// give: the text's scaled height and its place, its colour and italics, the bitmap's half.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drill_fixture.h"
#include "gdi/surface.h"

namespace {

using drilltest::Drillo;
using drilltest::EditCard;
using Card = CARD_CLASS::CARD_STRUCT;

// The card area of a flash card: its client area, above the answer buttons when they are shown.
RECT CardArea(HWND dlg) {
    RECT area;
    GetClientRect(dlg, &area);
    if (IsWindowVisible(GetDlgItem(dlg, IDD_ANSWER))) {
        RECT button, window;
        GetWindowRect(GetDlgItem(dlg, global.Getbuttons() > 2 ? IDD_ANSWER + 2 : IDD_ANSWER), &button);
        GetWindowRect(dlg, &window);
        area.bottom = int16_t(button.top - window.top - 8);
    }
    return area;
}

// The height a text is drawn at: 32 scaled by the card's width over the width of the text and two
// more characters in the bold height-32 font.
int ScaledHeight(const std::string& text, bool italic, int right) {
    LOGFONT lf{};
    lf.lfHeight = 32;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = BYTE(italic);
    lf.lfPitchAndFamily = 0x10;
    lstrcpy(lf.lfFaceName, "HELV");
    HDC dc = GetDC(0);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(0, dc);
    return int(32.0f * (float(right) / float((int(text.size()) + 2) * tm.tmAveCharWidth)));
}

// Where pixels of one colour lie in a band of the card's client area.
struct Ink {
    int left = 10000, top = 10000, right = -1, bottom = -1, count = 0;
    int Height() const { return bottom - top + 1; }
    // The leftmost pixel in rows y0..y1, 10000 when none.
    int LeftIn(Drillo& d, HWND dlg, int y0, int y1, uint32_t color) const {
        int x_min = 10000;
        for (int y = y0; y <= y1; ++y)
            for (int x = left; x <= right; ++x)
                if (d.s->ClientPixel(dlg, x, y) == color) x_min = std::min(x_min, x);
        return x_min;
    }
};

Ink FindInk(Drillo& d, HWND dlg, uint32_t color, int y0, int y1) {
    RECT client;
    GetClientRect(dlg, &client);
    Ink ink;
    for (int y = std::max(0, y0); y < std::min<int>(client.bottom, y1); ++y)
        for (int x = 0; x < client.right; ++x)
            if (d.s->ClientPixel(dlg, x, y) == color) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                ink.count++;
            }
    return ink;
}

// Drillo in Complex mode with one card, its front on the screen.
struct OneCard {
    Drillo d;
    HWND front = 0;
    template <typename Edit>
    OneCard(const char* front_text, int vertical, int buttons, Edit edit) {
        d.Load({{front_text, "back"}, {"other", "another"}, {"third", "yet another"}});
        global.Setsimple(0);
        global.Setvertical(vertical);
        global.Setbuttons(buttons);
        global.Setrandom(0);
        global.Setall(0);
        global.Setcards(1);
        global.Setcount(0);
        EditCard(0, edit);
        d.s->Ctrl('R');
        front = d.Flashcard();
    }
};

TEST(CardFace, TextIsScaledToTheWidthAndCentredInTheCardArea) {
    const struct {
        const char* name;
        const char* text;
        int vertical, buttons;
        bool grows;  // above 32, else below
    } cases[] = {
        {"OneCharacterGrows", "W", 0, 0, true},
        {"TwentyCharactersShrink", "buenos dias, amigos!", 1, 0, false},
        {"AboveTheUpperRowOfButtons", "gato", 1, 3, true},
        {"AboveTheOneRowOfTwoButtons", "buenos dias, amigos!", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneCard one(c.text, c.vertical, c.buttons, [](Card& r) { r.frontcolor = 12; });
        ASSERT_NE(one.front, 0);
        const RECT area = CardArea(one.front);
        const int h = ScaledHeight(c.text, false, area.right);
        EXPECT_EQ(h > 32, c.grows) << "height " << h;
        const int top = (area.top + area.bottom - h) / 2;
        const uint32_t red = gdi::PixelFromColorRef(RGB(255, 0, 0));
        RECT client;
        GetClientRect(one.front, &client);
        const Ink ink = FindInk(one.d, one.front, red, 0, client.bottom);
        ASSERT_GT(ink.count, 20);
        // The text lies in its rectangle, top .. top + h, centred across the card.
        EXPECT_GE(ink.top, std::max(top, 0));
        EXPECT_LT(ink.bottom, top + h);
        EXPECT_GT(ink.Height(), h / 2) << "the letters are about as high as the font";
        EXPECT_NEAR((ink.left + ink.right) / 2, area.right / 2, 4 + h / 10);
        if (!c.grows) {
            EXPECT_TRUE(ink.left > 0 && ink.right < area.right - 1) << "a long text fits the card's width";
        }
        one.d.s->Screenshot(
            (drilltest::fs::temp_directory_path() / (std::string("drillo-face-") + c.name + ".png")).string());
    }
}

TEST(CardFace, BitmapFillsTheCardOrItsLowerHalf) {
    const COLORREF green = RGB(0, 160, 0);
    const struct {
        const char* name;
        const char* text;
        const char* bmp;
        int simple;
        int frontflag;
        bool bitmap;  // the bitmap is drawn
        bool halves;  // the text keeps to the upper half
    } cases[] = {
        {"TextAndBitmap", "gato", "pic.bmp", 0, 2, true, true},
        {"BitmapOnly", "", "pic.bmp", 0, 2, true, false},
        {"MissingFileStillHalves", "gato", "missing.bmp", 0, 2, false, true},
        {"BmpsOffForTheFront", "gato", "pic.bmp", 0, 0, false, false},
        {"SimpleModeNeverABitmap", "gato", "pic.bmp", 1, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drillo d;
        drilltest::WriteBitmapFile(d.Dir() / "pic.bmp", 3, 2, green);
        d.Load({{c.text, "cat"}});
        EditCard(0, [&](Card& r) {
            lstrcpy(r.frontbmp, c.bmp);
            lstrcpy(r.backbmp, "pic.bmp");
        });
        global.Setsimple(c.simple);
        global.Setfrontflag(c.frontflag);
        global.Setbackflag(2);
        global.Setall(1);
        d.s->Ctrl('R');
        HWND front = d.Flashcard();
        ASSERT_NE(front, 0);
        RECT area;
        GetClientRect(front, &area);
        const int half = area.bottom / 2;
        const int bitmap_top = c.halves || c.text[0] ? half : 0;
        const Ink picture = FindInk(d, front, gdi::PixelFromColorRef(green), 0, area.bottom);
        if (c.bitmap) {
            EXPECT_EQ(picture.top, c.text[0] ? half : 0);
            EXPECT_EQ(picture.bottom, area.bottom - 1);
            EXPECT_EQ(picture.left, 0);
            EXPECT_EQ(picture.right, area.right - 1);
            EXPECT_EQ(picture.count, area.right * (area.bottom - bitmap_top)) << "stretched over all of it";
        } else {
            EXPECT_EQ(picture.count, 0);
        }
        if (c.text[0]) {
            const Ink text = FindInk(d, front, gdi::PixelFromColorRef(cardcolors[1]), 0, area.bottom);
            ASSERT_GT(text.count, 20);
            const int bottom = c.halves ? half : area.bottom;
            const int h = ScaledHeight(c.text, false, area.right);
            EXPECT_GE(text.top, (bottom - h) / 2);
            EXPECT_LT(text.bottom, (bottom - h) / 2 + h);
        }
        if (std::string(c.name) == "TextAndBitmap")
            d.s->Screenshot((drilltest::fs::temp_directory_path() / "drillo-face-halves.png").string());
        // The back has BMPs on in Complex mode: its bitmap under its text.
        d.s->Press(VK_RETURN);
        HWND back = d.Flashcard();
        ASSERT_NE(back, 0);
        EXPECT_EQ(d.s->ClientPixel(back, area.right / 2, area.bottom - 2) == gdi::PixelFromColorRef(green),
                  c.simple == 0);
        d.s->Press(VK_ESCAPE);
    }
}

TEST(CardFace, ItalicOnlyWithTheSideSwitchAndTheCardsFlag) {
    const struct {
        int simple, setting, own;
        bool italic;
    } cases[] = {{0, 1, 1, true}, {0, 1, 0, false}, {0, 0, 1, false}, {1, 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "simple " << c.simple << " setting " << c.setting << " card " << c.own);
        OneCard one("I", 0, 0, [&](Card& r) {
            r.frontflag = BYTE(c.own);
            global.Setsimple(c.simple);
            global.Setfrontflag(c.setting);
        });
        ASSERT_NE(one.front, 0);
        const uint32_t blue = gdi::PixelFromColorRef(cardcolors[1]);
        RECT client;
        GetClientRect(one.front, &client);
        const Ink ink = FindInk(one.d, one.front, blue, 0, client.bottom);
        ASSERT_GT(ink.count, 20);
        // An upright I has the same left edge at its top and its foot; a slanted one leans right.
        const int quarter = ink.Height() / 4;
        const int lean = ink.LeftIn(one.d, one.front, ink.top, ink.top + quarter, blue) -
                         ink.LeftIn(one.d, one.front, ink.bottom - quarter, ink.bottom, blue);
        if (c.italic) EXPECT_GT(lean, ink.Height() / 10);
        else EXPECT_LE(std::abs(lean), 1);
    }
}

TEST(CardFace, ColourIndexAboveFifteenDrawsBlack) {
    for (int index : {12, 16, 255}) {
        SCOPED_TRACE(index);
        OneCard one("gato", 0, 0, [&](Card& r) { r.frontcolor = BYTE(index); });
        ASSERT_NE(one.front, 0);
        RECT client;
        GetClientRect(one.front, &client);
        const COLORREF expected = index < 16 ? cardcolors[index] : RGB(0, 0, 0);
        EXPECT_GT(FindInk(one.d, one.front, gdi::PixelFromColorRef(expected), 0, client.bottom).count, 100);
    }
}

TEST(CardFace, TheFacePaintedAfterTheButtonsWereFilledIsTheDrilledCards) {
    // Only the drilled card is green; the buttons were filled from the other cards before the paint.
    OneCard one("gato", 1, 3, [](Card& r) { r.frontcolor = 2; });
    ASSERT_NE(one.front, 0);
    ASSERT_TRUE(one.d.Shown(one.front, IDD_ANSWER + 2));
    RECT client;
    GetClientRect(one.front, &client);
    EXPECT_GT(FindInk(one.d, one.front, gdi::PixelFromColorRef(cardcolors[2]), 0, client.bottom).count, 100);
    EXPECT_EQ(FindInk(one.d, one.front, gdi::PixelFromColorRef(cardcolors[1]), 0, client.bottom).count, 0);
    EXPECT_EQ(card.Getpnt(), 0);
}

}  // namespace
