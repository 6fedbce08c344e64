// The single-line edit: its text model, and the control driven by typing, keys, the mouse and the
// clipboard, with its notifications and styles.
#include "controls_fixture.h"
#include "user/controls/edit_buffer.h"
#include "win16/scoped_prefix.h"

#include <fstream>

namespace ctltest {
namespace {

using controls::EditBuffer;

// ---- The text model ---------------------------------------------------------------------------------------

TEST(EditBufferTest, TypingReplacesTheSelectionAndStopsAtTheLimit) {
    // A limit of five leaves room for two more characters after "abc". Each step below depends on
    // the text and caret the one before it left.
    EditBuffer b;
    b.SetLimit(5);
    for (char c : std::string("abc")) EXPECT_TRUE(b.Type(c));
    b.Select(1, 2);
    // Replacing b with X keeps the length at three and leaves the caret between X and c, which is
    // why d and e land before the c.
    EXPECT_TRUE(b.Type('X'));
    EXPECT_EQ(b.Text(), "aXc");
    EXPECT_TRUE(b.Type('d'));
    EXPECT_TRUE(b.Type('e'));
    EXPECT_FALSE(b.Type('f')) << "five characters fill a limit of five";
    EXPECT_EQ(b.Text(), "aXdec");
    bool cut = false;
    b.Select(0, 0);
    // The return value is the number of characters that went in. The text is full and nothing is
    // selected, so the room is 5 - 5 = 0.
    EXPECT_EQ(b.ReplaceSelection("123", &cut), 0);
    EXPECT_TRUE(cut);
    b.Select(0, 2);
    // The selected characters count as room: 5 - 5 + 2 = 2, so "12" goes in for "aX" and the 3 is
    // cut.
    EXPECT_EQ(b.ReplaceSelection("123", &cut), 2) << "two characters go in where two were selected";
    EXPECT_TRUE(cut);
    EXPECT_EQ(b.Text(), "12dec");
}

TEST(EditBufferTest, UndoTakesBackARunOfTypingAndThenRedoesIt) {
    EditBuffer b;
    b.SetText("one");
    // The caret goes behind "one" first, so the typed run is appended to it.
    b.MoveCaret(3, false);
    // All four characters, the blank included, must count as one undo step: a single Undo below
    // takes back the whole run.
    for (char c : std::string(" two")) b.Type(c);
    EXPECT_EQ(b.Text(), "one two");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "one");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "one two");
    // The deletion becomes the step that Undo takes back. If it were not recorded, the next Undo
    // would undo the typing again and give "one".
    b.DeleteBack();
    b.Undo();
    EXPECT_EQ(b.Text(), "one two");
}

TEST(EditBufferTest, WordsAreRunsOfCharactersBetweenBlanks) {
    EditBuffer b;
    b.SetText("alpha  beta gamma");
    struct {
        // The text has alpha at 0 to 5, two blanks at 5 to 7, beta at 7 to 11, one blank, then
        // gamma at 12 to 17. Ends are exclusive. Position 5 shows that a run of blanks has its own
        // start and end, while NextWord skips it to 7. Positions 0 and 17 show PrevWord and
        // NextWord stopping at the ends of the text.
        int pos, start, end, prev, next;
    } cases[] = {
        {0, 0, 5, 0, 7}, {3, 0, 5, 0, 7}, {5, 5, 7, 0, 7}, {8, 7, 11, 7, 12}, {17, 12, 17, 12, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.WordStart(c.pos), c.start) << c.pos;
        EXPECT_EQ(b.WordEnd(c.pos), c.end) << c.pos;
        EXPECT_EQ(b.PrevWord(c.pos), c.prev) << c.pos;
        EXPECT_EQ(b.NextWord(c.pos), c.next) << c.pos;
    }
}

// ---- The control ---------------------------------------------------------------------------------------------

