// The card editor: one procedure for the simple template (texts) and the complex one (texts, colours,
// italics, bitmap and wave names). OK puts the values straight into the current card; Escape leaves
// the card as it was.
#include "drillod.h"

#include <initializer_list>

#include "drillo.h"
#include "drilloc.h"
#include "drillog.h"
#include "wndclass.h"

namespace {

const int kTextWidth = sizeof(CARD_CLASS::CARD_STRUCT::fronttext);  // 20 characters and a NUL
const int kFileWidth = sizeof(CARD_CLASS::CARD_STRUCT::frontbmp);   // an 8.3 name and a NUL

// Shows a field of the record; a field that lost its NUL (a damaged file) shows only its own bytes.
void ShowField(DIALOGBOXWINDOW_CLASS& dialog, int id, LPCSTR field, int width) {
    char text[kTextWidth];
    lstrcpyn(text, field, width);
    dialog.SetText(id, text);
}

// A file name edit and its label: filled when the setup uses that kind of file on that side, else
// hidden (and so left empty).
void ShowFile(DIALOGBOXWINDOW_CLASS& dialog, BOOL used, int label, int id, LPCSTR field) {
    if (used) {
        ShowField(dialog, id, field, kFileWidth);
    } else {
        dialog.HideItem(label);
        dialog.HideItem(id);
    }
}

void LimitEdit(HWND hdlg, int id, int width) { SendDlgItemMessage(hdlg, id, EM_LIMITTEXT, WPARAM(width - 1), 0); }

void Open(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    LimitEdit(hdlg, IDD_FRONTTEXT, kTextWidth);
    LimitEdit(hdlg, IDD_BACKTEXT, kTextWidth);
    card.LockUp();
    ShowField(dialog, IDD_FRONTTEXT, card.Getfronttext(), kTextWidth);
    ShowField(dialog, IDD_BACKTEXT, card.Getbacktext(), kTextWidth);
    if (!global.Getsimple()) {
        for (int id : {IDD_FRONTBMP, IDD_FRONTWAV, IDD_BACKBMP, IDD_BACKWAV}) LimitEdit(hdlg, id, kFileWidth);
        AddColorNames(hdlg, IDD_FRONTCOLOR, IDD_BACKCOLOR);
        dialog.ComboboxSetsel(IDD_FRONTCOLOR, card.Getfrontcolor());
        dialog.CheckButton(IDD_FRONTITALICS, card.GetfrontITALICS());
        ShowFile(dialog, global.GetfrontBMP(), IDD_FRONTBMPLABEL, IDD_FRONTBMP, card.Getfrontbmp());
        ShowFile(dialog, global.GetfrontWAV(), IDD_FRONTWAVLABEL, IDD_FRONTWAV, card.Getfrontwav());
        dialog.ComboboxSetsel(IDD_BACKCOLOR, card.Getbackcolor());
        dialog.CheckButton(IDD_BACKITALICS, card.GetbackITALICS());
        ShowFile(dialog, global.GetbackBMP(), IDD_BACKBMPLABEL, IDD_BACKBMP, card.Getbackbmp());
        ShowFile(dialog, global.GetbackWAV(), IDD_BACKWAVLABEL, IDD_BACKWAV, card.Getbackwav());
    }
    card.LockDown();
}

void Store(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    card.LockUp();
    CARD_CLASS::LPCARDSTRUCT record = card.Getcard();
    if (record) {
        dialog.GetText(IDD_FRONTTEXT, record->fronttext, kTextWidth);
        dialog.GetText(IDD_BACKTEXT, record->backtext, kTextWidth);
        if (!global.Getsimple()) {
            card.Setfrontcolor(ColorFromList(hdlg, IDD_FRONTCOLOR, card.Getfrontcolor()));
            card.Setfrontflag(dialog.IsButtonChecked(IDD_FRONTITALICS) ? 1 : 0);
            dialog.GetText(IDD_FRONTBMP, record->frontbmp, kFileWidth);
            dialog.GetText(IDD_FRONTWAV, record->frontwav, kFileWidth);
            card.Setbackcolor(ColorFromList(hdlg, IDD_BACKCOLOR, card.Getbackcolor()));
            card.Setbackflag(dialog.IsButtonChecked(IDD_BACKITALICS) ? 1 : 0);
            dialog.GetText(IDD_BACKBMP, record->backbmp, kFileWidth);
            dialog.GetText(IDD_BACKWAV, record->backwav, kFileWidth);
        }
    }
    card.LockDown();
}

}  // namespace

BOOL EDITITEM(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        Open(hdlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (wparam == IDOK) {
            Store(hdlg);
            EndDialog(hdlg, CARDEDITOR_STORED);
        } else if (wparam == IDCANCEL) {
            EndDialog(hdlg, CARDEDITOR_CANCELLED);
        } else if (wparam == IDD_HELP) {
            HELP_CLASS(hdlg, szHelpFile).Help(HELPID_EDITCARD);
        }
        return TRUE;
    default: return FALSE;
    }
}
