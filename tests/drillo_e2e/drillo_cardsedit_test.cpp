// Drillo end to end: the card list editor and the card editor, driven through input only; after each
// step the list box and the card list must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillog.h"

namespace {

using Texts = std::vector<std::string>;

std::string Shot(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

Texts Fronts() {
    Texts fronts;
    card.LockUp();
    for (int16_t i = 0; WORD(i) < card.Getlen(); i++) fronts.push_back(Field(card.Getfronttext(i), 21));
    card.LockDown();
    return fronts;
}

CARD_CLASS::CARD_STRUCT Record(int16_t i) {
    CARD_CLASS::CARD_STRUCT copy{};
    card.LockUp();
    card.Getp_struct(i);
    if (card.Getcard()) copy = *card.Getcard();
    card.LockDown();
    return copy;
}

// Drillo started, its About box closed: the main window is active.
class CardsEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.Press(VK_ESCAPE);
        main = s.ActiveWindow();
    }
    HWND OpenEditor() {
        s.Ctrl('e');
        return s.Window("Cards Edit");
    }
    // A click, or a double click, on entry i of the card list.
    void SelectEntry(HWND dlg, int i, bool twice = false) {
        HWND list = s.Control(dlg, IDD_CARDLIST);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&item));
        if (twice) s.DoubleClick(list, item.left + 10, (item.top + item.bottom) / 2);
        else s.Click(list, item.left + 10, (item.top + item.bottom) / 2);
    }
    // Types the two texts into the card editor that is open and presses Enter.
    void TypeCard(const std::string& front, const std::string& back) {
        HWND editor = s.ActiveWindow();
        ASSERT_EQ(s.Caption(editor), "Edit card (simple)");
        ASSERT_EQ(s.Focus(), s.Control(editor, IDD_FRONTTEXT));
        s.Type(front);
        s.Press(VK_TAB);
        s.Type(back);
        s.Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(editor));
    }
    bool Grayed(UINT id) { return (s.MenuState(main, id) & MF_GRAYED) != 0; }

    // The program-wide card list outlives a session: each test starts with it empty.
    struct EmptyCards {
        EmptyCards() { card.Free(); }
    } empty_cards;
    automation::Session s{WinMain, DrilloResources()};
    HWND main = 0;
};

const int kDoubleClick = 0;  // in place of a button: the entry is double-clicked

struct Step {
    const char* name;
    int select;  // entry clicked first; -1: none
    int button;
    const char* front;
    const char* back;
    Texts list;     // the list box and the fronts of the card list afterwards
    int selection;  // the selected entry afterwards
};

