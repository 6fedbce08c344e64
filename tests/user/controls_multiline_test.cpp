// The multi-line edit: breaking text into lines, and the field driven by typing, keys and its scroll bar.
#include <cstring>

#include "controls_fixture.h"
#include "user/controls/edit_lines.h"

namespace ctltest {
namespace {

using controls::BreakLines;
using controls::EditLine;
using controls::LineOf;

// Every character 10 pixels wide.
int TenEach(int from, int to) { return (to - from) * 10; }

// Each EditLine is a half-open range of offsets into the text, so a line's length is end minus
// start. The carriage return and line feed of a break belong to no line, while a blank wrapped
// after stays on the line it ends.
std::vector<std::string> Broken(const std::string& text, bool wrap, int width) {
    std::vector<std::string> out;
    for (const EditLine& l : BreakLines(text, wrap, width, TenEach))
        out.push_back(text.substr(size_t(l.start), size_t(l.end - l.start)));
    return out;
}

// At ten pixels a character, a width of 80 holds eight, so "one two " fits exactly and a full line
// counts as fitting. At 50, "aaa b" would fit, but the line goes back to its last blank and ends
// as "aaa ". With no blank to go back to, "abcdefghij" is cut after every four characters at 40.
TEST(EditLinesTest, TextBreaksAtLineBreaksAndWrapsAtBlanks) {
    struct {
        const char* name;
        std::string text;
        bool wrap;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", true, 50, {""}},
        {"line breaks", "ab\r\ncd\nef", false, 10, {"ab", "cd", "ef"}},
        {"an ending break gives an empty last line", "ab\r\n", true, 50, {"ab", ""}},
        {"wrapped after the last blank that fits", "one two three", true, 80, {"one two ", "three"}},
        {"a word too long breaks inside", "abcdefghij", true, 40, {"abcd", "efgh", "ij"}},
        {"no wrap keeps long lines", "one two three", false, 40, {"one two three"}},
        {"each paragraph wraps on its own", "aaa bbb\r\nc", true, 50, {"aaa ", "bbb", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Broken(c.text, c.wrap, c.width), c.lines) << c.name;
}

TEST(EditLinesTest, APositionBelongsToItsLineAndAWrapPointToTheNext) {
    std::string text = "one two three\r\nx";
    std::vector<EditLine> lines = BreakLines(text, true, 80, TenEach);  // "one two " | "three" | "x"
    ASSERT_EQ(lines.size(), 3u);
    struct {
        int pos, line;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {13, 1}, {15, 2}, {16, 2}};
    for (const auto& c : cases) EXPECT_EQ(LineOf(lines, c.pos), c.line) << c.pos;
}

constexpr int kEdit = 100;

class MultiLineTest : public ControlsTest {
protected:
    // The default button gives Enter somewhere to go when the field doesn't take it, so the tests
    // can tell the two apart by counting clicks on OK.
    HWND StartMulti(DWORD extra, int height = 40) {
        Start({Control("", kEdit, "EDIT", WS_BORDER | WS_TABSTOP | ES_MULTILINE | extra, 10, 10, 100, height),
               DefPushButton("OK", IDOK, 10, 120, 40, 14)});
        return Item(kEdit);
    }
    std::string Line(HWND e, int i) {
        char buffer[256];
        // EM_GETLINE reads the buffer's capacity from its first WORD, and the text then overwrites
        // it. No terminating zero is promised, so the string is built from the returned length.
        WORD size = sizeof buffer - 1;
        std::memcpy(buffer, &size, sizeof size);
        LRESULT n = SendMessage(e, EM_GETLINE, WPARAM(i), LPARAM(buffer));
        return std::string(buffer, size_t(n));
    }
    int Lines(HWND e) { return int(SendMessage(e, EM_GETLINECOUNT, 0, 0)); }
    // A fresh DC doesn't carry the control's font, so the field's own is selected before measuring
    // and the old one put back before the DC is released.
    int LineHeight(HWND e) {
        HDC hdc = GetDC(e);
        HGDIOBJ old = SelectObject(hdc, HFONT(SendMessage(e, WM_GETFONT, 0, 0)));
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(e, hdc);
        return tm.tmHeight;
    }
};

TEST_F(MultiLineTest, EnterBreaksTheLineAndArrowsMoveBetweenLines) {
    HWND e = StartMulti(ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL);
    S().Type("first");
    S().Press(VK_RETURN);
    S().Type("second");
    EXPECT_EQ(TextOf(e), "first\r\nsecond");
    EXPECT_EQ(Lines(e), 2);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(Line(e, 1), "second");
    // EM_LINELENGTH takes a character position, not a line number: 8 lies inside "second", which
    // is six long.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 8, 0), 6);
    EXPECT_EQ(CountFrom(IDOK, BN_CLICKED), 0) << "Enter was the field's";
    // Up keeps to the column as well as the line allows; End and Home stay in the line.
    S().Press(VK_UP);
    EXPECT_EQ(SelOf(e), std::make_pair(5, 5));
    S().Press(VK_HOME);
    S().Press(VK_DOWN);
    EXPECT_EQ(SelOf(e), std::make_pair(7, 7));
    S().Press(VK_END, display::kModShift);
    EXPECT_EQ(SelOf(e), std::make_pair(7, 13));
    // Backspace at a line's start joins it to the line above; Left steps over the break at once.
    S().Press(VK_HOME);
    S().Press(VK_LEFT);
    EXPECT_EQ(SelOf(e), std::make_pair(5, 5));
    // Right goes back over both break characters, from 5 to 7, so Backspace has to remove the pair
    // and not just the line feed.
    S().Press(VK_RIGHT);
    S().Press(VK_BACK);
    EXPECT_EQ(TextOf(e), "firstsecond");
    EXPECT_EQ(Lines(e), 1);
}

TEST_F(MultiLineTest, WithoutWantReturnEnterIsTheDialogs) {
    HWND e = StartMulti(ES_AUTOVSCROLL);
    S().Type("text");
    S().Press(VK_RETURN);
    EXPECT_EQ(CountFrom(IDOK, BN_CLICKED), 1);
    (void)e;
}

TEST_F(MultiLineTest, WithoutAutoScrollTextWrapsAndStopsAtTheLastLine) {
    HWND e = StartMulti(0, 30);
    // Two pixels are left free at each side of the text.
    int width = ClientOf(e).right - 4;
    // Whole lines only, by integer division. A field lower than one line would give 0, so the
    // check below allows at least one.
    int visible = ClientOf(e).bottom / LineHeight(e);
    // The count runs on from earlier beeps, so only the growth during the typing matters.
    int beeps = S().Beeps();
    for (int i = 0; i < 30; ++i) S().Type("word ");
    int lines = Lines(e);
    EXPECT_GT(lines, 1) << "wrapped";
    EXPECT_LE(lines, std::max(visible, 1)) << "no line past the field";
    EXPECT_GT(S().Beeps(), beeps);
    EXPECT_GT(CountFrom(kEdit, EN_MAXTEXT), 0);
    for (int i = 0; i < lines; ++i) {
        // A wrapped line keeps the blank it broke after, so the blanks are taken off and only the
        // words are held to the width.
        std::string line = Line(e, i);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_LE(TextWidth(e, line), width) << "line " << i;
    }
}

TEST_F(MultiLineTest, TheScrollBarFollowsTheCaretAndScrollsTheLines) {
    HWND e = StartMulti(ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL);
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & WS_VSCROLL) << "the bar stays, greyed, while all fits";
    for (int i = 0; i < 12; ++i) {
        S().Type("line " + std::to_string(i));
        // No Enter after the last line, or there would be a thirteenth, empty one.
        if (i < 11) S().Press(VK_RETURN);
    }
    EXPECT_EQ(Lines(e), 12);
    int min = 0, max = 0;
    GetScrollRange(e, SB_VERT, &min, &max);
    EXPECT_GT(max, 0);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), max) << "the last line, with the caret, in view";
    S().Press(VK_HOME, display::kModCtrl);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 0);
    EXPECT_EQ(SelOf(e), std::make_pair(0, 0));
    RECT bar;
    ASSERT_TRUE(user::GetWindowScrollBarRect(e, SB_VERT, &bar));
    RECT wr = S().ScreenRect(e);
    // The bar's rectangle is relative to the window, while clicks are given in screen coordinates.
    OffsetRect(&bar, wr.left, wr.top);
    // The middle of the bottom arrow, which is as high as the bar is wide. One click there moves
    // the view by one line.
    S().ClickAt((bar.left + bar.right) / 2, bar.bottom - GetSystemMetrics(SM_CXVSCROLL) / 2);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
    EXPECT_EQ(CountFrom(kEdit, EN_VSCROLL), 1);
    // A click on the top line shown now lands in line 1.
    S().Click(e, 10, 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(-1), 0), SendMessage(e, EM_LINEINDEX, 1, 0));
}

