// The drop-down list combo box: opening and choosing with the mouse and the keyboard, its messages and
// notifications, and its button.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Drives a combo box by mouse, keys and messages, in a dialog where an edit stands before it and
// an OK button after it, and checks what the user and the program then see. StartCombo opens the
// dialog, fills the list and chooses entry 2, which is the starting state the expected indices
// build on. OpenList looks the dropped list up among the top-level windows, and EntryOnScreen
// turns one of its entries into a screen point to click. Notifications collect in g_notes and are
// read back by control id and code through CountFrom and CodesFrom.
constexpr int kCombo = 130;
// The tests name entries by index, so the order matters: GREEN is 2, RED is 4, MAGENTA is 5. It is
// deliberately not alphabetical, which gives the sorting test something to do, and its two entries
// in B let a repeated letter key move on.
const std::vector<std::string> kColors{"BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "YELLOW"};

class ComboTest : public ControlsTest {
protected:
    HWND StartCombo(DWORD kind = CBS_DROPDOWNLIST, DWORD extra = 0) {
        // The edit comes first in the tab order, so the focus starts there and a single Tab
        // reaches the combo box.
        Start({EditText(100, 10, 10, 60, 12),
               Control("", kCombo, "COMBOBOX", kind | WS_VSCROLL | WS_TABSTOP | extra, 80, 10, 80, 56),
               DefPushButton("OK", IDOK, 10, 120, 40, 14)},
              [](HWND dlg) {
                  for (const std::string& c : kColors)
                      SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, LPARAM(c.c_str()));
                  // The choice is made by index once every entry is in. Unsorted that is GREEN;
                  // with CBS_SORT the third entry in sorted order is CYAN.
                  SendDlgItemMessage(dlg, kCombo, CB_SETCURSEL, 2, 0);
              });
        return Item(kCombo);
    }
    // The open list: the visible popup list box on the screen, or 0.
    HWND OpenList() {
        // A dropped list is a top-level window of class LISTBOX, while the list of a CBS_SIMPLE
        // combo is a child and is not found here. The visibility test makes a list that exists but
        // is hidden count as closed.
        for (HWND top : user::TopLevelWindows()) {
            char name[16] = "";
            GetClassName(top, name, sizeof name);
            if (IsWindowVisible(top) && lstrcmpi(name, "LISTBOX") == 0) return top;
        }
        return 0;
    }
    // The list box reports the entry's rectangle in its own client coordinates and for its present
    // scroll position, so ask again after scrolling. The middle of the rectangle is then converted
    // to screen coordinates.
    POINT EntryOnScreen(HWND list, int i) {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&r));
        POINT p{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
        ClientToScreen(list, &p);
        return p;
    }
};

TEST_F(ComboTest, AClickOpensTheListAndAClickOnAnEntryChoosesIt) {
    HWND c = StartCombo();
    EXPECT_EQ(S().Text(c), "GREEN");
    S().Click(c);
    HWND list = OpenList();
    ASSERT_NE(list, 0);
    EXPECT_EQ(S().Focus(), c);
    RECT cr = S().ScreenRect(c), lr = S().ScreenRect(list);
    // A rectangle's bottom is exclusive, so equal values mean that the list touches the field with
    // neither gap nor overlap.
    EXPECT_EQ(lr.top, cr.bottom) << "the list hangs below the field";
    EXPECT_EQ(lr.left, cr.left);
    EXPECT_EQ(S().Items(list), kColors);
    RECT item, client;
    SendMessage(list, LB_GETITEMRECT, 0, LPARAM(&item));
    GetClientRect(list, &client);
    // The client height must be a multiple of one entry's height; any remainder would be a partly
    // shown entry at the bottom.
    EXPECT_EQ(client.bottom % (item.bottom - item.top), 0) << "whole entries only";
    POINT p = EntryOnScreen(list, 4);
    S().ClickAt(p.x, p.y);
    EXPECT_EQ(OpenList(), 0);
    EXPECT_EQ(S().Selection(c), 4);
    EXPECT_EQ(S().Text(c), "RED");
    // CodesFrom keeps only the two codes asked about, in order of arrival, so this checks the
    // order and also that each came once.
    EXPECT_EQ(CodesFrom(kCombo, {CBN_DROPDOWN, CBN_SELCHANGE}), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE}));
}