TEST_F(CardsEditTest, AddInsertDeleteEditKeepTheListAndTheCardsInStep) {
    // Defaults of new cards: Add takes the colours and the italics, Insert the colours only.
    global.Setdfrontcolor(3);
    global.Setdbackcolor(5);
    global.Setfrontflag(1);
    global.Setbackflag(1);
    HWND dlg = OpenEditor();
    EXPECT_TRUE(s.Items(s.Control(dlg, IDD_CARDLIST)).empty());
    EXPECT_TRUE(s.Enabled(s.Control(dlg, IDD_ADD)));
    for (int id : {IDD_INSERT, IDD_DELETE, IDD_EDIT}) EXPECT_FALSE(s.Enabled(s.Control(dlg, id))) << id;

    const Step steps[] = {
        {"add to the empty list", -1, IDD_ADD, "uno", "one", {"uno"}, 0},
        {"add a second", -1, IDD_ADD, "dos", "two", {"uno", "dos"}, 0},
        {"add a third, the selection stays", -1, IDD_ADD, "tres", "three", {"uno", "dos", "tres"}, 0},
        {"insert at the top", 0, IDD_INSERT, "cero", "zero", {"cero", "uno", "dos", "tres"}, 0},
        {"delete the middle", 1, IDD_DELETE, nullptr, nullptr, {"cero", "dos", "tres"}, 1},
        {"edit the last", 2, IDD_EDIT, "cuatro", "four", {"cero", "dos", "cuatro"}, 2},
        {"delete the last", 2, IDD_DELETE, nullptr, nullptr, {"cero", "dos"}, 1},
        {"a double click edits", 0, kDoubleClick, "nada", "zero", {"nada", "dos"}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.button == kDoubleClick) {
            SelectEntry(dlg, step.select, true);
        } else {
            if (step.select >= 0) SelectEntry(dlg, step.select);
            s.ClickControl(dlg, step.button);
        }
        if (step.front) TypeCard(step.front, step.back);
        EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), step.list);
        EXPECT_EQ(Fronts(), step.list);
        EXPECT_EQ(s.Selection(s.Control(dlg, IDD_CARDLIST)), step.selection);
        for (int id : {IDD_ADD, IDD_INSERT, IDD_DELETE, IDD_EDIT}) EXPECT_TRUE(s.Enabled(s.Control(dlg, id))) << id;
    }
    CARD_CLASS::CARD_STRUCT inserted = Record(0), added = Record(1);
    EXPECT_EQ(Field(inserted.backtext, 21), "zero");
    EXPECT_EQ(inserted.frontcolor, 3);
    EXPECT_EQ(inserted.backcolor, 5);
    EXPECT_EQ(inserted.frontflag, 0);
    EXPECT_EQ(inserted.backflag, 0);
    EXPECT_EQ(Field(added.backtext, 21), "two");
    EXPECT_EQ(added.frontcolor, 3);
    EXPECT_EQ(added.backcolor, 5);
    EXPECT_EQ(added.frontflag, 1);
    EXPECT_EQ(added.backflag, 1);

    // OK closes; the list holds cards, so Save, Save as and Run are on.
    s.ClickControl(dlg, IDOK);
    EXPECT_FALSE(IsWindow(dlg));
    for (UINT id : {IDM_SAVE, IDM_SAVEAS, IDM_RUN}) EXPECT_FALSE(Grayed(id)) << id;

    // Opened again: the same entries, the first selected. Deleting every card empties the dialog, and
    // Escape closes it with the menu commands grayed again.
    dlg = OpenEditor();
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), (Texts{"nada", "dos"}));
    EXPECT_EQ(s.Selection(s.Control(dlg, IDD_CARDLIST)), 0);
    s.ClickControl(dlg, IDD_DELETE);
    s.ClickControl(dlg, IDD_DELETE);
    EXPECT_EQ(card.Getlen(), 0);
    EXPECT_TRUE(s.Items(s.Control(dlg, IDD_CARDLIST)).empty());
    EXPECT_EQ(s.Selection(s.Control(dlg, IDD_CARDLIST)), LB_ERR);
    for (int id : {IDD_INSERT, IDD_DELETE, IDD_EDIT}) EXPECT_FALSE(s.Enabled(s.Control(dlg, id))) << id;
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dlg));
    for (UINT id : {IDM_SAVE, IDM_SAVEAS, IDM_RUN}) EXPECT_TRUE(Grayed(id)) << id;
}

TEST_F(CardsEditTest, TextsAreCutAtTheirFieldsTypedOrPasted) {
    HWND dlg = OpenEditor();
    s.ClickControl(dlg, IDD_ADD);
    HWND editor = s.ActiveWindow();
    s.Type("abcdefghijklmnopqrstuvwxyz");  // 26 typed, 20 kept
    s.Press(VK_TAB);
    // A longer text pasted is cut at the limit too.
    ASSERT_TRUE(OpenClipboard(editor));
    EmptyClipboard();
    const char pasted[] = "0123456789012345678901234";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    lstrcpy((LPSTR)GlobalLock(block), pasted);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    s.Ctrl('v');
    EXPECT_EQ(s.Text(s.Control(editor, IDD_BACKTEXT)), "01234567890123456789");
    s.Press(VK_RETURN);
    CARD_CLASS::CARD_STRUCT stored = Record(0);
    EXPECT_EQ(std::string(stored.fronttext), "abcdefghijklmnopqrst");
    EXPECT_EQ(std::string(stored.backtext), "01234567890123456789");
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), (Texts{"abcdefghijklmnopqrst"}));
}

