// Static controls: rectangles and frames in the system colours, aligned and wrapped text with "&"
// prefixes, mnemonics that hand the focus on, and icons.
#include <cstring>

#include "controls_fixture.h"

namespace ctltest {
namespace {

constexpr int kStatic = 150;

// Both helpers scan the client area in strips one pixel wide and return the first and last strip
// with dark pixels, both inclusive, so an extent is second - first + 1. With no ink at all the
// result is {-1, -1}.
class StaticTest : public ControlsTest {
protected:
    // Columns (or rows) of a control's client area that hold ink.
    std::pair<int, int> InkColumns(HWND hwnd) {
        RECT rc = ClientOf(hwnd);
        int first = -1, last = -1;
        for (int x = 0; x < rc.right; ++x) {
            // An empty strip is skipped and doesn't end the scan, so the gaps between letters
            // don't cut the extent short.
            if (DarkPixels(hwnd, x, 0, x + 1, rc.bottom) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
    std::pair<int, int> InkRows(HWND hwnd) {
        RECT rc = ClientOf(hwnd);
        int first = -1, last = -1;
        for (int y = 0; y < rc.bottom; ++y) {
            // Rows are tested across the full width, so wrapped lines, and an underline below the
            // letters, all count towards one extent.
            if (DarkPixels(hwnd, 0, y, rc.right, y + 1) == 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        return {first, last};
    }
};

TEST_F(StaticTest, RectanglesAreFilledAndFramesOutlinedInTheirColours) {
    uint32_t black = Rgb(GetSysColor(COLOR_WINDOWFRAME)), gray = Rgb(GetSysColor(COLOR_BACKGROUND));
    uint32_t inside = Rgb(GetSysColor(COLOR_WINDOW));
    struct {
        const char* name;
        DWORD style;
        uint32_t edge, centre;
    } cases[] = {
        {"black rectangle", SS_BLACKRECT, black, black},
        {"grey rectangle", SS_GRAYRECT, gray, gray},
        {"black frame", SS_BLACKFRAME, black, inside},
        {"grey frame", SS_GRAYFRAME, gray, inside},
    };
    // The ids run on from kStatic in table order, so the checks below find each control by its
    // index. At 40 units apart and 30 wide, they don't overlap.
    std::vector<DLGITEMDEF> items;
    for (size_t i = 0; i < std::size(cases); ++i)
        items.push_back(Control("", int(kStatic + i), "STATIC", cases[i].style, 10 + 40 * int(i), 10, 30, 20));
    Start(items);
    for (size_t i = 0; i < std::size(cases); ++i) {
        HWND s = Item(int(kStatic + i));
        RECT rc = ClientOf(s);
        EXPECT_EQ(S().ClientPixel(s, 0, rc.bottom / 2), cases[i].edge) << cases[i].name;
        // The last pixel inside the client area: a frame drawn one pixel short or too far at the
        // right or bottom would miss it.
        EXPECT_EQ(S().ClientPixel(s, rc.right - 1, rc.bottom - 1), cases[i].edge) << cases[i].name;
        // Only the centre tells a frame from a filled rectangle, as their edges are alike.
        EXPECT_EQ(S().ClientPixel(s, rc.right / 2, rc.bottom / 2), cases[i].centre) << cases[i].name;
    }
}

TEST_F(StaticTest, TextIsAlignedAsTheStyleSays) {
    Start({LText("Label", kStatic, 10, 10, 120, 10), CText("Label", kStatic + 1, 10, 24, 120, 10),
           RText("Label", kStatic + 2, 10, 38, 120, 10)});
    HWND left = Item(kStatic), centre = Item(kStatic + 1), right = Item(kStatic + 2);
    int width = ClientOf(left).right, text = TextWidth(left, "Label");
    EXPECT_LE(InkColumns(left).first, 2);
    // Half of the free room lies before the text: in a label 240 wide, a text of 30 should start
    // at 105.
    EXPECT_NEAR(InkColumns(centre).first, (width - text) / 2, 2);
    EXPECT_NEAR(InkColumns(right).second, width - 1, 2);
    // A disabled label is drawn in grey.
    EnableWindow(left, FALSE);
    // Enabling or disabling only marks the label for repainting, so it is painted now, before its
    // pixels are read.
    UpdateWindow(left);
    // The grey text isn't dark enough to count as ink, so the scan finds nothing. The next check
    // looks for the grey itself, or an empty label would pass too.
    EXPECT_EQ(InkColumns(left).first, -1);
    EXPECT_GT(PixelsOf(left, Rgb(GetSysColor(COLOR_GRAYTEXT)), ClientOf(left)), 0);
}

TEST_F(StaticTest, LeftTextWrapsAtWordsUnlessTold) {
    const char* text = "several words that do not fit on one line";
    Start({LText(text, kStatic, 10, 10, 60, 40),
           Control(text, kStatic + 1, "STATIC", SS_LEFTNOWORDWRAP, 80, 10, 60, 40),
           Control(text, kStatic + 2, "STATIC", SS_SIMPLE, 150, 10, 60, 40)});
    // Despite its name, this is the height of the whole control in pixels.
    int line = ClientOf(Item(kStatic)).bottom;  // 40 units: several lines of room
    auto wrapped = InkRows(Item(kStatic));
    // The high word of the base units is the height of a system font character, which makes eight
    // vertical dialog units. The 40 units of each control are therefore about five lines.
    int one_line = HIWORD(GetDialogBaseUnits());
    // Without room for more than two lines, the wrapped label couldn't show a second one and the
    // next check would prove nothing.
    ASSERT_GT(line, 2 * one_line);
    EXPECT_GT(wrapped.second - wrapped.first, one_line) << "more than one line of ink";
    for (int id : {kStatic + 1, kStatic + 2}) {
        auto single = InkRows(Item(id));
        EXPECT_LE(single.second - single.first, one_line) << id;
        // Ink within four pixels of the right edge shows that the text runs on until it is
        // clipped, and isn't broken at the last word that fits.
        EXPECT_GT(InkColumns(Item(id)).second, ClientOf(Item(id)).right - 4) << id << ": cut at the edge";
    }
}

TEST_F(StaticTest, TheAmpersandUnderlinesUnlessNoPrefix) {
    Start({LText("&File", kStatic, 10, 10, 80, 10), LText("&File", kStatic + 1, 10, 24, 80, 10, SS_NOPREFIX)});
    HWND with = Item(kStatic), without = Item(kStatic + 1);
    auto a = InkColumns(with), b = InkColumns(without);
    // The ampersand takes no room of its own here, so the ink is as wide as "File" alone. The 1 is
    // added because both columns are inclusive.
    EXPECT_NEAR(a.second - a.first + 1, TextWidth(with, "File"), 2);
    EXPECT_NEAR(b.second - b.first + 1, TextWidth(without, "&File"), 2);
    // The underline: the lowest ink row of the prefixed label lies below the other's.
    EXPECT_GT(InkRows(with).second, InkRows(without).second);
}

TEST_F(StaticTest, AStaticsMnemonicMovesTheFocusToTheNextControl) {
    // A label hands the focus to the control after it in this list, so each stands right before
    // its edit. The button comes first and takes the starting focus, away from both edits.
    Start({PushButton("Go", 100, 10, 40, 40, 14), LText("&Name:", -1, 10, 10, 30, 10), EditText(101, 45, 8, 60, 12),
           LText("&Word:", -1, 10, 24, 30, 10), EditText(102, 45, 22, 60, 12)});
    ASSERT_EQ(S().Focus(), Item(100));
    // The second label is tried first, so simply going to the next control from the button would
    // not pass.
    S().Alt('W');
    EXPECT_EQ(S().Focus(), Item(102));
    S().Alt('N');
    EXPECT_EQ(S().Focus(), Item(101));
    EXPECT_EQ(CountFrom(100, BN_CLICKED), 0);
}

TEST_F(StaticTest, AnIconStaticShowsItsIconAtIconSize) {
    Start({Control("", kStatic, "STATIC", SS_ICON, 10, 10, 10, 10)});
    HWND s = Item(kStatic);
    HICON icon = LoadIcon(0, IDI_HAND);
    ASSERT_NE(icon, 0);
    // STM_SETICON returns the icon shown before, which is none here since the control was made
    // with an empty text.
    EXPECT_EQ(SendMessage(s, STM_SETICON, WPARAM(icon), 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), icon);
    RECT rc = ClientOf(s);
    // The template asked for 10 by 10 units, but an icon control takes the size of its icon
    // instead.
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYICON));
    EXPECT_GT(rc.right * rc.bottom - PixelsOf(s, Rgb(GetSysColor(COLOR_WINDOW)), rc), 50) << "the icon's pixels";
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// A 32 x 32 24-bit BMP file of one colour.
std::vector<unsigned char> SolidBmp(BYTE r, BYTE g, BYTE b) {
    // BMP rows are padded to a multiple of four bytes. A row of 32 pixels is 96 bytes and needs no
    // padding, but another side might, and the pixel loop doesn't provide for it.
    const int side = 32, row = side * 3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    // 54 bytes of headers and 96 * 32 = 3072 of pixels make 3126.
    fh.bfSize = DWORD(fh.bfOffBits + row * side);
    ih.biSize = sizeof ih;
    ih.biWidth = side;
    ih.biHeight = side;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::vector<unsigned char> bytes(fh.bfSize);
    std::memcpy(bytes.data(), &fh, sizeof fh);
    std::memcpy(bytes.data() + sizeof fh, &ih, sizeof ih);
    for (int i = 0; i < side * side; ++i) {
        unsigned char* p = bytes.data() + fh.bfOffBits + i * 3;
        // BMP stores a pixel as blue, green, red.
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    return bytes;
}

TEST_F(StaticTest, TheTextOfAnIconStaticNamesTheIconResource) {
    // g_icons is given bare pointers into these vectors, so they are static and outlive the dialog
    // that loads from them.
    static const std::vector<unsigned char> red = SolidBmp(255, 0, 0), blue = SolidBmp(0, 0, 255);
    g_icons = {{"REDICON", red.data(), red.size()}, {MAKEINTRESOURCE(12), blue.data(), blue.size()}};
    // "redicon" finds REDICON, as case doesn't matter in resource names, and "#12" stands for the
    // resource numbered 12.
    Start({Control("redicon", kStatic, "STATIC", SS_ICON, 10, 10, 10, 10),
           Control("#12", kStatic + 1, "STATIC", SS_ICON, 40, 10, 10, 10),
           Control("NOSUCHICON", kStatic + 2, "STATIC", SS_ICON, 70, 10, 10, 10)});
    struct {
        int id;
        uint32_t color;
    } cases[] = {{kStatic, 0xFF0000}, {kStatic + 1, 0x0000FF}};
    for (const auto& c : cases) {
        HWND s = Item(c.id);
        EXPECT_NE(SendMessage(s, STM_GETICON, 0, 0), 0) << c.id;
        EXPECT_EQ(S().ClientPixel(s, 16, 16), c.color) << c.id;
        EXPECT_EQ(ClientOf(s).right, GetSystemMetrics(SM_CXICON)) << c.id;
    }
    EXPECT_EQ(SendMessage(Item(kStatic + 2), STM_GETICON, 0, 0), 0) << "a name without an icon shows none";
    // New text names a new icon: by name, or by number.
    SetWindowText(Item(kStatic + 2), "RedIcon");
    EXPECT_EQ(S().ClientPixel(Item(kStatic + 2), 16, 16), 0xFF0000u);
    // The lparam is the number 12 in the form of a pointer, not the address of a text, so the
    // control has to recognise it before reading any characters.
    SendMessage(Item(kStatic + 2), WM_SETTEXT, 0, LPARAM(MAKEINTRESOURCE(12)));
    EXPECT_EQ(S().ClientPixel(Item(kStatic + 2), 16, 16), 0x0000FFu);
}

TEST_F(StaticTest, NewTextAndFontShowAtOnce) {
    Start({LText("old", kStatic, 10, 10, 120, 20)});
    HWND s = Item(kStatic);
    int before = InkColumns(s).second;
    SetWindowText(s, "a much longer text");
    UpdateWindow(s);
    EXPECT_GT(InkColumns(s).second, before + 20);
    // A negative height asks for characters of 20 pixels, without the leading a positive one would
    // include.
    HFONT big = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
    SendMessage(s, WM_SETFONT, WPARAM(big), TRUE);
    EXPECT_EQ(HFONT(SendMessage(s, WM_GETFONT, 0, 0)), big);
    UpdateWindow(s);
    EXPECT_GT(InkRows(s).second - InkRows(s).first, 12);
    // The control only borrows the font, so it is told to drop it before the font is deleted.
    // Otherwise it would be left with a dead handle.
    SendMessage(s, WM_SETFONT, 0, FALSE);
    DeleteObject(big);
}

}  // namespace
}  // namespace ctltest
