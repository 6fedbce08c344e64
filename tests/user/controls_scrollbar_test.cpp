// Scroll bars: the SCROLLBAR control by mouse and keyboard, a dialog's own window scroll bar, and the
// range and position calls for both.
#include <set>

#include "controls_fixture.h"

namespace ctltest {
namespace {

constexpr int kBar = 140;

// StartBar has to run before the other helpers are of use: it fills in the screen rectangle, arrow
// size and middle height that ThumbX and the clicks work from.
class ScrollBarTest : public ControlsTest {
protected:
    // A horizontal bar control 0..10 at pos, and the bar's geometry on the screen.
    HWND StartBar(int pos, DWORD extra = 0) {
        // The edit comes first and takes the focus, so the bar starts without it and one Tab
        // reaches a bar that has WS_TABSTOP.
        Start({EditText(100, 10, 10, 60, 12), ScrollBar(kBar, 10, 40, 160, 10, extra)}, [pos](HWND dlg) {
            HWND bar = GetDlgItem(dlg, kBar);
            // The range goes first because a position is held within the range in force when it is
            // set.
            SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
            SetScrollPos(bar, SB_CTL, pos, FALSE);
        });
        HWND bar = Item(kBar);
        screen_ = S().ClientScreenRect(bar);
        arrow_ = GetSystemMetrics(SM_CXVSCROLL);
        mid_y_ = (screen_.top + screen_.bottom) / 2;
        return bar;
    }
    // Screen x of the middle of the thumb at pos (range 0..10).
    int ThumbX(int pos) const {
        // The thumb is as long as an arrow, so its travel is the bar less three such lengths. For
        // a bar 320 wide with arrows of 16, the travel is 272, and position 5 puts the thumb's
        // middle at 16 + 136 + 8 = 160 from the left. Multiplying before dividing keeps the
        // rounding below one pixel.
        int travel = (screen_.right - screen_.left) - 3 * arrow_;
        return screen_.left + arrow_ + travel * pos / 10 + arrow_ / 2;
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const ScrollNote& n : g_scrolls) codes.push_back(n.code);
        return codes;
    }
    RECT screen_{};
    int arrow_ = 0;
    int mid_y_ = 0;
};

TEST_F(ScrollBarTest, AClickOnEachPartSendsItsCodeThenEndScroll) {
    struct {
        const char* name;
        int x_from_left;  // -1: from the right edge instead
        int x_from_right;
        int code;
    } cases[] = {
        {"left arrow", 3, -1, SB_LINEUP},
        {"right arrow", -1, 3, SB_LINEDOWN},
        {"page left of the thumb", 0, -1, SB_PAGEUP},
        {"page right of the thumb", -1, 0, SB_PAGEDOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND bar = StartBar(5);
        int x = c.x_from_left >= 0 ? screen_.left + c.x_from_left : screen_.right - c.x_from_right;
        // The page areas depend on where the thumb is, so the table's offsets for them are
        // replaced here. This is halfway between the left arrow's inner edge and the thumb's left
        // edge: 84 from the left in a bar of 320 with arrows of 16 and the thumb at 5.
        if (c.code == SB_PAGEUP) x = (screen_.left + arrow_ + ThumbX(5) - arrow_ / 2) / 2;
        // The same on the other side, from the thumb's right edge to the right arrow: 236 in that
        // bar.
        if (c.code == SB_PAGEDOWN) x = (ThumbX(5) + arrow_ / 2 + screen_.right - arrow_) / 2;
        S().ClickAt(x, mid_y_);
        // The whole log is compared, so a repeat during a short click, or a note left over from
        // the previous case, would fail here.
        EXPECT_EQ(Codes(), (std::vector<int>{c.code, SB_ENDSCROLL}));
        for (const ScrollNote& n : g_scrolls) {
            EXPECT_EQ(n.message, UINT(WM_HSCROLL));
            EXPECT_EQ(n.control, bar);
        }
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5) << "the bar moves only when its owner sets it";
        TearDown();
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    HWND bar = StartBar(2);
    S().Drag(ThumbX(2), mid_y_, ThumbX(8), mid_y_);
    std::vector<int> codes = Codes();
    // At least one track note must come before the final two. This also keeps the indexing from
    // the end in bounds.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 2 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_THUMBTRACK);
    // The position travels with the note before the last. The bar's own position is still 2, since
    // nobody has set it.
    EXPECT_EQ(g_scrolls[g_scrolls.size() - 2].pos, 8);
    // Dragged past the end, the thumb stops at the range's end.
    g_scrolls.clear();
    // The owner didn't follow the first drag, so the thumb is back at 2 and has to be picked up
    // there again.
    S().Drag(ThumbX(2), mid_y_, screen_.right + 50, mid_y_);
    EXPECT_EQ(g_scrolls[g_scrolls.size() - 2].pos, 10);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilReleasedOrLeft) {
    HWND bar = StartBar(0);
    // The owner now sets the bar's position in answer to the codes. Without this it would stay at
    // 0, as in the click and drag tests.
    g_follow_scrolls = true;
    int x = screen_.right - 3;
    // Pressed but not released, so the arrow stays held through the waits below.
    Button(true, x, mid_y_);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN})) << "at once, before any repeat";
    S().Wait(1000);
    size_t held = g_scrolls.size();
    EXPECT_GT(held, 2u) << "repeats while held";
    for (int code : Codes()) EXPECT_EQ(code, SB_LINEDOWN);
    // Off the arrow the repeat stops; back on it, it goes on.
    S().MoveMouse(x, screen_.bottom + 30);
    S().Wait(1000);
    // The button is still down, so the count standing still shows that the pointer's place alone
    // halts the repeat.
    EXPECT_EQ(g_scrolls.size(), held);
    S().MoveMouse(x, mid_y_);
    S().Wait(1000);
    EXPECT_GT(g_scrolls.size(), held);
    Button(false, x, mid_y_);
    EXPECT_EQ(Codes().back(), SB_ENDSCROLL);
    // Taken after the release, so it includes the SB_ENDSCROLL, and any later note would raise it.
    size_t released = g_scrolls.size();
    S().Wait(1000);
    EXPECT_EQ(g_scrolls.size(), released) << "nothing after the release";
    // Lines sent after the tenth change nothing, as the position can't go past the range.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "the owner followed every line to the end";
}

