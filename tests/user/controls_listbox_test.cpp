// The list box: its messages and their errors, sorting, selection by mouse and keyboard with its
// notifications, the scroll bar that shows when the entries do not fit, integral height, and rows that
// hold every glyph of their font.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Control id of the list in the dialog. The tests also filter the recorded notifications by it, so
// those of the edit control (121) stay out of the counts.
constexpr int kList = 120;

// Each test builds its dialog with StartList, then drives the list by messages or by simulated
// input. The edit control beside the list gives Tab somewhere else to take the focus.
class ListBoxTest : public ControlsTest {
protected:
    // Sizes are in dialog units. A caller's `extra` replaces the default instead of adding to it,
    // so tests that pass another style repeat WS_VSCROLL.
    HWND StartList(DWORD extra = WS_VSCROLL, int height = 60, const std::vector<std::string>& entries = {},
                   int width = 80) {
        // Kept in a member because the lambda below reads it through `this`, so it does not depend
        // on how long the caller's argument lives.
        entries_ = entries;
        Start({ListBox(kList, 10, 10, width, height, extra), EditText(121, 10 + width + 4, 10, 60, 12)},
              [this](HWND dlg) {
                  for (const std::string& e : entries_)
                      SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, LPARAM(e.c_str()));
              });
        return Item(kList);
    }
    // Measured on entry 0, so the list must already hold an entry.
    int ItemHeight(HWND list) {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, 0, LPARAM(&r));
        return r.bottom - r.top;
    }
    // Client point in the middle of entry i (as shown now).
    POINT EntryPoint(HWND list, int i) {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&r));
        return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
    }
    // Despite the name the entries end in letters: Numbered(3) gives "entry A", "entry B", "entry
    // C". Up to 26 entries stay within the capitals and are already in sorted order.
    static std::vector<std::string> Numbered(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("entry " + std::string(1, char('A' + i)));
        return v;
    }
    std::vector<std::string> entries_;
};

TEST_F(ListBoxTest, SortedBoxesOrderWithoutRegardToCaseOthersKeepTheOrderGiven) {
    const std::vector<std::string> given{"pear", "Apple", "banana", "apple", "Cherry"};
    HWND sorted = StartList(WS_VSCROLL | LBS_SORT, 60, given);
    std::vector<std::string> items = S().Items(sorted);
    ASSERT_EQ(items.size(), given.size());
    // Only neighbours are compared, and without case, so "Apple" and "apple" may come out either
    // way round.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(lstrcmpi(items[i - 1].c_str(), items[i].c_str()), 0) << items[i - 1] << " before " << items[i];
    // The list now reads Apple/apple, banana, Cherry, pear. "banana" is at 2, so its equal goes in
    // at 3 and pushes "Cherry" down.
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, LPARAM("BANANA")), 3) << "after the equal entry";
    // Ends the first dialog so that StartList can build a second one in the same test; gtest calls
    // TearDown once more when the test ends.
    TearDown();
    HWND plain = StartList(WS_VSCROLL, 60, given);
    EXPECT_EQ(S().Items(plain), given);
    // "aaa" would sort first, but an unsorted box appends it: five entries are there, so its index
    // is 5.
    EXPECT_EQ(SendMessage(plain, LB_ADDSTRING, 0, LPARAM("aaa")), 5);
}