constexpr int kEdit = 100;
// The second field gives Tab somewhere to go: tests use it to take the focus away from the first
// and to see what the clipboard holds.
constexpr int kOther = 101;

// Most tests type straight after StartEdit, relying on the first field having the focus. XOf
// assumes a left-aligned text that starts 2 pixels in, is not scrolled and is drawn as its own
// characters, so a test must press Home or measure for itself where that does not hold.
class EditTest : public ControlsTest {
protected:
    // The styles passed in replace the default, so a caller that still wants scrolling must
    // include ES_AUTOHSCROLL. Tests that loop call TearDown before starting again, because Start
    // constructs the new session before the assignment destroys the old one. The TearDown that
    // gtest runs afterwards then finds an empty session, which is harmless.
    HWND StartEdit(DWORD extra = ES_AUTOHSCROLL, int width = 120) {
        Start({EditText(kEdit, 10, 10, width, 12, extra), EditText(kOther, 10, 30, 120, 12, ES_AUTOHSCROLL)});
        return Item(kEdit);
    }
    // The client x of the boundary before character i of the edit's text.
    int XOf(HWND edit, int i) { return 2 + TextWidth(edit, TextOf(edit).substr(0, size_t(i))); }
    int MidY(HWND edit) { return ClientOf(edit).bottom / 2; }
};

TEST_F(EditTest, TypingNotifiesUpdateThenChangeForEachCharacter) {
    HWND e = StartEdit();
    S().Type("hi you");
    EXPECT_EQ(TextOf(e), "hi you");
    std::vector<UINT> codes = CodesFrom(kEdit, {EN_UPDATE, EN_CHANGE});
    // Six characters, the blank included, give two codes each. The assertion must stop the test on
    // a wrong count, since the loop reads codes in pairs and an odd number would run past the end.
    ASSERT_EQ(codes.size(), 12u);
    for (size_t i = 0; i < codes.size(); i += 2) {
        EXPECT_EQ(codes[i], UINT(EN_UPDATE));
        EXPECT_EQ(codes[i + 1], UINT(EN_CHANGE));
    }
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), 1);
}

// One case starts from a field with "hello world" typed and the caret at 11. The keys are pressed,
// then typed_after is typed if it is not empty, and only then are the text and the selection
// compared. Equal sel_start and sel_end mean a bare caret.
struct KeyCase {
    const char* name;
    std::vector<std::pair<int, unsigned>> keys;  // key, modifiers
    std::string typed_after;
    std::string text;
    int sel_start, sel_end;
};

TEST_F(EditTest, KeysMoveTheCaretSelectAndDelete) {
    const unsigned kShift = display::kModShift, kCtrl = display::kModCtrl;
    // For example, in "Shift+Home from the end" Left takes the caret from 11 to 10, so Shift+Home
    // selects 0 to 10 and not the last character. In "Ctrl+Left goes by words" the caret goes from
    // 11 to 6 to 0, and the typed X moves it to 1.
    const KeyCase cases[] = {
        {"Home then Shift+Right selects",
         {{VK_HOME, 0}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}},
         "",
         "hello world",
         0,
         2},
        {"typing replaces the selection", {{VK_HOME, 0}, {VK_RIGHT, kShift}}, "J", "Jello world", 1, 1},
        {"Shift+Home from the end", {{VK_LEFT, 0}, {VK_HOME, kShift}}, "", "hello world", 0, 10},
        {"Backspace at the end", {{VK_BACK, 0}, {VK_BACK, 0}}, "", "hello wor", 9, 9},
        {"Delete at the start", {{VK_HOME, 0}, {VK_DELETE, 0}}, "", "ello world", 0, 0},
        {"Delete takes the selection", {{VK_END, 0}, {VK_LEFT, kShift | kCtrl}, {VK_DELETE, 0}}, "", "hello ", 6, 6},
        {"Ctrl+Left goes by words", {{VK_LEFT, kCtrl}, {VK_LEFT, kCtrl}}, "X", "Xhello world", 1, 1},
        {"Left ends a selection at its start",
         {{VK_HOME, 0}, {VK_END, kShift}, {VK_LEFT, 0}},
         "<",
         "<hello world",
         1,
         1},
        {"Shift+End after Right", {{VK_HOME, 0}, {VK_RIGHT, 0}, {VK_END, kShift}}, "", "hello world", 1, 11},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = StartEdit();
        S().Type("hello world");
        for (const auto& k : c.keys) S().Press(k.first, k.second);
        if (!c.typed_after.empty()) S().Type(c.typed_after);
        EXPECT_EQ(TextOf(e), c.text);
        EXPECT_EQ(SelOf(e), std::make_pair(c.sel_start, c.sel_end));
        // The next case needs a fresh field with no text, selection or undo left over from this
        // one.
        TearDown();
    }
}