// The list is full at 668 cards (98-byte records in one block of at most 64 KB).
TEST_F(CardsEditTest, The668thCardIsAddedAndThe669thRefused) {
    ASSERT_TRUE(card.Alloc(667));
    card.LockUp();
    for (int16_t i = 0; i < 667; i++) wsprintf(card.Getfronttext(i), "card %d", i);
    card.LockDown();
    HWND dlg = OpenEditor();
    HWND list = s.Control(dlg, IDD_CARDLIST);
    EXPECT_EQ(s.Items(list).size(), 667u);
    EXPECT_EQ(s.Items(list)[666], "card 666");
    s.Screenshot(Shot("drillo-cardsedit-full.png"));

    s.ClickControl(dlg, IDD_ADD);
    TypeCard("the last", "one");
    ASSERT_EQ(card.Getlen(), 668);
    EXPECT_EQ(s.Items(list).size(), 668u);
    EXPECT_EQ(s.Items(list).back(), "the last");
    EXPECT_FALSE(s.Enabled(s.Control(dlg, IDD_ADD)));
    EXPECT_FALSE(s.Enabled(s.Control(dlg, IDD_INSERT)));
    EXPECT_TRUE(s.Enabled(s.Control(dlg, IDD_DELETE)));
    EXPECT_TRUE(s.Enabled(s.Control(dlg, IDD_EDIT)));

    // A click on the grayed button opens nothing; the command itself, however it comes, beeps and
    // changes nothing.
    s.ClickControl(dlg, IDD_ADD);
    EXPECT_EQ(s.ActiveWindow(), dlg);
    const int beeps = s.Beeps();
    SendMessage(dlg, WM_COMMAND, IDD_ADD, 0);
    SendMessage(dlg, WM_COMMAND, IDD_INSERT, 0);
    EXPECT_EQ(s.Beeps(), beeps + 2);
    EXPECT_EQ(s.ActiveWindow(), dlg);
    EXPECT_EQ(card.Getlen(), 668);
    EXPECT_EQ(Fronts(), s.Items(list));

    // One card fewer makes room again.
    s.ClickControl(dlg, IDD_DELETE);
    EXPECT_EQ(card.Getlen(), 667);
    EXPECT_TRUE(s.Enabled(s.Control(dlg, IDD_ADD)));
    EXPECT_TRUE(s.Enabled(s.Control(dlg, IDD_INSERT)));
    EXPECT_EQ(Fronts(), s.Items(list));
    s.ClickControl(dlg, IDOK);
}

// When no memory can be had for the first card, Add beeps and the dialog stays empty.
TEST_F(CardsEditTest, AddWithoutMemoryBeepsAndChangesNothing) {
    HWND dlg = OpenEditor();
    std::vector<HGLOBAL> taken;  // every memory handle there is
    for (HGLOBAL block; (block = GlobalAlloc(GMEM_MOVEABLE, 1)) != 0;) taken.push_back(block);
    ASSERT_FALSE(taken.empty());
    const int beeps = s.Beeps();
    s.ClickControl(dlg, IDD_ADD);
    EXPECT_EQ(s.Beeps(), beeps + 1);
    EXPECT_EQ(s.ActiveWindow(), dlg) << "no card editor opens";
    EXPECT_EQ(card.Getlen(), 0);
    EXPECT_TRUE(s.Items(s.Control(dlg, IDD_CARDLIST)).empty());
    for (int id : {IDD_INSERT, IDD_DELETE, IDD_EDIT}) EXPECT_FALSE(s.Enabled(s.Control(dlg, id))) << id;
    for (HGLOBAL block : taken) GlobalFree(block);
    s.ClickControl(dlg, IDD_ADD);
    TypeCard("uno", "one");
    EXPECT_EQ(Fronts(), (Texts{"uno"}));
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), (Texts{"uno"}));
}