TEST_F(ListBoxTest, MessagesAnswerAndRefuseBadIndexes) {
    HWND l = StartList(WS_VSCROLL, 60, {"zero", "one", "two"});
    char text[32] = "";
    // The cases run in this order on one list of three entries. `wparam` is an int so that -1 and
    // -2 can be written plainly. Inserting at 4 is refused because 3, the end, is the last valid
    // place. The search for "ZE" starts after entry 1, passes "two" and wraps round to "zero" at
    // 0.
    struct {
        const char* name;
        UINT msg;
        int wparam;
        LPARAM lparam;
        LRESULT result;
    } cases[] = {
        {"count", LB_GETCOUNT, 0, 0, 3},
        {"text length", LB_GETTEXTLEN, 1, 0, 3},
        {"text length of no entry", LB_GETTEXTLEN, 3, 0, LB_ERR},
        {"text", LB_GETTEXT, 2, LPARAM(text), 3},
        {"text of no entry", LB_GETTEXT, -2, LPARAM(text), LB_ERR},
        {"insert past the end", LB_INSERTSTRING, 4, LPARAM("x"), LB_ERR},
        {"delete no entry", LB_DELETESTRING, 7, 0, LB_ERR},
        {"select no entry", LB_SETCURSEL, 3, 0, LB_ERR},
        {"selection when none", LB_GETCURSEL, 0, 0, LB_ERR},
        {"data of no entry", LB_GETITEMDATA, 5, 0, LB_ERR},
        {"top of no entry", LB_SETTOPINDEX, 9, 0, LB_ERR},
        {"several selections only", LB_SETSEL, 1, 0, LB_ERR},
        {"find wraps without regard to case", LB_FINDSTRING, 1, LPARAM("ZE"), 0},
        {"find from the start", LB_FINDSTRING, -1, LPARAM("t"), 2},
        {"find nothing", LB_FINDSTRING, -1, LPARAM("three"), LB_ERR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SendMessage(l, c.msg, WPARAM(c.wparam), c.lparam), c.result) << c.name;
    }
    // The refused LB_GETTEXT ran after the good one with the same buffer, so this also shows that
    // the refusal left the buffer alone.
    EXPECT_STREQ(text, "two");
    // A value wider than 16 bits, so a list that kept only a word of it would fail the next check.
    EXPECT_EQ(SendMessage(l, LB_SETITEMDATA, 1, 0x12345678), 0);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 0x12345678);
    EXPECT_EQ(S().Items(l), (std::vector<std::string>{"zero", "one", "two"})) << "nothing refused changed anything";
}

// The selection belongs to the entry, not to the index. With "c" selected at 2, inserting "first"
// at 0 moves it to 3, and deleting "a" at 1 brings it back to 2.
TEST_F(ListBoxTest, TheSelectionFollowsInsertionsAndDeletions) {
    HWND l = StartList(WS_VSCROLL, 60, {"a", "b", "c", "d"});
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    SendMessage(l, LB_INSERTSTRING, 0, LPARAM("first"));
    EXPECT_EQ(S().Selection(l), 3);
    SendMessage(l, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(S().Selection(l), 2);
    // LB_DELETESTRING answers with the number of entries left: first, b, d.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(S().Selection(l), -1) << "the selected entry went";
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, WPARAM(-1), LPARAM("D")), 2);
    EXPECT_EQ(S().Selection(l), 2);
    // Index -1 clears the selection, and LB_ERR is the normal answer to that, not a failure. The
    // next line checks that the selection really went.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(S().Selection(l), -1);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CountFrom(kList, LBN_SELCHANGE), 0) << "no change by a program is notified";
}

