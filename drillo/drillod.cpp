// Drillo's dialog procedures.
#include "drillod.h"

#include "drillog.h"
#include "wndclass.h"
#include "wnddb.h"

void PaintPicture(HWND control, HBITMAP picture, int width, int height) {
    RECT rect;
    GetClientRect(control, &rect);
    // Let the control paint itself first; the picture goes over it.
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
    BITMAP_CLASS bitmap;
    bitmap.Get(control);
    bitmap.Setup(picture);
    bitmap.Stretch(0, 0, rect.right, rect.bottom, 0, 0, width, height);
    bitmap.Release();
    bitmap.Cleanup();
}

BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        // The box that greets the user at start carries the product title.
        if (!global.Getstart()) SetWindowText(hdlg, "Quizzle");
        return TRUE;
    }
    case WM_PAINT: PaintPicture(GetDlgItem(hdlg, IDD_ABOUTPICTURE), global.Gethabout(), 128, 64); return FALSE;
    case WM_COMMAND:
        if (wparam == IDOK || wparam == IDCANCEL) EndDialog(hdlg, 0);
        return TRUE;
    default: return FALSE;
    }
}
