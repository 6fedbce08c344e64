// The setup dialog: the drill settings in global, stored only on OK. In simple mode the controls that
// only complex mode uses (ids 244 to 262) are hidden; they keep their states and are stored all the same.
#include "drillod.h"

#include "drillo.h"
#include "drillog.h"
#include "wndclass.h"

namespace {

// Check boxes of one side's switches, in bit order: italics (1), bitmaps (2), waves (4).
const int kFrontSwitches[3] = {IDD_FRONTITALICS, IDD_FRONTBMPS, IDD_FRONTWAVS};
const int kBackSwitches[3] = {IDD_BACKITALICS, IDD_BACKBMPS, IDD_BACKWAVS};

// Bit n of flags drives box n: flags 5 (binary 101) checks italics and waves and clears bitmaps.
// Bits above the third are ignored.
void ShowSwitches(DIALOGBOXWINDOW_CLASS& dialog, const int (&boxes)[3], BYTE flags) {
    for (int bit = 0; bit < 3; bit++) dialog.CheckButton(boxes[bit], (flags >> bit) & 1);
}

// The inverse of ShowSwitches. It builds the byte from zero, so any higher bits held in the
// setting before are gone after an OK.
BYTE ReadSwitches(DIALOGBOXWINDOW_CLASS& dialog, const int (&boxes)[3]) {
    BYTE flags = 0;
    for (int bit = 0; bit < 3; bit++)
        if (dialog.IsButtonChecked(boxes[bit])) flags = BYTE(flags | (1 << bit));
    return flags;
}

void Open(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    // The subtraction picks the radio button: 241 - 1 = 240 is Simple, 241 - 0 = 241 is Complex.
    // It relies on the two ids being adjacent and the setting being 0 or 1; the vertical setting
    // below works the same way.
    dialog.CheckRadio(IDD_SIMPLE, IDD_COMPLEX, IDD_COMPLEX - global.Getsimple());
    // The lists must be filled before ComboboxSetsel below can select an entry by its colour
    // index.
    AddColorNames(hdlg, IDD_FRONTCOLOR, IDD_BACKCOLOR);
    dialog.CheckRadio(IDD_VERTICAL, IDD_HORIZONTAL, IDD_HORIZONTAL - global.Getvertical());
    dialog.ComboboxSetsel(IDD_FRONTCOLOR, global.Getdfrontcolor());
    ShowSwitches(dialog, kFrontSwitches, global.Getfrontflag());
    dialog.ComboboxSetsel(IDD_BACKCOLOR, global.Getdbackcolor());
    ShowSwitches(dialog, kBackSwitches, global.Getbackflag());
    // 0 and 1 both show "None".
    const int buttons = global.Getbuttons();
    // With no one-button choice, counts 2, 3 and 4 map to ids 249, 250 and 251, one less than the
    // count above IDD_NONE.
    dialog.CheckRadio(IDD_NONE, IDD_FOUR, IDD_NONE + (buttons ? buttons - 1 : 0));
    if (global.Getall()) {
        dialog.CheckRadio(IDD_TEN, IDD_CUSTOM, IDD_ALL);
    } else if (global.Getcards() == 10) {
        dialog.CheckRadio(IDD_TEN, IDD_CUSTOM, IDD_TEN);
    } else if (global.Getcards() == 20) {
        dialog.CheckRadio(IDD_TEN, IDD_CUSTOM, IDD_TWENTY);
    } else {
        dialog.CheckRadio(IDD_TEN, IDD_CUSTOM, IDD_CUSTOM);
        dialog.SetInt(IDD_CUSTOMCOUNT, UINT(uint16_t(global.Getcards())), FALSE);
    }
    // Goes through the dialog procedure, so opening in simple mode hides the controls by the same
    // path as a click on Simple.
    if (global.Getsimple()) SendMessage(hdlg, WM_COMMAND, IDD_SIMPLE, 0);
}

// Simple hides the complex-only controls, Complex shows them.
void ChooseMode(HWND hdlg, int mode) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    // Walks every id from 244 to 262, so a control given an id in this range follows the mode. The
    // Vertical and Horizontal buttons, 242 and 243, lie below it and stay as they are.
    for (int id = IDD_TEN; id <= IDD_BACKLABEL; id++) {
        if (mode == IDD_SIMPLE) dialog.HideItem(id);
        else dialog.ShowItem(id);
    }
}

void Store(HWND hdlg) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    global.Setsimple(dialog.IsButtonChecked(IDD_SIMPLE) ? 1 : 0);
    if (dialog.IsButtonChecked(IDD_ALL)) {
        global.Setall(1);
    } else {
        // The card count is stored only on this branch; choosing All leaves the earlier count in
        // global.
        global.Setall(0);
        if (dialog.IsButtonChecked(IDD_TEN)) global.Setcards(10);
        else if (dialog.IsButtonChecked(IDD_TWENTY)) global.Setcards(20);
        else global.Setcards(int16_t(dialog.GetInt(IDD_CUSTOMCOUNT, TRUE)));
    }
    global.Setvertical(dialog.IsButtonChecked(IDD_VERTICAL) ? 1 : 0);
    static const BYTE kButtons[4] = {0, 2, 3, 4};
    // Finds the checked button's position: with Three checked the loop stops at 2, and kButtons[2]
    // is 3. The last position is not tested, so Four is also the result when none is checked.
    int checked = 0;
    while (checked < 3 && !dialog.IsButtonChecked(IDD_NONE + checked)) checked++;
    global.Setbuttons(kButtons[checked]);
    global.Setdfrontcolor(ColorFromList(hdlg, IDD_FRONTCOLOR, global.Getdfrontcolor()));
    global.Setfrontflag(ReadSwitches(dialog, kFrontSwitches));
    global.Setdbackcolor(ColorFromList(hdlg, IDD_BACKCOLOR, global.Getdbackcolor()));
    global.Setbackflag(ReadSwitches(dialog, kBackSwitches));
}

}  // namespace

BOOL CARDSSETUP(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        Open(hdlg);
        return TRUE;
    }
    case WM_COMMAND:
        switch (wparam) {
        case IDD_SIMPLE:
        // Only visibility changes here; global keeps its old mode until OK.
        case IDD_COMPLEX: ChooseMode(hdlg, int(wparam)); break;
        case IDOK:
            Store(hdlg);
            EndDialog(hdlg, 1);
            break;
        case IDCANCEL: EndDialog(hdlg, 0); break;
        case IDD_SETUPHELP: HELP_CLASS(hdlg, szHelpFile).Help(HELPID_SETUP); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}