TEST_F(EditTest, TheMouseSetsTheCaretDragsASelectionAndDoubleClickTakesAWord) {
    HWND e = StartEdit();
    // The words lie at 0 to 5, 6 to 10 and 11 to 16; the positions below are boundaries between
    // characters.
    S().Type("alpha beta gamma");
    S().Click(e, XOf(e, 3), MidY(e));
    EXPECT_EQ(SelOf(e), std::make_pair(3, 3));
    // Click takes client coordinates but Drag takes screen ones, hence the client area's screen
    // rectangle as the offset.
    RECT r = S().ClientScreenRect(e);
    S().Drag(r.left + XOf(e, 6), r.top + MidY(e), r.left + XOf(e, 10), r.top + MidY(e));
    EXPECT_EQ(SelOf(e), std::make_pair(6, 10));
    // Boundary 13 is inside gamma, so the whole word from 11 to 16 is selected and the typing that
    // follows replaces it.
    S().DoubleClick(e, XOf(e, 13), MidY(e));
    EXPECT_EQ(SelOf(e), std::make_pair(11, 16));
    S().Type("delta");
    EXPECT_EQ(TextOf(e), "alpha beta delta");
}

TEST_F(EditTest, HeldPastTheRightEdgeTheSelectionScrollsOnToTheEnd) {
    HWND e = StartEdit(ES_AUTOHSCROLL, 40);
    std::string text(60, 'm');
    S().Type(text);
    // Typing scrolled the field to its end. Home brings the start back into view, without which
    // XOf would not match what is on the screen.
    S().Press(VK_HOME);
    RECT r = S().ClientScreenRect(e);
    // The press and the release are given separately because a full drag would leave no time for
    // the button to be held outside the field.
    Button(true, r.left + XOf(e, 1), r.top + MidY(e));
    S().MoveMouse(r.right + 20, r.top + MidY(e));
    // Taken before the wait, this shows that the selection had not yet reached the end when the
    // mouse stopped, so the rest came from time passing alone.
    int after_move = SelOf(e).second;
    S().Wait(10000);
    Button(false, r.right + 20, r.top + MidY(e));
    EXPECT_EQ(SelOf(e), std::make_pair(1, 60));
    EXPECT_LT(after_move, 60) << "the mouse stood still while it scrolled";
}

// One pair of shortcuts: the first copies or cuts the selection, the second pastes it. With cuts
// set, the source field must lose the text.
struct ClipboardCase {
    const char* name;
    int copy_vk;
    unsigned copy_mods;
    bool cuts;
    int paste_vk;
    unsigned paste_mods;
};