TEST_F(MultiLineTest, TheWheelScrollsTheLinesAndTheCaretGoesWithThem) {
    HWND e = StartMulti(ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL);
    for (int i = 0; i < 12; ++i) {
        S().Type("line");
        if (i < 11) S().Press(VK_RETURN);
    }
    // Typing left the view at the bottom. Going back to the top makes the position after the wheel
    // count from 0.
    S().Press(VK_HOME, display::kModCtrl);
    RECT r = S().ClientScreenRect(e);
    Wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, -1);
    // One notch towards the user is three lines.
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
    POINT pt{0, 0};
    GetCaretPos(&pt);
    EXPECT_LT(pt.y, 0) << "line 0, with the caret, is above the field now";
    EXPECT_EQ(SelOf(e), std::make_pair(0, 0));
}

TEST_F(MultiLineTest, EachLineIsPlacedByTheAlignmentStyle) {
    for (DWORD style : {DWORD(ES_CENTER), DWORD(ES_RIGHT)}) {
        HWND e = StartMulti(style | ES_AUTOVSCROLL);
        SetWindowText(e, "wide line here\r\nab");
        int width = ClientOf(e).right;
        int line_h = LineHeight(e);
        // The second line's ink, and where a click at its middle lands.
        int first = -1;
        for (int x = 0; x < width && first < 0; ++x)
            if (DarkPixels(e, x, line_h, x + 1, 2 * line_h) > 0) first = x;
        int ink = TextWidth(e, "ab");
        // With a width of 200 and ink 12 wide, right alignment starts at 186, keeping two pixels
        // free, and centring at 94.
        int expected = style == ES_RIGHT ? width - 2 - ink : (width - ink) / 2;
        EXPECT_NEAR(first, expected, 3) << "style " << style;
        // Just past the middle of "ab" is the gap between its letters, so the caret should land
        // after the "a": 14 characters, the break's 2 and 1 more make 17.
        S().Click(e, expected + ink / 2 + 1, line_h + line_h / 2);
        EXPECT_EQ(SelOf(e).first, int(std::string("wide line here\r\na").size())) << "style " << style;
        // Each style gets a dialog of its own, so the loop ends the current one itself. The
        // framework calls TearDown again after the test, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(MultiLineTest, PastedLinesKeepTheirBreaks) {
    HWND e = StartMulti(ES_AUTOVSCROLL | ES_WANTRETURN);
    S().Type("a");
    S().Press(VK_RETURN);
    S().Type("b");
    S().Press(VK_HOME, display::kModCtrl);
    S().Press(VK_END, display::kModCtrl | display::kModShift);
    S().Ctrl('C');
    // This drops the selection and puts the caret at the end, so the paste appends instead of
    // replacing what was copied.
    S().Press(VK_END, display::kModCtrl);
    S().Ctrl('V');
    EXPECT_EQ(TextOf(e), "a\r\nba\r\nb");
    // The pasted "a" joins the old "b" on one line, so two lines and two more make three, not
    // four.
    EXPECT_EQ(Lines(e), 3);
}

}  // namespace
}  // namespace ctltest