TEST_F(CardsEditTest, SimpleEditorChangesOnlyTheTexts) {
    ASSERT_TRUE(card.Add());
    card.LockUp();
    CARD_CLASS::CARD_STRUCT* record = card.Getcard();
    lstrcpy(record->fronttext, "old");
    record->frontcolor = 6;
    record->frontflag = 0x81;
    lstrcpy(record->frontbmp, "front.bmp");
    lstrcpy(record->backwav, "back.wav");
    record->backcolor = 15;
    card.LockDown();
    const CARD_CLASS::CARD_STRUCT before = Record(0);

    HWND dlg = OpenEditor();
    s.ClickControl(dlg, IDD_EDIT);
    HWND editor = s.Window("Edit card (simple)");
    EXPECT_EQ(s.Text(s.Control(editor, IDD_FRONTTEXT)), "old");
    EXPECT_EQ(GetDlgItem(editor, IDD_FRONTCOLOR), 0);  // the simple template has texts only
    s.Type("new");                                     // the whole old text is selected, so this replaces it
    s.Press(VK_TAB);
    s.Type("Wednesday afternoons");  // all 20 characters fit the edit
    s.Screenshot(Shot("drillo-editcard-simple.png"));
    s.Press(VK_RETURN);

    CARD_CLASS::CARD_STRUCT after = Record(0);
    EXPECT_EQ(std::string(after.fronttext), "new");
    EXPECT_EQ(std::string(after.backtext), "Wednesday afternoons");
    std::memcpy(after.fronttext, before.fronttext, sizeof after.fronttext);
    std::memcpy(after.backtext, before.backtext, sizeof after.backtext);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "only the front text may change";
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), (Texts{"new"}));
}