TEST_F(ComboTest, AClickElsewhereClosesTheListWithoutChoosing) {
    HWND c = StartCombo();
    S().Click(c);
    HWND list = OpenList();
    ASSERT_NE(list, 0);
    // The highlight is moved to entry 0 while entry 2 is the chosen one. Without this, a close
    // that wrongly took the highlighted entry would still leave 2 and go unnoticed.
    POINT p = EntryOnScreen(list, 0);
    S().MoveMouse(p.x, p.y);  // the highlight follows the pointer
    // Counted after the list has opened, so that CBN_DROPDOWN is already included and the later
    // comparison covers just the closing click.
    size_t notes = g_notes.size();
    HWND edit = Item(100);
    S().Click(edit);
    EXPECT_EQ(OpenList(), 0);
    EXPECT_EQ(S().Selection(c), 2);
    EXPECT_EQ(CountFrom(kCombo, CBN_SELCHANGE), 0);
    EXPECT_EQ(g_notes.size(), notes) << "the click that closed the list went nowhere else";
    EXPECT_EQ(S().Focus(), c);
}

TEST_F(ComboTest, PressingOnTheFieldAndReleasingOnAnEntryChoosesIt) {
    HWND c = StartCombo();
    RECT cr = S().ScreenRect(c);
    int y = (cr.top + cr.bottom) / 2;
    // The list opens on the press; the release over entry 3 chooses it.
    int row = (cr.bottom - cr.top) - 8;  // an entry's height: the field is one entry and 8 pixels high
    // The list is not open before the press, so EntryOnScreen cannot supply the target and it is
    // worked out from the field. One pixel is the list's border, three rows skip entries 0 to 2,
    // and half a row reaches the middle of entry 3. With a field 24 pixels high, row is 16 and the
    // release lies 1 + 48 + 8 = 57 pixels below the field.
    S().Drag(cr.left + 10, y, cr.left + 10, cr.bottom + 1 + 3 * row + row / 2);
    EXPECT_EQ(OpenList(), 0);
    EXPECT_EQ(S().Selection(c), 3);
}

TEST_F(ComboTest, KeysChangeTheSelectionOpenChooseAndClose) {
    HWND c = StartCombo();
    S().Press(VK_TAB);
    ASSERT_EQ(S().Focus(), c);
    struct {
        const char* name;
        int vk;
        unsigned mods;
        bool open_after;
        int selection_after;
    } steps[] = {
        {"Down while closed", VK_DOWN, 0, false, 3},
        {"Up while closed", VK_UP, 0, false, 2},
        {"End while closed", VK_END, 0, false, 6},
        {"F4 opens", VK_F4, 0, true, 6},
        {"Up in the open list moves the highlight only", VK_UP, 0, true, 6},
        {"Enter chooses", VK_RETURN, 0, false, 5},
        {"Alt+Down opens", VK_DOWN, display::kModAlt, true, 5},
        {"Home in the open list", VK_HOME, 0, true, 5},
        {"Escape closes without choosing", VK_ESCAPE, 0, false, 5},
        {"Alt+Down opens again", VK_DOWN, display::kModAlt, true, 5},
        {"Alt+Up chooses and closes", VK_UP, display::kModAlt, false, 5},
    };
    // The steps share one dialog, so each starts where the one before ended and they cannot be
    // reordered. Up in the open list highlights 5 while 6 stays chosen, until Enter takes it. Home
    // then highlights 0, but Escape drops that, so the list opens again on 5 and Alt+Up chooses 5.
    for (const auto& s : steps) {
        S().Press(s.vk, s.mods);
        EXPECT_EQ(OpenList() != 0, s.open_after) << s.name;
        EXPECT_EQ(S().Selection(c), s.selection_after) << s.name;
    }
    // The four are Down, Up, End and Enter. The last Alt+Up chooses entry 5 when it is already
    // chosen, which is no change and is not notified.
    EXPECT_EQ(CountFrom(kCombo, CBN_SELCHANGE), 4);
    // F4 once and Alt+Down twice.
    EXPECT_EQ(CountFrom(kCombo, CBN_DROPDOWN), 3);
    EXPECT_EQ(CountFrom(IDOK, BN_CLICKED) + CountFrom(IDCANCEL, BN_CLICKED), 0)
        << "Enter and Escape belonged to the open list, not the dialog";
    // The dialog itself must still be there, since Enter or Escape reaching it could have closed
    // it.
    EXPECT_NE(S().TryWindow(kCaption), 0);
    // A letter chooses the next entry that starts with it.
    S().Type("b");
    // The search starts after the chosen entry 5, MAGENTA, finds no B in YELLOW and wraps round to
    // BLACK.
    EXPECT_EQ(S().Selection(c), 0);
    // The same letter again goes on from BLACK to BLUE instead of staying on the first match.
    S().Type("b");
    EXPECT_EQ(S().Selection(c), 1);
}

