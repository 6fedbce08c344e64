// Buttons driven by mouse and keyboard: what each kind does with a click, radio groups, Space, the
// dialog codes the dialog manager relies on, and the picture (checks, the default button's border,
// greyed text).
#include "controls_fixture.h"

namespace ctltest {
namespace {

constexpr int kButton = 101;

// Start opens a dialog made from the given items, with an optional function to set it up. Item
// finds a control by its id, S() moves the mouse, presses keys and reads pixels, and CountFrom
// tells how many notifications of one code a control has sent.
class ButtonTest : public ControlsTest {};

// The expected check state after each click: 0 unchecked, 1 checked, 2 the third, indeterminate
// state.
struct ClickCase {
    const char* name;
    DWORD style;
    UINT after_first;
    UINT after_second;
};

TEST_F(ButtonTest, EachKindAnswersTwoClicksWithItsChecksAndTwoClickNotes) {
    // The plain check box and three-state box stay at 0 because they leave the change of state to
    // the program; the auto kinds change themselves. Auto three states steps 0, 1, 2, and an auto
    // radio button stays checked when clicked again.
    const ClickCase cases[] = {
        {"push button", BS_PUSHBUTTON, 0, 0},       {"check box", BS_CHECKBOX, 0, 0},
        {"auto check box", BS_AUTOCHECKBOX, 1, 0},  {"three states", BS_3STATE, 0, 0},
        {"auto three states", BS_AUTO3STATE, 1, 2}, {"auto radio button", BS_AUTORADIOBUTTON, 1, 1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start({Control("Button", kButton, "BUTTON", c.style | WS_TABSTOP, 10, 10, 80, 14)});
        HWND b = Item(kButton);
        S().Click(b);
        EXPECT_EQ(S().Checked(b), c.after_first);
        S().Click(b);
        EXPECT_EQ(S().Checked(b), c.after_second);
        // Two quick clicks on the same spot must count as two clicks for each kind. The expected 2
        // in every round also means that the count starts from zero for each new dialog.
        EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 2);
        EXPECT_EQ(GetFocus(), b);
        // Closes this round's dialog so that the next Start has a clean screen. The test framework
        // calls TearDown once more after the test, so it must bear a second call.
        TearDown();
    }
}

TEST_F(ButtonTest, APressReleasedOutsideDoesNotClick) {
    Start({AutoCheckBox("Box", kButton, 10, 10, 80, 14)});
    RECT r = S().ScreenRect(Item(kButton));
    // The press lands 5 pixels inside the box, and the release 40 pixels beyond its lower right
    // corner.
    S().Drag(r.left + 5, (r.top + r.bottom) / 2, r.right + 40, r.bottom + 40);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 0);
    EXPECT_EQ(S().Checked(Item(kButton)), 0u);
    // Back inside before the release, it clicks.
    S().Drag(r.left + 5, (r.top + r.bottom) / 2, r.left + 10, (r.top + r.bottom) / 2);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 1);
    EXPECT_EQ(S().Checked(Item(kButton)), 1u);
}

TEST_F(ButtonTest, SpacePressesTheFocusedButton) {
    Start({PushButton("First", 100, 10, 10, 60, 14), AutoCheckBox("Box", kButton, 10, 30, 80, 14)});
    // The focus starts on the first Tab stop, the push button, so one Tab reaches the check box.
    S().Press(VK_TAB);
    ASSERT_EQ(S().Focus(), Item(kButton));
    // Space works like the mouse button: going down sets the pushed state alone, and the click and
    // the change of check come when it is let go. Testing between the two events is what tells
    // them apart.
    S().KeyDown(VK_SPACE);
    EXPECT_NE(SendMessage(Item(kButton), BM_GETSTATE, 0, 0) & 0x0004, 0) << "held down while Space is";
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 0);
    S().KeyUp(VK_SPACE);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 1);
    EXPECT_EQ(S().Checked(Item(kButton)), 1u);
    EXPECT_EQ(SendMessage(Item(kButton), BM_GETSTATE, 0, 0), 0x0001 | 0x0008) << "checked, focused, not pushed";
}

