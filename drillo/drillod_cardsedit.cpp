// The card list editor: list box 220 holds one entry per card, in card order, showing its front text.
// Every button changes the card list and the list box together.
#include "drillod.h"

#include "drillo.h"
#include "drilloc.h"
#include "drillog.h"
#include "wndclass.h"

namespace {

// The records lie in one block of at most 64 KB.
const WORD kMaxCards = WORD(0xFFFF / sizeof(CARD_CLASS::CARD_STRUCT));

// The front text of the current card as the list shows it (held to its field even without a NUL).
struct FRONTTEXT_CLASS {
    char text[sizeof(CARD_CLASS::CARD_STRUCT::fronttext)];
    FRONTTEXT_CLASS() {
        card.LockUp();
        lstrcpyn(text, card.Getfronttext(), sizeof text);
        card.LockDown();
    }
};

// Insert, Delete and Edit need a card; Add and Insert need room for one more.
void EnableButtons(DIALOGBOXWINDOW_CLASS& dialog) {
    const BOOL filled = card.Getlen() != 0;
    const BOOL room = card.Getlen() < kMaxCards;
    dialog.EnableItem(IDD_ADD, room);
    dialog.EnableItem(IDD_INSERT, filled && room);
    dialog.EnableItem(IDD_DELETE, filled);
    dialog.EnableItem(IDD_EDIT, filled);
    // A button disabled while it had the focus leaves the dialog without one, deaf to the keyboard.
    if (!GetFocus()) SendMessage(dialog.Gethwnd(), WM_NEXTDLGCTL, dialog.GetItem(room ? IDD_ADD : IDD_CARDLIST), TRUE);
}

// Whether the card editor stored the current card (OK) or left it as it was (Escape).
BOOL RunCardEditor(HWND hdlg) {
    DIALOGBOX_CLASS editor(global.Gethinstance(), hdlg);
    return editor.DialogBox(EDITITEM, global.Getsimple() ? "EDITCARDDB" : "EDITITEMDB") == CARDEDITOR_STORED;
}

// Runs the card editor on the blank card just made at index at. A card left without texts (Escape, or
// OK with both texts empty) is taken out again: the list is as it was. TRUE when the card stays.
BOOL FillNewCard(HWND hdlg, int16_t at) {
    if (RunCardEditor(hdlg)) {
        card.LockUp();
        const BOOL blank = !card.Getfronttext()[0] && !card.Getbacktext()[0];
        card.LockDown();
        if (!blank) return TRUE;
    }
    card.Delete(at);
    return FALSE;
}

// The selected entry when it is that of a card, else -1.
int16_t SelectedCard(DIALOGBOXWINDOW_CLASS& dialog) {
    const int16_t selected = dialog.ListboxGetsel(IDD_CARDLIST);
    return (selected >= 0 && WORD(selected) < card.Getlen()) ? selected : -1;
}

void Open(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    EnableButtons(dialog);
    if (card.Getlen() == 0) return;
    char text[sizeof(CARD_CLASS::CARD_STRUCT::fronttext)];
    card.LockUp();
    for (int16_t i = 0; WORD(i) < card.Getlen(); i++) {
        lstrcpyn(text, card.Getfronttext(i), sizeof text);
        dialog.ListboxAdd(IDD_CARDLIST, text);
    }
    card.LockDown();
    dialog.ListboxSetsel(IDD_CARDLIST, 0);
}

void Add(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    const WORD before = card.Getlen();
    if (before >= kMaxCards || !card.Add()) {
        MessageBeep(0);
        return;
    }
    card.LockUp();
    card.Setfrontcolor(global.Getdfrontcolor());
    card.Setfrontflag(global.GetfrontITALICS());
    card.Setbackcolor(global.Getdbackcolor());
    card.Setbackflag(global.GetbackITALICS());
    card.LockDown();
    if (!FillNewCard(hdlg, int16_t(before))) return;
    dialog.ListboxAdd(IDD_CARDLIST, FRONTTEXT_CLASS().text);
    if (before == 0) dialog.ListboxSetsel(IDD_CARDLIST, 0);
    EnableButtons(dialog);
}

void Insert(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    const int16_t at = SelectedCard(dialog);
    if (at < 0) return;
    if (card.Getlen() >= kMaxCards || !card.Insert(at)) {
        MessageBeep(0);
        return;
    }
    // Unlike Add, Insert gives the new card the default colours only, not the italics.
    card.LockUp();
    card.Setfrontcolor(global.Getdfrontcolor());
    card.Setbackcolor(global.Getdbackcolor());
    card.LockDown();
    if (!FillNewCard(hdlg, at)) return;
    dialog.ListboxInsert(IDD_CARDLIST, at, FRONTTEXT_CLASS().text);
    dialog.ListboxSetsel(IDD_CARDLIST, at);
    EnableButtons(dialog);
}

void Delete(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    const int16_t at = SelectedCard(dialog);
    if (at < 0 || !card.Delete(at)) return;
    dialog.ListboxDelete(IDD_CARDLIST, at);
    if (card.Getlen()) dialog.ListboxSetsel(IDD_CARDLIST, WORD(at) < card.Getlen() ? at : card.Getlen() - 1);
    EnableButtons(dialog);
}

void Edit(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    const int16_t at = SelectedCard(dialog);
    if (at < 0) return;
    card.Setpnt(at);
    RunCardEditor(hdlg);
    dialog.ListboxDelete(IDD_CARDLIST, at);
    dialog.ListboxInsert(IDD_CARDLIST, at, FRONTTEXT_CLASS().text);
    dialog.ListboxSetsel(IDD_CARDLIST, at);
}

}  // namespace

BOOL CARDSEDIT(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        Open(hdlg);
        return TRUE;
    }
    case WM_COMMAND:
        switch (wparam) {
        case IDD_ADD: Add(hdlg); break;
        case IDD_INSERT: Insert(hdlg); break;
        case IDD_DELETE: Delete(hdlg); break;
        case IDD_EDIT: Edit(hdlg); break;
        case IDD_CARDLIST:
            // A double click on a card edits it, as Edit does.
            if (HIWORD(lparam) == LBN_DBLCLK) Edit(hdlg);
            break;
        case IDD_HELP: HELP_CLASS(hdlg, szHelpFile).Help(HELPID_CARDSEDIT); break;
        case IDOK:
        case IDCANCEL:
            // Every change is already in the card list: nothing to store or undo.
            EndDialog(hdlg, 0);
            break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}