TEST_F(ListBoxTest, ClicksAndDoubleClicksSelectAndNotify) {
    HWND l = StartList(WS_VSCROLL, 60, {"one", "two", "three"});
    POINT p = EntryPoint(l, 1);
    S().Click(l, p.x, p.y);
    EXPECT_EQ(S().Selection(l), 1);
    EXPECT_EQ(S().Focus(), l);
    // The recorded codes pile up over the whole test, so the later check lists this one again.
    EXPECT_EQ(CodesFrom(kList, {LBN_SELCHANGE, LBN_DBLCLK}), (std::vector<UINT>{LBN_SELCHANGE}));
    p = EntryPoint(l, 2);
    S().DoubleClick(l, p.x, p.y);
    EXPECT_EQ(S().Selection(l), 2);
    // The first press of the double click selects entry 2 and gives the second LBN_SELCHANGE. The
    // second press lands on the entry already selected, so it adds only LBN_DBLCLK.
    EXPECT_EQ(CodesFrom(kList, {LBN_SELCHANGE, LBN_DBLCLK}),
              (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
    // Below the last entry there is nothing to choose.
    S().Click(l, p.x, ClientOf(l).bottom - 2);
    EXPECT_EQ(S().Selection(l), 2);
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsOnlyOfTheFocus) {
    HWND l = StartList(WS_VSCROLL, 60, {"one", "two"});
    // The style is taken away from the living window, so the list has to look at it when it is
    // about to notify, not just at creation.
    SetWindowLong(l, GWL_STYLE, GetWindowLong(l, GWL_STYLE) & ~LONG(LBS_NOTIFY));
    POINT p = EntryPoint(l, 1);
    S().DoubleClick(l, p.x, p.y);
    EXPECT_EQ(S().Selection(l), 1);
    S().Press(VK_TAB);
    // No filter here: every code from the list is compared. The click brings the focus and Tab
    // takes it away; the selection and the double click leave no trace.
    EXPECT_EQ(CodesFrom(kList), (std::vector<UINT>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, WithoutRedrawChangesShowOnlyWhenRedrawIsTurnedBackOn) {
    for (bool by_style : {true, false}) {
        SCOPED_TRACE(by_style ? "LBS_NOREDRAW" : "WM_SETREDRAW");
        // The list starts empty because the entries have to arrive while redraw is off.
        HWND l = StartList(WS_VSCROLL | (by_style ? LBS_NOREDRAW : 0), 60);
        if (!by_style) SendMessage(l, WM_SETREDRAW, FALSE, 0);
        RECT rc = ClientOf(l);
        for (const std::string& e : Numbered(3)) SendMessage(l, LB_ADDSTRING, 0, LPARAM(e.c_str()));
        // Gives the list its chance to paint; without this the count of zero below would prove
        // nothing.
        LetItPaint();
        EXPECT_EQ(DarkPixels(l, 0, 0, rc.right, rc.bottom), 0) << "nothing shown yet";
        // The same message ends both cases, so it must also lift the state that LBS_NOREDRAW set
        // at creation.
        SendMessage(l, WM_SETREDRAW, TRUE, 0);
        LetItPaint();
        EXPECT_GT(DarkPixels(l, 0, 0, rc.right, rc.bottom), 0);
        EXPECT_EQ(S().Items(l).size(), 3u);
        TearDown();
    }
}

TEST_F(ListBoxTest, AListOfSeveralSelectionsTogglesEntriesByClickAndSpace) {
    HWND l = StartList(WS_VSCROLL | LBS_MULTIPLESEL, 60, Numbered(6));
    // Asks entry by entry, which gives the indexes in rising order whatever the order of the
    // clicks.
    auto selected = [&] {
        std::vector<int> v;
        for (int i = 0; i < 6; ++i)
            if (SendMessage(l, LB_GETSEL, WPARAM(i), 0) == 1) v.push_back(i);
        return v;
    };
    S().Click(l, EntryPoint(l, 1).x, EntryPoint(l, 1).y);
    S().Click(l, EntryPoint(l, 3).x, EntryPoint(l, 3).y);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    S().Click(l, EntryPoint(l, 1).x, EntryPoint(l, 1).y);
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    // Arrows move only the focus rectangle; Space turns the entry there over.
    S().Press(VK_DOWN);
    S().Press(VK_DOWN);
    // In a list of several selections LB_GETCURSEL tells where the focus rectangle is, selected or
    // not. The last click left it on 1, and two presses of Down bring it to 3.
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3) << "the entry with the focus rectangle";
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    S().Press(VK_DOWN);
    S().Press(VK_SPACE);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4}));
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 2);
    // Three clicks and one Space. Turning an entry off counts as much as turning it on, while the
    // three arrow presses add nothing.
    EXPECT_EQ(CountFrom(kList, LBN_SELCHANGE), 4) << "one for each turn";
    // The program's side: all at once, one entry, and the calls for one selection refused.
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, MAKELPARAM(-1, 0)), 0);
    // LB_SETSEL takes the new state in wParam and the index in the low word of lParam; index -1
    // there stands for all entries, here six.
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, FALSE, MAKELPARAM(2, 0)), 0);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, MAKELPARAM(9, 0)), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, WPARAM(-1), LPARAM("entry")), LB_ERR);
    EXPECT_EQ(CountFrom(kList, LBN_SELCHANGE), 4) << "none for what the program does";
}