TEST_F(EditTest, TheClipboardKeysCutCopyAndPaste) {
    const ClipboardCase cases[] = {
        {"Ctrl+C, Ctrl+V", 'C', display::kModCtrl, false, 'V', display::kModCtrl},
        {"Ctrl+X, Ctrl+V", 'X', display::kModCtrl, true, 'V', display::kModCtrl},
        {"Ctrl+Insert, Shift+Insert", VK_INSERT, display::kModCtrl, false, VK_INSERT, display::kModShift},
        {"Shift+Delete, Shift+Insert", VK_DELETE, display::kModShift, true, VK_INSERT, display::kModShift},
    };
    for (const ClipboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = StartEdit();
        S().Type("copy me");
        S().Press(VK_HOME);
        // Moving by a word goes to the start of the next one, so the selection is 0 to 5 and takes
        // in the blank.
        S().Press(VK_RIGHT, display::kModShift | display::kModCtrl);  // "copy "
        S().Press(c.copy_vk, c.copy_mods);
        EXPECT_EQ(TextOf(e), c.cuts ? "me" : "copy me");
        // Into the other field, where the clipboard's text lands at the caret.
        S().Press(VK_TAB);
        // The two marks around the paste show that it goes in at the caret, that the caret ends
        // behind it and that the blank was copied too.
        S().Type("<");
        S().Press(c.paste_vk, c.paste_mods);
        S().Type(">");
        EXPECT_EQ(TextOf(Item(kOther)), "<copy >");
        TearDown();
    }
}

TEST_F(EditTest, ThePasswordFieldShowsStarsAndGivesNothingToTheClipboard) {
    HWND e = StartEdit(ES_PASSWORD | ES_AUTOHSCROLL);
    S().Type("secret");
    EXPECT_EQ(TextOf(e), "secret");
    S().Press(VK_HOME);
    S().Press(VK_END, display::kModShift);
    S().Ctrl('C');
    // Leaving the field also removes its caret and selection, which would otherwise count as ink
    // in the scan below.
    S().Press(VK_TAB);
    S().Ctrl('V');
    EXPECT_EQ(TextOf(Item(kOther)), "");
    // The field shows six stars, whose ink ends where six stars end, short of where "secret" would.
    int stars = 2 + TextWidth(e, "******"), letters = 2 + TextWidth(e, "secret");
    // The two widths must differ by more than the tolerance of 2 used below, or a field showing
    // the letters could pass as well.
    ASSERT_GT(letters - stars, 3);
    int rightmost = -1;
    for (int x = 0; x < ClientOf(e).right; ++x)
        if (DarkPixels(e, x, 0, x + 1, ClientOf(e).bottom) > 0) rightmost = x;
    EXPECT_LE(std::abs(rightmost - stars), 2);
}

TEST_F(EditTest, TheLimitStopsTypingWithABeepAndMaxTextEachTime) {
    HWND e = StartEdit();
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    // The harness keeps a running count, so only the difference counts for this test.
    int beeps = S().Beeps();
    S().Type("abcdefg");
    EXPECT_EQ(TextOf(e), "abcde");
    // The f and the g are each refused, giving one beep and one EN_MAXTEXT apiece.
    EXPECT_EQ(S().Beeps() - beeps, 2);
    EXPECT_EQ(CountFrom(kEdit, EN_MAXTEXT), 2);
    S().Press(VK_BACK);
    S().Type("z");
    EXPECT_EQ(TextOf(e), "abcdz");
}

TEST_F(EditTest, WithoutAutoScrollTheTextCannotGrowPastTheField) {
    for (DWORD style : {DWORD(0), DWORD(ES_AUTOHSCROLL)}) {
        SCOPED_TRACE(style ? "ES_AUTOHSCROLL" : "no ES_AUTOHSCROLL");
        HWND e = StartEdit(style, 40);
        // Forty wide letters are more than the narrow field can show, so the two styles have to
        // behave differently.
        std::string typed(40, 'w');
        S().Type(typed);
        int width = ClientOf(e).right;
        if (style) {
            EXPECT_EQ(TextOf(e), typed);
            EXPECT_EQ(CountFrom(kEdit, EN_MAXTEXT), 0);
            // The field scrolled to show the caret: its left edge is no longer the start of the text.
            S().Click(e, 1, MidY(e));
            EXPECT_GT(SelOf(e).first, 0);
            // The same click now hits position 0, which shows that the earlier result came from
            // scrolling.
            S().Press(VK_HOME);
            S().Click(e, 1, MidY(e));
            EXPECT_EQ(SelOf(e).first, 0);
        } else {
            std::string kept = TextOf(e);
            EXPECT_LT(kept.size(), typed.size());
            EXPECT_LE(TextWidth(e, kept), width);
            // The text has 2 pixels of margin at each side, so its room is the width less 4. One
            // more w must exceed that, or the field stopped too early.
            EXPECT_GT(TextWidth(e, kept + "w"), width - 4) << "it stopped only when the next one did not fit";
            EXPECT_GT(CountFrom(kEdit, EN_MAXTEXT), 0);
        }
        TearDown();
    }
}