TEST_F(ComboTest, MessagesWorkOnTheListAndTheField) {
    HWND c = StartCombo();
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 7);
    // A start of -1 searches from the first entry. The match is by prefix and ignores case, so
    // "ma" finds MAGENTA.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), LPARAM("ma")), 5);
    // The length leaves out the terminating null, so a caller's buffer needs one byte more, 8 for
    // MAGENTA.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 5, 0), 7);
    char text[16] = "";
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 5, LPARAM(text)), 7);
    EXPECT_STREQ(text, "MAGENTA");
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), LPARAM("ye")), 6);
    EXPECT_EQ(S().Text(c), "YELLOW");
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, LPARAM("WHITE")), 0);
    EXPECT_EQ(S().Selection(c), 7) << "the chosen entry moved down with the insertion";
    // Deleting returns how many entries remain: 7 and the inserted one make 8, less the one
    // deleted.
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 7);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 9, LPARAM(text)), CB_ERR);
    // CB_ERR is also the result when -1 clears the selection as asked. The two checks that follow
    // tell this from the refusal of index 9 above.
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(S().Text(c), "");
    EXPECT_EQ(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0), 1);
    EXPECT_NE(OpenList(), 0);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(OpenList(), 0);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CountFrom(kCombo, CBN_SELCHANGE), 0) << "nothing a program does is notified as a change";
}

TEST_F(ComboTest, TheFieldIsOneLineHighAndTheListTakesTheRest) {
    HWND c = StartCombo();
    RECT cr = S().ScreenRect(c);
    RECT asked{0, 0, 80, 56};
    // MapDialogRect turns dialog units into pixels. As the rectangle starts at 0, 0, its right and
    // bottom are then the width and height asked for in the template.
    MapDialogRect(Dialog(), &asked);
    EXPECT_LT(cr.bottom - cr.top, asked.bottom / 2);
    RECT dropped;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    // The dropped rectangle spans the field and its list together, and that is the height the
    // template asked for.
    EXPECT_EQ(dropped.bottom - dropped.top, asked.bottom);
}

TEST_F(ComboTest, FocusIsNotifiedAndTheFieldShowsIt) {
    HWND c = StartCombo();
    RECT rc = ClientOf(c);
    uint32_t hilite = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    // The focus is still in the edit before the combo, so this is the baseline for the counts
    // after each Tab.
    EXPECT_EQ(PixelsOf(c, hilite, rc), 0);
    S().Press(VK_TAB);
    EXPECT_GT(PixelsOf(c, hilite, rc), 20) << "the focused field shows its text highlighted";
    S().Press(VK_TAB);
    EXPECT_EQ(PixelsOf(c, hilite, rc), 0);
    EXPECT_EQ(CodesFrom(kCombo, {CBN_SETFOCUS, CBN_KILLFOCUS}), (std::vector<UINT>{CBN_SETFOCUS, CBN_KILLFOCUS}));
    // The button at the right holds a dark arrow.
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    // The button is taken to be as wide as a vertical scroll bar. Insetting the area by 3 pixels
    // keeps the button's dark edges out of the count, leaving the arrow.
    EXPECT_GT(DarkPixels(c, rc.right - arrow + 3, 3, rc.right - 3, rc.bottom - 3), 8);
}