TEST_F(CardsEditTest, ComplexEditorShowsAndStoresEveryField) {
    global.Setsimple(0);
    global.Setfrontflag(2);  // front bitmaps only
    global.Setbackflag(4);   // back waves only
    ASSERT_TRUE(card.Add());
    card.LockUp();
    CARD_CLASS::CARD_STRUCT* record = card.Getcard();
    lstrcpy(record->fronttext, "perro");
    lstrcpy(record->backtext, "dog");
    record->frontcolor = 2;
    record->backcolor = 9;
    record->backflag = 0x87;  // bits besides italics
    lstrcpy(record->frontbmp, "dog.bmp");
    lstrcpy(record->frontwav, "gone.wav");  // hidden, so it is cleared
    lstrcpy(record->backwav, "woof.wav");
    card.LockDown();

    HWND dlg = OpenEditor();
    s.ClickControl(dlg, IDD_EDIT);
    HWND editor = s.Window("Edit card (complex)");
    HWND front = s.Control(editor, IDD_FRONTCOLOR);
    Texts names(colornames, colornames + 15);
    EXPECT_EQ(s.Items(front), names);
    EXPECT_EQ(s.Items(s.Control(editor, IDD_BACKCOLOR)), names);
    EXPECT_EQ(s.Selection(front), 2);
    EXPECT_EQ(s.Selection(s.Control(editor, IDD_BACKCOLOR)), 9);
    EXPECT_EQ(s.Checked(s.Control(editor, IDD_FRONTITALICS)), 0u);
    EXPECT_EQ(s.Checked(s.Control(editor, IDD_BACKITALICS)), 1u);
    EXPECT_EQ(s.Text(s.Control(editor, IDD_FRONTBMP)), "dog.bmp");
    EXPECT_EQ(s.Text(s.Control(editor, IDD_BACKWAV)), "woof.wav");
    for (int id : {IDD_FRONTBMPLABEL, IDD_FRONTBMP, IDD_BACKWAVLABEL, IDD_BACKWAV})
        EXPECT_TRUE(s.Visible(s.Control(editor, id))) << id;
    for (int id : {IDD_FRONTWAVLABEL, IDD_FRONTWAV, IDD_BACKBMPLABEL, IDD_BACKBMP})
        EXPECT_FALSE(s.Visible(s.Control(editor, id))) << id;

    // A text of all 20 characters fits its edit whole.
    s.Type("Wednesday afternoons");
    // Front: the next colour with the Down key, italics on, a bitmap name longer than 8.3 cut to 12.
    s.Press(VK_TAB);  // to the front colour list
    ASSERT_EQ(s.Focus(), front);
    s.Press(VK_DOWN);
    s.ClickControl(editor, IDD_FRONTITALICS);
    s.Click(s.Control(editor, IDD_FRONTBMP));
    s.Press(VK_END);
    s.Type("picture");
    s.ClickControl(editor, IDD_BACKITALICS);
    s.Screenshot(Shot("drillo-editcard-complex.png"));
    s.Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(editor));

    CARD_CLASS::CARD_STRUCT after = Record(0);
    EXPECT_EQ(std::string(after.fronttext), "Wednesday afternoons");
    EXPECT_EQ(after.frontcolor, 3);
    EXPECT_EQ(after.frontflag, 1);
    EXPECT_EQ(std::string(after.frontbmp), "dog.bmppictu");
    EXPECT_EQ(std::string(after.frontwav), "");
    EXPECT_EQ(after.backcolor, 9);
    EXPECT_EQ(after.backflag, 0);
    EXPECT_EQ(std::string(after.backbmp), "");
    EXPECT_EQ(std::string(after.backwav), "woof.wav");
}

// A colour the lists do not offer leaves them without a selection; OK then keeps a valid index.
TEST_F(CardsEditTest, ColourWithoutAnEntryKeepsAValidIndex) {
    global.Setsimple(0);
    struct Case {
        BYTE stored;
        BYTE kept;
    } cases[] = {{15, 15}, {200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        card.Free();
        ASSERT_TRUE(card.Add());
        card.LockUp();
        card.Getcard()->frontcolor = c.stored;
        card.Getcard()->backcolor = c.stored;
        card.LockDown();
        HWND dlg = OpenEditor();
        s.ClickControl(dlg, IDD_EDIT);
        HWND editor = s.Window("Edit card (complex)");
        EXPECT_EQ(s.Selection(s.Control(editor, IDD_FRONTCOLOR)), CB_ERR);
        s.ClickControl(editor, IDOK);
        EXPECT_EQ(Record(0).frontcolor, c.kept);
        EXPECT_EQ(Record(0).backcolor, c.kept);
        s.ClickControl(dlg, IDOK);
    }
}

TEST_F(CardsEditTest, AFrontTextWithoutItsEndShowsOnlyItsField) {
    ASSERT_TRUE(card.Add());
    card.LockUp();
    std::memset(card.Getcard(), 'x', sizeof(CARD_CLASS::CARD_STRUCT));  // no NUL anywhere
    card.LockDown();
    HWND dlg = OpenEditor();
    EXPECT_EQ(s.Items(s.Control(dlg, IDD_CARDLIST)), (Texts{std::string(20, 'x')}));
    s.ClickControl(dlg, IDD_EDIT);
    HWND editor = s.Window("Edit card (simple)");
    EXPECT_EQ(s.Text(s.Control(editor, IDD_BACKTEXT)), std::string(20, 'x'));
    s.Press(VK_RETURN);
    EXPECT_EQ(Record(0).fronttext[20], 0);
    s.Press(VK_RETURN);
}

}  // namespace