TEST_F(EditTest, StylesConvertWhatIsTypedOrRefuseIt) {
    std::string oem_round_trip = "\x80";  // the euro sign has no place in the OEM set
    {
        // The expected character comes from the same two conversions, to OEM and back, so the test
        // does not fix which substitute the tables choose.
        std::string oem(1, 0);
        AnsiToOemBuff(oem_round_trip.c_str(), &oem[0], 1);
        OemToAnsiBuff(oem.c_str(), &oem_round_trip[0], 1);
    }
    // If the character survived the round trip, the OEM case below could not tell a converting
    // field from a plain one.
    ASSERT_NE(oem_round_trip, "\x80");
    struct {
        const char* name;
        DWORD style;
        std::string typed;
        std::string text;
    } cases[] = {
        {"upper case", ES_UPPERCASE, "Mixed Case", "MIXED CASE"},
        {"lower case", ES_LOWERCASE, "Mixed Case", "mixed case"},
        {"OEM conversion", ES_OEMCONVERT, "a\xE2\x82\xAC", "a" + oem_round_trip},
        {"read-only", ES_READONLY, "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = StartEdit(c.style | ES_AUTOHSCROLL);
        int beeps = S().Beeps();
        S().Type(c.typed);
        EXPECT_EQ(TextOf(e), c.text);
        // The read-only case types three characters, hence three beeps.
        EXPECT_EQ(S().Beeps() - beeps, c.style == ES_READONLY ? 3 : 0) << "a read-only field beeps at each key";
        TearDown();
    }
}

TEST_F(EditTest, SetTextSelectsNothingNotifiesAndClearsTheModifiedFlag) {
    HWND e = StartEdit();
    S().Type("typed");
    // Drops what the typing logged, so that the codes compared below come from SetWindowText
    // alone.
    g_notes.clear();
    SetWindowText(e, "set");
    EXPECT_EQ(TextOf(e), "set");
    EXPECT_EQ(SelOf(e), std::make_pair(0, 0));
    EXPECT_EQ(CodesFrom(kEdit, {EN_UPDATE, EN_CHANGE}), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), 0);
    // A long text is given back cut to the caller's buffer.
    char small[4] = {'x', 'x', 'x', 'x'};
    // A size of 3 holds two characters and the terminating null. The fourth byte is a guard that
    // shows nothing was written past the size given.
    EXPECT_EQ(GetWindowText(e, small, 3), 2);
    EXPECT_STREQ(small, "se");
    EXPECT_EQ(small[3], 'x');
}

TEST_F(EditTest, UndoByKeysAndMessagesGoesBackAndForth) {
    HWND e = StartEdit();
    S().Type("first");
    S().Press(VK_TAB);
    // Coming back by Tab selects everything, so "second" replaces "first" instead of following it.
    S().Press(VK_TAB, display::kModShift);  // back by Tab: the whole text is selected
    ASSERT_EQ(SelOf(e), std::make_pair(0, 5));
    S().Type("second");
    // The removal of "first" and the six typed characters are one step and go back together.
    S().Ctrl('Z');
    EXPECT_EQ(TextOf(e), "first");
    // Undoing an undo restores what it took back, so the second shortcut brings "second" again.
    S().Press(VK_BACK, display::kModAlt);
    EXPECT_EQ(TextOf(e), "second");
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), 1);
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "first");
}