TEST_F(ComboTest, ASortedComboSortsItsEntries) {
    HWND c = StartCombo(CBS_DROPDOWNLIST, CBS_SORT);
    std::vector<std::string> items = S().Items(c);
    ASSERT_EQ(items.size(), kColors.size());
    // The names are all upper case, so plain byte order agrees with the control's own sorting.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    EXPECT_EQ(S().Text(c), items[2]);
}

TEST_F(ComboTest, TheOpenListScrollsByItsBarAndStaysOpen) {
    HWND c = StartCombo();
    // With the seven colours this makes 19 entries, more than the list has room for.
    for (int i = 0; i < 12; ++i) SendMessage(c, CB_ADDSTRING, 0, LPARAM(("MORE " + std::to_string(i)).c_str()));
    S().Click(c);
    HWND list = OpenList();
    ASSERT_NE(list, 0);
    RECT bar;
    ASSERT_TRUE(user::GetWindowScrollBarRect(list, SB_VERT, &bar)) << "more entries than fit: the list has a bar";
    RECT wr = S().ScreenRect(list);
    // The bar's rectangle is relative to the list's window, so it is moved by the window's screen
    // origin before being clicked.
    OffsetRect(&bar, wr.left, wr.top);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    S().ClickAt((bar.left + bar.right) / 2, bar.bottom - arrow / 2);
    S().ClickAt((bar.left + bar.right) / 2, bar.bottom - arrow / 2);
    // Each click on the lower arrow scrolls by one entry, and the list opened with entry 0 on top.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
    ASSERT_EQ(OpenList(), list) << "scrolling keeps the list open";
    // Taken after the scrolling, so the point allows for entry 2 being on top.
    POINT p = EntryOnScreen(list, 5);
    S().ClickAt(p.x, p.y);
    EXPECT_EQ(OpenList(), 0);
    EXPECT_EQ(S().Selection(c), 5);
    EXPECT_EQ(CountFrom(kCombo, CBN_SELCHANGE), 1);
}

// ---- Combo boxes with an edit part -----------------------------------------------------------------------------

HWND EditPartOf(HWND combo) { return GetDlgItem(combo, 1001); }