TEST_F(ListBoxTest, DraggingMovesTheSelectionAlong) {
    HWND l = StartList(WS_VSCROLL, 80, Numbered(4));
    // EntryPoint gives client coordinates but Drag takes screen ones, so the client's origin is
    // added to each point.
    RECT r = S().ClientScreenRect(l);
    POINT a = EntryPoint(l, 0), b = EntryPoint(l, 3);
    S().Drag(r.left + a.x, r.top + a.y, r.left + b.x, r.top + b.y);
    EXPECT_EQ(S().Selection(l), 3);
    // At least one for the press on entry 0 and one for arriving at entry 3. Entries passed on the
    // way may add more, so the exact number is left open.
    EXPECT_GE(CountFrom(kList, LBN_SELCHANGE), 2);
}

TEST_F(ListBoxTest, HeldBelowTheBoxTheSelectionScrollsOnToTheEnd) {
    HWND l = StartList(WS_VSCROLL, 60, Numbered(20));
    RECT r = S().ClientScreenRect(l);
    POINT a = EntryPoint(l, 0);
    Button(true, r.left + a.x, r.top + a.y);
    S().MoveMouse(r.left + a.x, r.bottom + 10);
    // Taken before the wait, so that what the move itself selected can be told from what the
    // scrolling selected afterwards.
    int after_move = S().Selection(l);
    S().Wait(3000);
    EXPECT_EQ(S().Selection(l), 19);
    EXPECT_GT(19, after_move) << "the mouse stood still while it scrolled";
    // The scroll bar has to follow this kind of scrolling too, not only its own clicks.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), GetScrollPos(l, SB_VERT));
    Button(false, r.left + a.x, r.bottom + 10);
    // Back over entry 0 with the button up: a list that still held the mouse capture would select
    // it.
    S().MoveMouse(r.left + a.x, r.top + a.y);
    EXPECT_EQ(S().Selection(l), 19) << "released: the mouse no longer selects";
}