TEST_F(EditTest, SelectionAndReplaceByMessages) {
    HWND e = StartEdit();
    SetWindowText(e, "0123456789");
    struct {
        // An end of -1 selects to the end of the text, and an end of 30 is held to the length, 10.
        // The last case, with a start of -1, leaves no selection and the caret at 10, where the
        // case before it ended. The cases share one field, so their order matters.
        int start, end, sel_start, sel_end;
    } cases[] = {{2, 5, 2, 5}, {0, -1, 0, 10}, {7, 30, 7, 10}, {-1, 0, 10, 10}};
    for (const auto& c : cases) {
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(SelOf(e), std::make_pair(c.sel_start, c.sel_end)) << c.start << "," << c.end;
    }
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 5));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("abc-def"));
    // Three characters give way to seven from position 2, so the caret ends at 2 + 7 = 9.
    EXPECT_EQ(TextOf(e), "01abc-def56789");
    EXPECT_EQ(SelOf(e), std::make_pair(9, 9));
    // SetWindowText cleared the flag, so it is the replacement that set it.
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), 1);
}

TEST_F(EditTest, TheFormattingRectangleMovesTheTextAndIsReadBack) {
    HWND e = StartEdit();
    RECT before;
    SendMessage(e, EM_GETRECT, 0, LPARAM(&before));
    // By default the rectangle is inset 2 pixels at the left and right, the margin that XOf also
    // counts on.
    EXPECT_EQ(before.left, 2);
    EXPECT_EQ(before.right, ClientOf(e).right - 2);
    SetWindowText(e, "moved");
    // The casts are needed because braces do not allow an int to be narrowed to the rectangle's
    // 16-bit fields.
    RECT set{30, 1, int16_t(ClientOf(e).right - 2), int16_t(ClientOf(e).bottom)};
    SendMessage(e, EM_SETRECT, 0, LPARAM(&set));
    // Paints now, since the pixels are read below without any input in between.
    UpdateWindow(e);
    RECT got;
    SendMessage(e, EM_GETRECT, 0, LPARAM(&got));
    EXPECT_TRUE(EqualRect(&got, &set));
    // The text used to start at 2, so these columns are clean only if the change of rectangle
    // erased the old drawing.
    EXPECT_EQ(DarkPixels(e, 0, 0, 29, ClientOf(e).bottom), 0) << "nothing left of the rectangle";
    EXPECT_GT(DarkPixels(e, 30, 0, 30 + TextWidth(e, "moved"), ClientOf(e).bottom), 0);
    S().Click(e, 30 + TextWidth(e, "mo"), ClientOf(e).bottom / 2);
    EXPECT_EQ(SelOf(e), std::make_pair(2, 2)) << "clicks are read against the rectangle";
    SendMessage(e, EM_SETRECT, 0, 0);
    SendMessage(e, EM_GETRECT, 0, LPARAM(&got));
    EXPECT_TRUE(EqualRect(&got, &before)) << "a null rectangle gives the field back";
}

