// The results of a drill: right answers out of those given, the percentage, and a face.
#include "drillod.h"
#include "drillog.h"
#include "wndclass.h"

namespace {

int16_t p = 0;  // the percentage shown, kept for the paints

}  // namespace

BOOL RESULTS(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        char score[40];
        wsprintfn(score, sizeof score, "%d out of %d", int(global.Getcorrect()), int(global.Getguess()));
        dialog.SetText(IDD_RESULTSCORE, score);
        // In 32 bits, so that a long drill's count times 100 does not overflow.
        const LONG guess = global.Getguess();
        p = guess ? int16_t(LONG(global.Getcorrect()) * 100L / guess) : 0;
        dialog.SetInt(IDD_RESULTSPERCENT, UINT(uint16_t(p)), FALSE);
        return TRUE;
    }
    case WM_PAINT:
        PaintPicture(GetDlgItem(hdlg, IDD_RESULTSFACE), global.Gethface(p < 70 ? 1 : 0), 20, 20);
        return FALSE;
    case WM_COMMAND:
        if (wparam == IDOK || wparam == IDCANCEL) dialog.End(0);
        return TRUE;
    default: return FALSE;
    }
}