TEST_F(ListBoxTest, KeysMoveTheSelection) {
    HWND l = StartList(WS_VSCROLL, 60, {"apple", "banana", "blueberry", "cherry", "date", "elder", "fig", "grape"});
    S().Click(l, EntryPoint(l, 0).x, EntryPoint(l, 0).y);
    // A page is one entry less than the client holds, so one entry stays in view: with six
    // visible, Page Down goes from 0 to 5.
    int page = ClientOf(l).bottom / ItemHeight(l) - 1;
    ASSERT_GT(page, 0);
    // Each step starts from where the one before left the selection. The letter B goes from 0 to
    // "banana", on to "blueberry", then wraps back to "banana"; Z matches no entry and leaves
    // "fig" selected.
    struct {
        int vk;
        int expected;
    } steps[] = {
        {VK_DOWN, 1},    {VK_DOWN, 2},  {VK_UP, 1}, {VK_END, 7}, {VK_DOWN, 7}, {VK_HOME, 0}, {VK_UP, 0},
        {VK_NEXT, page}, {VK_PRIOR, 0}, {'B', 1},   {'B', 2},    {'B', 1},     {'F', 6},     {'Z', 6},
    };
    // Drops the note of the click that selected entry 0; `last` starts at 0 to match.
    g_notes.clear();
    int changes = 0;
    int last = 0;
    for (const auto& s : steps) {
        // The virtual key codes of letters equal their ASCII capitals, so the table holds both
        // kinds. Letters are typed as lowercase characters, since the search works on characters
        // and ignores case.
        if (s.vk >= 'A' && s.vk <= 'Z') {
            S().Type(std::string(1, char(s.vk - 'A' + 'a')));
        } else {
            S().Press(s.vk);
        }
        EXPECT_EQ(S().Selection(l), s.expected) << "key " << s.vk;
        // Eleven of the fourteen steps move the selection; Down at the end, Up at the top and the
        // unmatched Z do not.
        changes += s.expected != last;
        last = s.expected;
    }
    EXPECT_EQ(CountFrom(kList, LBN_SELCHANGE), changes) << "one note for each change, none when it stays";
    EXPECT_EQ(SendMessage(l, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxTest, WantKeyboardInputLetsTheParentAnswerKeysFirst) {
    std::vector<std::pair<int, int>> asked;  // key, entry with the focus
    g_answer = [&](UINT msg, WPARAM wparam, LPARAM lparam, BOOL* result) {
        if (msg != WM_VKEYTOITEM) return false;
        // The parent's answer decides: 0 or more is the entry to select, -2 means the key is fully
        // dealt with, -1 leaves the key to the list's own handling.
        asked.push_back({int(wparam), int(HIWORD(lparam))});
        *result = wparam == VK_DOWN ? 5 : wparam == VK_UP ? -2 : -1;
        return true;
    };
    HWND l = StartList(WS_VSCROLL | LBS_WANTKEYBOARDINPUT, 60, Numbered(8));
    S().Click(l, EntryPoint(l, 1).x, EntryPoint(l, 1).y);
    S().Press(VK_DOWN);
    EXPECT_EQ(S().Selection(l), 5) << "the parent chose the entry";
    S().Press(VK_UP);
    EXPECT_EQ(S().Selection(l), 5) << "the parent took the key";
    S().Press(VK_HOME);
    EXPECT_EQ(S().Selection(l), 0) << "left to the list";
    // Asserted, not merely expected, because the lines below index into `asked`.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(int(VK_DOWN), 1));
    // The high word of lParam carried 5, where the answer to Down had put the focus.
    EXPECT_EQ(asked[1], std::make_pair(int(VK_UP), 5));
}

TEST_F(ListBoxTest, TheScrollBarShowsOnlyWhenTheEntriesDoNotFit) {
    HWND l = StartList(WS_VSCROLL, 60, {"one", "two"});
    // The box was created with WS_VSCROLL, but the list drops the bit from its style while the
    // entries fit, so the bit tells whether the bar is shown.
    EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    int visible = ClientOf(l).bottom / ItemHeight(l);
    // Fills the list to three entries more than fit. The top index can then run from 0 to 3, which
    // is the range expected below.
    for (int i = 2; i < visible + 3; ++i) SendMessage(l, LB_ADDSTRING, 0, LPARAM("more"));
    EXPECT_TRUE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    int min = -1, max = -1;
    GetScrollRange(l, SB_VERT, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 3);
    // Moving down past the last shown entry scrolls the box, and the bar follows.
    S().Click(l, 5, 5);
    S().Press(VK_END);
    // End scrolls just far enough to bring the last entry into the bottom row, not to the top.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 3);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, TheScrollBarScrollsByArrowPageAndThumb) {
    HWND l = StartList(WS_VSCROLL, 60, Numbered(20));
    RECT bar;
    ASSERT_TRUE(user::GetWindowScrollBarRect(l, SB_VERT, &bar));
    RECT wr = S().ScreenRect(l);
    // The bar's rectangle is relative to the window's corner, while the clicks need screen
    // coordinates.
    OffsetRect(&bar, wr.left, wr.top);
    int cx = (bar.left + bar.right) / 2;
    // The bar's width serves as the height of its arrow buttons, so half of it from either end is
    // the middle of an arrow.
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    int max = 0, min = 0;
    GetScrollRange(l, SB_VERT, &min, &max);
    S().ClickAt(cx, bar.bottom - arrow / 2);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1) << "the down arrow";
    S().ClickAt(cx, bar.top + arrow / 2);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0) << "the up arrow";
    // Three pixels above the down arrow: still the shaft, and well below the thumb while the list
    // is near the top.
    S().ClickAt(cx, bar.bottom - arrow - 3);
    int visible = ClientOf(l).bottom / ItemHeight(l);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), visible - 1) << "the page below the thumb";
    // The thumb dragged to the end of the shaft.
    int thumb_y = bar.top + arrow + arrow / 2;
    // Puts the thumb back at the top of the shaft, where the drag takes hold of it. The drag ends
    // 30 pixels beyond the bar, so the position also has to stop at the maximum.
    SendMessage(l, LB_SETTOPINDEX, 0, 0);
    S().Drag(cx, thumb_y, cx, bar.bottom + 30);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), max);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), max);
}