TEST_F(ScrollBarTest, AHeldPageAreaRepeatsUntilTheThumbReachesThePointer) {
    HWND bar = StartBar(0);
    g_follow_scrolls = true;
    // The press lands in the page area right of the thumb, at the spot where the thumb's middle
    // would be for position 7.
    int x = ThumbX(7);
    Button(true, x, mid_y_);
    S().Wait(2000);
    Button(false, x, mid_y_);
    int pos = GetScrollPos(bar, SB_CTL);
    EXPECT_LT(pos, 10) << "it stopped short of the end";
    // The last page took the thumb up to or past the pointer; the one before had not.
    EXPECT_GT(ThumbX(pos) + arrow_ / 2, x);
    // The owner moves three positions a page: 0, 3, 6, 9. In a bar of 320 with arrows of 16 the
    // pointer is at 214. The thumb's right edge is at 195 for position 6, still short of it, and
    // at 276 for 9, so paging ends at 9 and not at 10.
    EXPECT_LE(ThumbX(pos - 3) + arrow_ / 2, x);
    std::vector<int> codes = Codes();
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_PAGEDOWN);
}

TEST_F(ScrollBarTest, KeysOnAFocusedBarSendCodes) {
    HWND bar = StartBar(5, WS_TABSTOP);
    S().Press(VK_TAB);
    // If the focus had stayed in the edit, the keys below would go there and the codes would be
    // missing for the wrong reason.
    ASSERT_EQ(S().Focus(), bar);
    // Both pairs of arrow keys work on a horizontal bar: Up does the same as Left, and Down the
    // same as Right.
    struct {
        int vk;
        int code;
    } cases[] = {{VK_LEFT, SB_LINEUP},  {VK_RIGHT, SB_LINEDOWN}, {VK_UP, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN},
                 {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},  {VK_HOME, SB_TOP},  {VK_END, SB_BOTTOM}};
    for (const auto& c : cases) {
        g_scrolls.clear();
        S().Press(c.vk);
        EXPECT_EQ(Codes(), (std::vector<int>{c.code, SB_ENDSCROLL})) << "key " << c.vk;
    }
}