TEST_F(ComboTest, ADropDownComboTakesTypingAndShowsTheChosenEntryInItsEdit) {
    HWND c = StartCombo(CBS_DROPDOWN);
    HWND edit = EditPartOf(c);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), SendMessage(c, WM_GETFONT, 0, 0)) << "the dialog's font";
    EXPECT_NE(SendMessage(c, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(S().Text(c), "GREEN");
    S().Press(VK_TAB);
    EXPECT_EQ(S().Focus(), edit);
    // The result packs the selection's start into the low word and its end into the high word;
    // GREEN gives 0 and 5.
    EXPECT_EQ(LOWORD(SendMessage(c, CB_GETEDITSEL, 0, 0)), 0);
    EXPECT_EQ(HIWORD(SendMessage(c, CB_GETEDITSEL, 0, 0)), 5) << "the whole text selected";
    S().Type("Cyan");
    EXPECT_EQ(S().Text(c), "Cyan");
    EXPECT_EQ(S().Selection(c), 3) << "the typed text names an entry";
    // One for each letter of "Cyan"; the first letter replaces the selected GREEN within its own
    // single change.
    EXPECT_EQ(CountFrom(kCombo, CBN_EDITCHANGE), 4);
    EXPECT_EQ(CountFrom(kCombo, CBN_EDITUPDATE), 4) << "each change is announced before it shows";
    S().Type("x");
    // "Cyanx" equals no entry, so the combo has no selection, and Down then starts at entry 0.
    EXPECT_EQ(S().Selection(c), -1);
    S().Press(VK_DOWN);
    EXPECT_EQ(S().Text(c), "BLACK");
    EXPECT_EQ(S().Selection(c), 0);
    EXPECT_EQ(CountFrom(kCombo, CBN_SELCHANGE), 1);
    // Five are the letters of "Cyan" and the "x". Down wrote BLACK into the edit and raised
    // CBN_SELCHANGE instead.
    EXPECT_EQ(CountFrom(kCombo, CBN_EDITCHANGE), 5) << "the combo's own change of its edit is no edit change";
    // The button opens the list; a click on an entry puts it in the edit.
    RECT cr = S().ScreenRect(c);
    // Four pixels in from the right edge lands on the button and not on the edit part, where a
    // click would only place the caret.
    S().ClickAt(cr.right - 4, (cr.top + cr.bottom) / 2);
    HWND list = OpenList();
    ASSERT_NE(list, 0);
    POINT p = EntryOnScreen(list, 4);
    S().ClickAt(p.x, p.y);
    EXPECT_EQ(OpenList(), 0);
    EXPECT_EQ(S().Text(c), "RED");
    EXPECT_EQ(S().Focus(), edit);
    SendMessage(c, CB_LIMITTEXT, 4, 0);
    // A range of 0 to -1 selects the whole text, so the typing replaces RED and the limit of 4 is
    // counted from an empty field.
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    S().Type("ORANGE");
    EXPECT_EQ(S().Text(c), "ORAN");
    SendMessage(c, CB_SETCURSEL, WPARAM(-1), 0);
    EXPECT_EQ(S().Text(c), "") << "no selection: the typed text goes too";
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(S().Text(c), "BLUE");
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(S().Text(c), "");
}

TEST_F(ComboTest, TabGoesOnFromTheEditPartInTheDialogsOrder) {
    Start({EditText(100, 6, 6, 60, 12), Control("", kCombo, "COMBOBOX", CBS_DROPDOWN | WS_TABSTOP, 80, 6, 70, 60),
           EditText(101, 6, 30, 60, 12)});
    HWND edit_part = EditPartOf(Item(kCombo));
    struct {
        unsigned mods;
        HWND focus;
    } steps[] = {{0, edit_part}, {0, Item(101)}, {display::kModShift, edit_part}, {display::kModShift, Item(100)}};
    // The focus starts in edit 100. The edit part is a child of the combo and not of the dialog,
    // so Tab has to go on from the combo's place in the order, and Shift+Tab has to come back into
    // the edit part.
    for (const auto& s : steps) {
        S().Press(VK_TAB, s.mods);
        EXPECT_EQ(S().Focus(), s.focus);
    }
}

TEST_F(ComboTest, ASimpleComboShowsItsListAllTheTime) {
    HWND c = StartCombo(CBS_SIMPLE);
    EXPECT_EQ(OpenList(), 0) << "no popup";
    HWND list = GetDlgItem(c, 1000);
    ASSERT_NE(list, 0);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT cr = S().ScreenRect(c), lr = S().ScreenRect(list);
    RECT asked{0, 0, 80, 56};
    MapDialogRect(Dialog(), &asked);
    // Unlike a drop-down combo, whose own window shrinks to the field, this one keeps the list
    // inside its window.
    EXPECT_EQ(cr.bottom - cr.top, asked.bottom) << "the combo keeps the whole height";
    EXPECT_EQ(lr.bottom, cr.bottom);
    RECT r;
    SendMessage(list, LB_GETITEMRECT, 1, LPARAM(&r));
    S().Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(S().Selection(c), 1);
    EXPECT_EQ(S().Text(c), "BLUE");
    EXPECT_EQ(S().Focus(), EditPartOf(c)) << "the focus stays in the edit";
    S().DoubleClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The double click falls on entry 1, which the first click had already chosen, so it adds
    // CBN_DBLCLK but no second CBN_SELCHANGE.
    EXPECT_EQ(CodesFrom(kCombo, {CBN_SELCHANGE, CBN_DBLCLK}), (std::vector<UINT>{CBN_SELCHANGE, CBN_DBLCLK}));
    S().Press(VK_DOWN);
    EXPECT_EQ(S().Text(c), "GREEN");
    S().Press(VK_F4);
    EXPECT_EQ(OpenList(), 0) << "nothing to drop down";
}

}  // namespace
}  // namespace ctltest