TEST_F(ListBoxTest, TheWheelScrollsThreeEntriesANotch) {
    HWND l = StartList(WS_VSCROLL, 60, Numbered(20));
    RECT r = S().ClientScreenRect(l);
    // Negative notches scroll down: two of them go from 0 to 6, and one notch up comes back to 3.
    Wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, -2);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 6);
    Wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(S().Selection(l), -1) << "scrolling chooses nothing";
}

TEST_F(ListBoxTest, IntegralHeightShowsWholeEntriesUnlessTurnedOff) {
    for (DWORD extra : {DWORD(0), DWORD(LBS_NOINTEGRALHEIGHT)}) {
        HWND l = StartList(WS_VSCROLL | extra, 61, Numbered(10));
        int h = ClientOf(l).bottom, ih = ItemHeight(l);
        if (extra) {
            RECT wr = S().ScreenRect(l);
            RECT dlg_unit{0, 0, 1, 61};
            // Turns the 61 dialog units into pixels in the dialog's own font, to compare with the
            // window's real height.
            MapDialogRect(Dialog(), &dlg_unit);
            EXPECT_EQ(wr.bottom - wr.top, dlg_unit.bottom) << "the height asked for";
        } else {
            EXPECT_EQ(h % ih, 0) << "client " << h << ", entries " << ih;
        }
        TearDown();
    }
}

// The Windows-1252 set, sixteen characters an entry, in a list box: each row shows exactly what the
// same text drawn alone, unclipped, shows, and none of that lies outside the row. So no glyph is cut at
// the row's edge or painted over by the rows around it.
// Each row alone in a memory bitmap, with a row's height free above and below it: nothing of it is
// drawn outside the row, and the list shows the very same pixels.
void ExpectRowsHoldTheirGlyphs(automation::Session& session, HWND list, const std::vector<std::string>& rows, int width,
                               int height) {
    HDC screen = GetDC(list);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, 3 * height);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    // The list's own font, so both drawings use the same glyphs. The list keeps ownership; it is
    // only selected here and never deleted.
    HGDIOBJ old_font = SelectObject(memory, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        RECT all{0, 0, int16_t(width), int16_t(3 * height)};
        FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        // The x of 2 has to equal the left margin the list gives its text, or every row would
        // differ.
        TextOut(memory, 2, height, rows[i].c_str(), int(rows[i].size()));
        int outside = 0, differ = 0;
        for (int y = 0; y < 3 * height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF alone = GetPixel(memory, x, y);
                // The top and bottom thirds must stay white; only the middle third has a
                // counterpart in the list.
                if (y < height || y >= 2 * height) {
                    outside += alone != RGB(255, 255, 255);
                    continue;
                }
                // Maps the middle third onto row i: with rows 13 high, y = 13 in the bitmap is y =
                // 26 in the list for entry 2. This holds only while the list is scrolled to its
                // top and the row is in view.
                const uint32_t shown = session.ClientPixel(list, x, int(i) * height + y - height);
                // The session's pixel has red in bits 16 to 23, whereas a COLORREF has it in the
                // low byte, so the colour is rebuilt before comparing.
                differ += RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF) != alone;
            }
        }
        EXPECT_EQ(outside, 0) << "glyph pixels outside the row of " << height;
        EXPECT_EQ(differ, 0) << "pixels of the row that differ from the text drawn alone";
    }
    // The old objects go back first, because a bitmap still selected into a DC must not be
    // deleted.
    SelectObject(memory, old_font);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(list, screen);
}

TEST_F(ListBoxTest, EveryWindows1252GlyphLiesWithinItsRow) {
    std::vector<std::string> rows;
    // Fourteen rows, from 0x20 to 0xFF. The counters are ints because the inner one has to reach
    // 0x100 to stop.
    for (int first = 0x20; first <= 0xFF; first += 16) {
        std::string row;
        for (int c = first; c < first + 16; ++c) row += char(c);
        rows.push_back(row);
    }
    HWND list = StartList(WS_VSCROLL, 130, rows, 210);
    const int height = ItemHeight(list);
    ASSERT_GE(ClientOf(list).bottom, height * int(rows.size())) << "every row is shown";
    ExpectRowsHoldTheirGlyphs(S(), list, rows, ClientOf(list).right, height);
}