TEST_F(ScrollBarTest, AFocusedBarsThumbFlashesAndStopsWithoutTheFocus) {
    HWND bar = StartBar(5, WS_TABSTOP);
    int x = ThumbX(5) - screen_.left, y = ClientOf(bar).bottom / 2;
    uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    // Samples one pixel of the thumb every 50 milliseconds, 40 times in 2000, and keeps the
    // distinct colours. One colour means it is steady and two that it flashes, while a change
    // shorter than the step could be missed.
    auto seen = [&](int ms) {
        std::set<uint32_t> colours;
        for (int t = 0; t < ms; t += 50) {
            colours.insert(S().ClientPixel(bar, x, y));
            S().Wait(50);
        }
        return colours;
    };
    EXPECT_EQ(seen(2000), std::set<uint32_t>{face}) << "steady without the focus";
    S().Press(VK_TAB);
    ASSERT_EQ(S().Focus(), bar);
    EXPECT_EQ(seen(2000).size(), 2u) << "the face and its inverse in turn";
    S().Press(VK_TAB);
    // The focus may leave while the thumb is inverted, so losing it has to bring back the face
    // colour as well as stop the flashing.
    EXPECT_EQ(seen(2000), std::set<uint32_t>{face});
}

TEST_F(ScrollBarTest, RangeAndPositionAreKeptInBoundsAndBadHandlesAreRefused) {
    HWND bar = StartBar(0);
    // A position outside 0..10 is moved to the nearer end, not refused.
    struct {
        int set;
        int expected;
    } cases[] = {{4, 4}, {11, 10}, {-3, 0}, {10, 10}};
    for (const auto& c : cases) {
        SetScrollPos(bar, SB_CTL, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected) << c.set;
    }
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 3, TRUE), 10) << "the previous position";
    // The position is 3, below the new range, so changing the range alone has to pull it up to 5.
    SetScrollRange(bar, SB_CTL, 5, 8, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    int min = 0, max = 0;
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 8);
    HWND gone = HWND(0x7FF0);
    EXPECT_EQ(SetScrollPos(gone, SB_VERT, 3, TRUE), 0);
    EXPECT_EQ(GetScrollPos(gone, SB_VERT), 0);
    // The two variables still hold 5 and 8, so the zeros show that the call writes them even for a
    // handle that names no window.
    GetScrollRange(gone, SB_CTL, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(GetScrollPos(Item(100), SB_CTL), 0) << "an edit is not a scroll bar control";
}