TEST_F(EditTest, FocusComesAndGoesWithNotifications) {
    StartEdit();
    // Two Tabs go to the other field and back. Start clears the log once the dialog is up, so the
    // first field's initial focus is not in it and its list begins with EN_KILLFOCUS.
    S().Press(VK_TAB);
    S().Press(VK_TAB);
    EXPECT_EQ(CodesFrom(kEdit, {EN_SETFOCUS, EN_KILLFOCUS}), (std::vector<UINT>{EN_KILLFOCUS, EN_SETFOCUS}));
    EXPECT_EQ(CodesFrom(kOther, {EN_SETFOCUS, EN_KILLFOCUS}), (std::vector<UINT>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(SendMessage(Item(kEdit), WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditTest, AlignmentStylesPlaceATextThatFits) {
    for (DWORD style : {DWORD(ES_LEFT), DWORD(ES_CENTER), DWORD(ES_RIGHT)}) {
        HWND e = StartEdit(style);
        SetWindowText(e, "mid");
        S().Press(VK_TAB);  // the caret's line elsewhere
        RECT rc = ClientOf(e);
        // The value -1 means no ink found. It is also more than 2 away from each expected
        // position, so a blank field fails.
        int first = -1, last = -1;
        for (int x = 0; x < rc.right; ++x) {
            if (DarkPixels(e, x, 0, x + 1, rc.bottom) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        int ink = TextWidth(e, "mid");
        // With a client width of 200 and a text 20 wide, the ink would start near 2, 178 or 90 for
        // left, right and centre. The tolerance of 2 allows for the blank edge within a letter's
        // own width.
        int expected_first = style == ES_LEFT ? 2 : style == ES_RIGHT ? rc.right - 2 - ink : (rc.right - ink) / 2;
        EXPECT_NEAR(first, expected_first, 2) << "style " << style << ", ink to " << last;
        TearDown();
    }
}

TEST_F(EditTest, TheSystemCaretStandsAtTheInsertionPointWhileTheFieldHasTheFocus) {
    HWND e = StartEdit();
    S().Type("abc");
    POINT pt{0, 0};
    // The position is in client coordinates, so it compares directly with XOf.
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, XOf(e, 3));
    int x = pt.x, y = ClientOf(e).bottom / 2;
    EXPECT_GT(DarkPixels(e, x, y, x + 1, y + 1), 0) << "the caret's line, right after the text";
    S().Press(VK_LEFT);
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, XOf(e, 2));
    S().Press(VK_TAB);
    EXPECT_EQ(DarkPixels(e, x, 0, x + 1, ClientOf(e).bottom), 0) << "gone with the focus";
}

TEST_F(EditTest, AFocusedSelectionShowsInTheHighlightColour) {
    HWND e = StartEdit();
    S().Type("shown");
    RECT rc = ClientOf(e);
    uint32_t hilite = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    // With nothing selected the colour must not appear at all, or the count after selecting would
    // prove nothing.
    EXPECT_EQ(PixelsOf(e, hilite, rc), 0);
    S().Press(VK_HOME, display::kModShift);
    EXPECT_GT(PixelsOf(e, hilite, rc), 10);
    S().Press(VK_TAB);  // without the focus the selection is hidden
    EXPECT_EQ(PixelsOf(e, hilite, rc), 0);
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// ---- Double-byte text -------------------------------------------------------------------------------------

// 932: 日 is 0x93 0xFA, 本 0x96 0x7B, ア 0x83 0x41 (its trail byte is an 'A').
TEST(EditBufferTest, ADoubleByteCharacterIsNeverSplit) {
    ScopedPrefix prefix("edit-dbcs");
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Reload reads it.
    std::ofstream(prefix.Path() + "/platform.ini") << "[platform]\ncodepage=932\n";
    prefix.Reload();
    EditBuffer b;
    // Bytes 0 and 1 are the first pair, 2 and 3 the second, and 4 is the letter. The literal is
    // split because an a right after \x7B would be read as another hex digit.
    b.SetText(
        "\x93\xFA\x96\x7B"
        "a");
    b.MoveCaret(1, false);
    EXPECT_EQ(b.Caret(), 0) << "inside a pair means its start";
    EXPECT_EQ(b.NextChar(0), 2);
    EXPECT_EQ(b.NextChar(2), 4);
    EXPECT_EQ(b.PrevChar(4), 2);
    // Both ends move back to the start of their pair, 1 to 0 and 3 to 2, which selects exactly the
    // first character.
    b.Select(1, 3);
    EXPECT_EQ(b.Selected(), "\x93\xFA");
    b.MoveCaret(4, false);
    ASSERT_TRUE(b.DeleteBack());
    EXPECT_EQ(b.Text(),
              "\x93\xFA"
              "a");
    b.MoveCaret(0, false);
    ASSERT_TRUE(b.DeleteForward());
    EXPECT_EQ(b.Text(), "a");

    // The limit counts bytes: a pair goes in whole or not at all.
    b.SetText("ab");
    // Two bytes are used. One pair makes four and leaves a single byte, enough for the c further
    // down but not for another pair.
    b.SetLimit(5);
    b.MoveCaret(2, false);
    EXPECT_TRUE(b.Type('\x83'));
    EXPECT_EQ(b.Text(), "ab") << "the lead byte waits for its trail byte";
    EXPECT_TRUE(b.Type('\x41'));
    EXPECT_EQ(b.Text(), "ab\x83\x41");
    EXPECT_FALSE(b.Type('\x93')) << "one byte of room is no room for a pair";
    // The buffer has to remember that it refused the lead byte; otherwise this trail byte would
    // fill the last place.
    EXPECT_FALSE(b.Type('\xFA')) << "and its trail byte is no character of its own";
    EXPECT_TRUE(b.Type('c'));
    EXPECT_EQ(b.Text(),
              "ab\x83\x41"
              "c");
    bool cut = false;
    b.Select(0, 2);
    // The selection frees two bytes in a full text, so only the first of the two pairs fits. The
    // result counts bytes, not characters.
    EXPECT_EQ(b.ReplaceSelection("\x93\xFA\x96\x7B", &cut), 2);
    EXPECT_TRUE(cut);
    EXPECT_EQ(b.Text(),
              "\x93\xFA\x83\x41"
              "c");
}

TEST_F(EditTest, TypedTextReachesTheFieldInTheCodePage) {
    struct Case {
        const char* codepage;
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"codepage=1251", "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE", "\xF1\xEB\xEE\xE2\xEE"},  // слово
        {"codepage=932", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x82\xA2", "\x93\xFA\x96\x7B\x83\x41"},   // 日本ア
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepage);
        // Start copies these settings into the session's options, so they must be set before
        // StartEdit. TearDown leaves them alone; the next case overwrites them.
        settings_ = {c.codepage};
        HWND e = StartEdit();
        int beeps = S().Beeps();
        S().TypeText(c.utf8);
        EXPECT_EQ(TextOf(e), c.bytes);
        S().TypeText("\xC3\xA9");  // é: in neither page
        EXPECT_EQ(TextOf(e), c.bytes);
        // The character that the code page lacks is dropped with one beep, and the characters
        // typed before it cause none.
        EXPECT_EQ(S().Beeps() - beeps, 1);
        // An input method would show its composition at the caret.
        POINT caret;
        GetCaretPos(&caret);
        // The caret's position is relative to the field, while the place for text input is
        // compared in screen coordinates.
        ClientToScreen(e, &caret);
        const RECT place = S().TextInputPlace();
        EXPECT_EQ(place.left, caret.x);
        EXPECT_EQ(place.top, caret.y);
        EXPECT_GT(place.bottom, place.top);
        // Left and Backspace step over a pair whole.
        S().Press(VK_LEFT);
        S().Press(VK_BACK);
        const std::string bytes = c.bytes;
        // The size in bytes of one character of the case's text: every character of the 932 text
        // is a pair.
        const size_t last = std::string(c.codepage) == "codepage=932" ? 2 : 1;
        // Left steps before the last character and Backspace removes the one in front of it. For
        // 932 the six bytes keep the first two and the last two; for 1251 the five bytes lose only
        // the fourth.
        EXPECT_EQ(TextOf(e), bytes.substr(0, bytes.size() - 2 * last) + bytes.substr(bytes.size() - last));
        TearDown();
    }
}

}  // namespace
}  // namespace ctltest