// The same in the other code pages: their upper halves, and double-byte characters from across
// their lead bytes.
TEST_F(ListBoxTest, EveryCodePagesGlyphsLieWithinTheirRows) {
    for (UINT page : {1250u, 1251u, 1253u, 1254u, 1257u, 1258u, 874u, 932u, 936u, 949u, 950u}) {
        SCOPED_TRACE(page);
        std::vector<int> leads;
        // Stays empty for the single-byte code pages, and that chooses how the rows are built
        // below.
        for (int b = 0x81; b <= 0xFE; ++b)
            if (IsDBCSLeadByteEx(page, BYTE(b))) leads.push_back(b);
        std::vector<std::string> rows;
        for (int k = 0; k < 8; ++k) {
            std::string row;
            // Without lead bytes, row k covers the sixteen characters from 0x80 + 16k, so eight
            // rows make up the upper half.
            if (leads.empty()) {
                for (int c = 0x80 + 16 * k; c < 0x90 + 16 * k; ++c) row += char(c);
            } else {
                // Spreads eight picks evenly over the lead bytes: of 60, the indexes are 0, 7, 15,
                // 22, 30, 37, 45 and 52. Each gets eight trail bytes, so these rows are sixteen
                // bytes long too.
                const int lead = leads[size_t(k) * leads.size() / 8];
                for (int trail = 0x41; trail <= 0xF1; trail += 0x18) row += std::string{char(lead), char(trail)};
            }
            rows.push_back(row);
        }
        // Set before StartList so that the dialog comes up in this code page; TearDown at the end
        // of each pass clears the way for the next.
        settings_ = {"codepage=" + std::to_string(page)};
        HWND list = StartList(WS_VSCROLL, 160, rows, 210);
        const int height = ItemHeight(list);
        ASSERT_GE(ClientOf(list).bottom, height * int(rows.size())) << "every row is shown";
        ExpectRowsHoldTheirGlyphs(S(), list, rows, ClientOf(list).right, height);
        // Type-ahead: a lowercase Cyrillic letter finds the entry of its capital; a double-byte
        // character, typed as its two bytes, the entry it starts.
        if (page == 1251 || page == 932) {
            const std::string first = page == 1251 ? "\xE0" : rows[5].substr(0, 2);  // а; a pair
            char utf8[8];
            ASSERT_TRUE(CodePageToUtf8(page, first.c_str(), utf8, sizeof utf8));
            SetFocus(list);
            S().TypeText(utf8);
            // In 1251, row 4 starts at 0xC0, the capital of the typed 0xE0. Row 6 starts with 0xE0
            // itself, but the search ignores case and meets row 4 first.
            EXPECT_EQ(S().Selection(list), page == 1251 ? 4 : 5);
        }
        TearDown();
    }
}

TEST_F(ListBoxTest, TabStopsLineEntriesUp) {
    HWND l = StartList(WS_VSCROLL | LBS_USETABSTOPS, 60, {"a\tb"});
    int16_t stop = 40;  // dialog units
    SendMessage(l, LB_SETTABSTOPS, 1, LPARAM(&stop));
    // The entry was added before the stop was set, so it has to be drawn again, and at once,
    // before its pixels are read.
    InvalidateRect(l, nullptr, TRUE);
    UpdateWindow(l);
    RECT dlu{0, 0, stop, 8};
    MapDialogRect(Dialog(), &dlu);
    int ih = ItemHeight(l);
    // The "b" starts at the tab stop: no ink between the "a" and it.
    int first_after_a = -1;
    // Tests one pixel column at a time, starting just after the "a" (left margin 2 plus its
    // width), and ends at the first ink. If there is none the result stays -1 and the check below
    // fails.
    for (int x = 2 + TextWidth(l, "a") + 1; x < ClientOf(l).right && first_after_a < 0; ++x)
        if (DarkPixels(l, x, 0, x + 1, ih) > 0) first_after_a = x;
    // The ink may start from two pixels before the stop to six after it, which leaves room for
    // blank columns in front of the glyph.
    EXPECT_GE(first_after_a, dlu.right - 2);
    EXPECT_LE(first_after_a, dlu.right + 6);
}

}  // namespace
}  // namespace ctltest