TEST_F(ScrollBarTest, AWindowsOwnScrollBarSendsToTheWindowAndHidesWithAnEmptyRange) {
    // Has to be set before Start, which creates the dialog with this style.
    g_dialog_style = WS_VSCROLL;
    Start({EditText(100, 10, 10, 60, 12)}, [](HWND dlg) { SetScrollRange(dlg, SB_VERT, 0, 20, FALSE); });
    HWND dlg = Dialog();
    RECT bar;
    ASSERT_TRUE(user::GetWindowScrollBarRect(dlg, SB_VERT, &bar));
    RECT wr = S().ScreenRect(dlg);
    OffsetRect(&bar, wr.left, wr.top);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    S().ClickAt((bar.left + bar.right) / 2, bar.bottom - arrow / 2);
    ASSERT_EQ(g_scrolls.size(), 2u);
    EXPECT_EQ(g_scrolls[0].message, UINT(WM_VSCROLL));
    EXPECT_EQ(g_scrolls[0].code, SB_LINEDOWN);
    EXPECT_EQ(g_scrolls[0].control, 0) << "a window's own bar is no control";
    EXPECT_EQ(g_scrolls[1].code, SB_ENDSCROLL);
    RECT client_before = ClientOf(dlg);
    // Equal ends leave nothing to scroll, so the bar is hidden and its style bit cleared.
    SetScrollRange(dlg, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(dlg, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientOf(dlg).right, client_before.right + arrow) << "the client area takes the bar's room";
    // Showing the bar doesn't depend on its range, which is still 0..0 here.
    ShowScrollBar(dlg, SB_VERT, TRUE);
    EXPECT_TRUE(GetWindowLong(dlg, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientOf(dlg).right, client_before.right);
}

TEST_F(ScrollBarTest, AWindowWithBothBarsHearsEachAndFillsTheCornerBetweenThem) {
    g_dialog_style = WS_VSCROLL | WS_HSCROLL;
    Start({EditText(100, 10, 10, 60, 12)}, [](HWND dlg) {
        SetScrollRange(dlg, SB_VERT, 0, 20, FALSE);
        SetScrollRange(dlg, SB_HORZ, 0, 20, FALSE);
    });
    HWND dlg = Dialog();
    RECT wr = S().ScreenRect(dlg);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    struct {
        int bar;
        UINT message;
    } cases[] = {{SB_VERT, WM_VSCROLL}, {SB_HORZ, WM_HSCROLL}};
    for (const auto& c : cases) {
        g_scrolls.clear();
        RECT bar;
        ASSERT_TRUE(user::GetWindowScrollBarRect(dlg, c.bar, &bar));
        OffsetRect(&bar, wr.left, wr.top);
        // The far arrow: the bottom one, or the right one.
        int x = c.bar == SB_VERT ? (bar.left + bar.right) / 2 : bar.right - arrow / 2;
        int y = c.bar == SB_VERT ? bar.bottom - arrow / 2 : (bar.top + bar.bottom) / 2;
        S().ClickAt(x, y);
        ASSERT_EQ(g_scrolls.size(), 2u) << c.bar;
        EXPECT_EQ(g_scrolls[0].message, c.message);
        // The horizontal bar uses the same code for its right arrow as the vertical one for its
        // bottom arrow, so only the message tells them apart.
        EXPECT_EQ(g_scrolls[0].code, SB_LINEDOWN);
    }
    // The square where the bars meet, right of the horizontal one and below the vertical one.
    RECT vert, horz;
    user::GetWindowScrollBarRect(dlg, SB_VERT, &vert);
    user::GetWindowScrollBarRect(dlg, SB_HORZ, &horz);
    // Neither rectangle covers the corner. Its column comes from the vertical bar and its row from
    // the horizontal one.
    EXPECT_EQ(S().Pixel(wr.left + vert.left + arrow / 2, wr.top + horz.top + arrow / 2),
              Rgb(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionIs) {
    HWND bar = StartBar(0);
    uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    RECT rc = ClientOf(bar);
    int y = rc.bottom / 2;
    // Two neighbouring pixels are checked because the shaft is dotted: a single one could have the
    // face colour by chance, but two side by side mean the thumb.
    auto thumb_at = [&](int pos) {
        int x = ThumbX(pos) - screen_.left;
        return S().ClientPixel(bar, x, y) == face && S().ClientPixel(bar, x + 1, y) == face;
    };
    EXPECT_TRUE(thumb_at(0));
    EXPECT_FALSE(thumb_at(10)) << "the shaft is dotted, not face-coloured";
    // Redrawing is asked for here. StartBar passes FALSE, as it sets the bar up before the first
    // look at it.
    SetScrollPos(bar, SB_CTL, 10, TRUE);
    EXPECT_TRUE(thumb_at(10));
    EXPECT_FALSE(thumb_at(0));
}

}  // namespace
}  // namespace ctltest