TEST_F(ButtonTest, AnAutoRadioButtonUnchecksOnlyTheOthersOfItsGroup) {
    // A group runs from one WS_GROUP control up to the next, so 101 to 103 form one and 104 starts
    // another. Two and Three are made without WS_TABSTOP, which matters for the last two
    // expectations.
    Start({AutoRadioButton("One", 101, 10, 10, 60, 12, WS_GROUP | WS_TABSTOP),
           AutoRadioButton("Two", 102, 10, 24, 60, 12), AutoRadioButton("Three", 103, 10, 38, 60, 12),
           AutoRadioButton("Other", 104, 10, 60, 60, 12, WS_GROUP | WS_TABSTOP)},
          [](HWND dlg) {
              // Each group starts with one button checked, so the click on Two has something to
              // clear in its own group and something to leave alone in the other.
              CheckRadioButton(dlg, 101, 103, 101);
              CheckDlgButton(dlg, 104, 1);
          });
    S().Click(Item(102));
    EXPECT_EQ(S().Checked(Item(101)), 0u);
    EXPECT_EQ(S().Checked(Item(102)), 1u);
    EXPECT_EQ(S().Checked(Item(103)), 0u);
    EXPECT_EQ(S().Checked(Item(104)), 1u) << "another group is left alone";
    // An arrow moves on through the group and checks the button it reaches.
    S().Press(VK_DOWN);
    EXPECT_EQ(S().Focus(), Item(103));
    EXPECT_EQ(S().Checked(Item(102)), 0u);
    EXPECT_EQ(S().Checked(Item(103)), 1u);
    // The checked radio button is its group's Tab stop.
    EXPECT_TRUE(GetWindowLong(Item(103), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLong(Item(102), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, ControlsInAGroupBoxShowAndHideOverItsBackground) {
    Start({GroupBox("&Times", -1, 10, 10, 100, 60), AutoRadioButton("Ten", 101, 16, 24, 60, 12, WS_GROUP),
           AutoRadioButton("Twenty", 102, 16, 40, 60, 12)},
          [](HWND dlg) { CheckRadioButton(dlg, 101, 102, 102); });
    HWND twenty = Item(102);
    RECT rc = ClientOf(twenty);
    uint32_t paper = Rgb(GetSysColor(COLOR_WINDOW));
    // The number of pixels in the button's client area. Fewer of them in the paper colour means
    // that something is drawn there; all of them means that the place is blank.
    int area = rc.right * rc.bottom;
    EXPECT_LT(PixelsOf(twenty, paper, rc), area) << "the radio button is drawn inside the box";
    // The place is noted in screen coordinates because a hidden button has no picture of its own
    // to read. What shows there afterwards was painted by the windows behind it.
    RECT screen = S().ScreenRect(twenty);
    ShowWindow(twenty, SW_HIDE);
    LetItPaint();
    int blank = 0;
    for (int y = screen.top; y < screen.bottom; ++y)
        for (int x = screen.left; x < screen.right; ++x) blank += S().Pixel(x, y) == paper;
    EXPECT_EQ(blank, area) << "where it was, the box's background";
    ShowWindow(twenty, SW_SHOW);
    LetItPaint();
    EXPECT_LT(PixelsOf(twenty, paper, rc), area);
    EXPECT_EQ(S().Checked(twenty), 1u) << "hidden, it kept its state";
}

// A group box lies above the controls made after it; its hit test passes a click on to them.
TEST_F(ButtonTest, ClicksInAGroupBoxReachTheControlsUnderIt) {
    Start({GroupBox("Front", -1, 10, 10, 120, 70), AutoCheckBox("Italics", kButton, 16, 24, 60, 12),
           Control("", 102, "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, 16, 44, 60, 12)});
    S().Click(Item(kButton));
    EXPECT_EQ(S().Checked(Item(kButton)), 1u);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 1);
    S().Click(Item(102));
    EXPECT_EQ(S().Focus(), Item(102));
    // Where no control lies, the box passes the click on to the dialog, which leaves the focus alone.
    RECT box = S().ScreenRect(Item(kButton));
    S().ClickAt(box.right + 20, box.top + 2);
    EXPECT_EQ(S().Focus(), Item(102));
    EXPECT_EQ(S().Checked(Item(kButton)), 1u);
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachButtonIs) {
    struct {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    // An edit takes the focus, so no push button is the focused one (which looks like the default).
    std::vector<DLGITEMDEF> items{EditText(100, 100, 10, 60, 12)};
    // The controls get the ids 200, 201 and so on in table order, each 16 units below the last and
    // 14 high, so none overlap. Item(200) is therefore the plain push button that is restyled at
    // the end.
    for (size_t i = 0; i < std::size(cases); ++i)
        items.push_back(Control("B", int(200 + i), "BUTTON", cases[i].style, 10, int(10 + 16 * i), 80, 14));
    Start(items);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(SendMessage(Item(int(200 + i)), WM_GETDLGCODE, 0, 0), cases[i].code) << "style " << cases[i].style;
    }
    // BM_SETSTYLE makes a push button the default one and back.
    SendMessage(Item(200), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(Item(200), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, TheDefaultButtonHasTheThickerBorder) {
    Start({EditText(100, 10, 10, 60, 12), DefPushButton("OK", IDOK, 10, 30, 50, 14),
           PushButton("Other", kButton, 70, 30, 50, 14)});
    ASSERT_EQ(S().Focus(), Item(100)) << "the edit has the focus, so neither button is the focused one";
    uint32_t frame = Rgb(GetSysColor(COLOR_WINDOWFRAME));
    // Just inside the outline: the default button's second black line, the other's white highlight.
    EXPECT_EQ(S().ClientPixel(Item(IDOK), 5, 1), frame);
    EXPECT_NE(S().ClientPixel(Item(kButton), 5, 1), frame);
    // TRUE asks for a redraw along with the new style. The pixels are read straight afterwards,
    // with nothing else to make the buttons paint.
    SendMessage(Item(IDOK), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(Item(kButton), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_NE(S().ClientPixel(Item(IDOK), 5, 1), frame);
    EXPECT_EQ(S().ClientPixel(Item(kButton), 5, 1), frame);
    // The rounded corners: the outline's corner pixel is left out.
    EXPECT_NE(S().ClientPixel(Item(kButton), 0, 0), frame);
    EXPECT_EQ(S().ClientPixel(Item(kButton), 1, 0), frame);
}

TEST_F(ButtonTest, SetStateShowsAPushButtonPushedIn) {
    Start({EditText(100, 10, 10, 60, 12), PushButton("Push", kButton, 10, 30, 50, 14)});
    HWND b = Item(kButton);
    uint32_t highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)), shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
    RECT rc = ClientOf(b);
    // Raised, the button is light along the top and dark along the right edge. The two points are
    // taken from different edges, so a picture that merely became darker or lighter as a whole
    // would not pass.
    EXPECT_EQ(S().ClientPixel(b, 5, 1), highlight);
    EXPECT_EQ(S().ClientPixel(b, rc.right - 2, rc.bottom / 2), shadow);
    // BM_SETSTATE changes the pushed bit and the picture but sends the parent nothing, which the
    // count of clicks at the end confirms.
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0x0004);
    EXPECT_EQ(S().ClientPixel(b, 5, 1), shadow) << "pushed in: the shadow is at the top";
    EXPECT_NE(S().ClientPixel(b, rc.right - 2, rc.bottom / 2), shadow);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(S().ClientPixel(b, 5, 1), highlight);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 0) << "a state set by the program is no click";
}

TEST_F(ButtonTest, ACheckedBoxOrRadioButtonHasDarkPixelsInside) {
    // Neither is an auto kind, so the check changes through BM_SETCHECK alone and the mouse plays
    // no part.
    Start({CheckBox("Box", 101, 10, 10, 80, 14), RadioButton("Radio", 102, 10, 30, 80, 14)});
    for (int id : {101, 102}) {
        HWND b = Item(id);
        RECT rc = ClientOf(b);
        int mid = rc.bottom / 2;
        // The inside of the 13-pixel box (12 for the circle), inside its outline.
        auto inside = [&] { return DarkPixels(b, 3, mid - 3, 9, mid + 3); };
        EXPECT_EQ(inside(), 0) << "control " << id << " unchecked";
        SendMessage(b, BM_SETCHECK, 1, 0);
        EXPECT_GT(inside(), 3) << "control " << id << " checked";
    }
}

TEST_F(ButtonTest, LeftTextPutsTheBoxAtTheRight) {
    Start({AutoCheckBox("Left", 101, 10, 10, 80, 14, BS_LEFTTEXT)});
    HWND b = Item(101);
    RECT rc = ClientOf(b);
    int mid = rc.bottom / 2;
    S().Click(b);
    // The same inner part as for a box at the left, measured from the other edge: a 13-pixel box
    // starts at right - 13, so 3 to 9 inside it is right - 10 to right - 4.
    EXPECT_GT(DarkPixels(b, rc.right - 10, mid - 3, rc.right - 4, mid + 3), 3) << "the X at the right";
    EXPECT_GT(DarkPixels(b, 0, 0, 12, rc.bottom), 0) << "the text at the left";
    // The gap tested runs from the middle of the control to 3 pixels before the box. The text has
    // to be short enough to end before the middle.
    EXPECT_EQ(DarkPixels(b, rc.right / 2, 0, rc.right - 16, rc.bottom), 0) << "nothing between text and box";
}

TEST_F(ButtonTest, AnOwnerDrawnButtonAsksItsParentToDrawIt) {
    // These are static because the window procedure below is a lambda turned into a plain function
    // pointer, which cannot capture locals. They outlive the test, so the list is cleared in case
    // it runs again in the same process.
    static std::vector<UINT> states;
    static COLORREF fill = RGB(200, 0, 0);
    states.clear();
    Start({Control("", 101, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 10, 10, 60, 14),
           PushButton("Other", 102, 10, 30, 60, 14)});
    HWND b = Item(101);
    // The dialog, subclassed, draws the button in one colour and keeps the states it was asked for.
    static WNDPROC previous;
    // The old procedure must be stored before the new one is set, since each message other than
    // WM_DRAWITEM is passed on to it, the button's click notification among them.
    previous = GetWindowProc(Dialog());
    SetWindowProc(Dialog(), [](HWND dlg, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            states.push_back(dis->itemState);
            HBRUSH brush = CreateSolidBrush(fill);
            FillRect(dis->hDC, &dis->rcItem, brush);
            DeleteObject(brush);
            // TRUE tells the sender that the item has been drawn; the message does not go on to
            // the dialog's own procedure.
            return TRUE;
        }
        return CallWindowProc(previous, dlg, msg, wp, lp);
    });
    // The button first painted before the dialog was subclassed. Invalidating it and updating at
    // once sends a fresh WM_DRAWITEM to the new procedure.
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    EXPECT_EQ(S().ClientPixel(b, 5, 5), Rgb(fill));
    ASSERT_FALSE(states.empty());
    // The button is the first Tab stop and so has the focus from the start. The last state is the
    // one examined, because a button may ask to be drawn more than once.
    EXPECT_NE(states.back() & 0x0010, 0u) << "focused";
    S().Click(b);
    EXPECT_EQ(CountFrom(101, BN_CLICKED), 1);
    EnableWindow(b, FALSE);
    // Disabling the button must make it ask for a new drawing by itself; the test does not
    // invalidate it here.
    EXPECT_NE(states.back() & 0x0004, 0u) << "disabled";
    // The dialog gets its own procedure back before the fixture closes it.
    SetWindowProc(Dialog(), previous);
}

TEST_F(ButtonTest, ADisabledButtonDrawsNoBlackAtAll) {
    Start({CheckBox("Italics", kButton, 10, 10, 80, 14)});
    HWND b = Item(kButton);
    RECT rc = ClientOf(b);
    uint32_t black = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_GT(PixelsOf(b, black, rc), 0);
    EnableWindow(b, FALSE);
    // The count covers the whole client area, so the box's outline has to turn grey as well as the
    // text. The test for grey pixels that follows rules out a button that simply draws nothing.
    EXPECT_EQ(PixelsOf(b, black, rc), 0);
    EXPECT_GT(PixelsOf(b, Rgb(GetSysColor(COLOR_GRAYTEXT)), rc), 0);
    // This check box is not an auto one, so its check state would stay 0 in any case. The number
    // of click notifications is what shows that the click was ignored.
    S().Click(b);
    EXPECT_EQ(CountFrom(kButton, BN_CLICKED), 0) << "a disabled button takes no clicks";
}

}  // namespace
}  // namespace ctltest
