// The colour lists of the card editor and the setup dialog.
#include "drillod.h"

#include "drillog.h"
#include "wndclass.h"

void AddColorNames(HWND hdlg, int frontlist, int backlist) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    for (int i = 0; i < 15; i++) {
        dialog.ComboboxAdd(frontlist, colornames[i]);
        dialog.ComboboxAdd(backlist, colornames[i]);
    }
}

BYTE ColorFromList(HWND hdlg, int list, BYTE previous) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    const int16_t selected = dialog.ComboboxGetsel(list);
    if (selected >= 0 && selected < 15) return BYTE(selected);
    // No entry is chosen when the colour was WHITE or damaged: keep a colour, never store a stray byte.
    return previous < 16 ? previous : 0;
}
