// Drillo's dialog procedures.
#include "drillod.h"

#include "drillog.h"
#include "wndclass.h"
#include "wnddb.h"

BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        // The box that greets the user at start carries the product title.
        if (!global.Getstart()) SetWindowText(hdlg, "Quizzle");
        return TRUE;
    }
    case WM_PAINT: {
        HWND picture = GetDlgItem(hdlg, IDD_ABOUTPICTURE);
        RECT rect;
        GetClientRect(picture, &rect);
        // Let the frame control paint itself first; the picture goes over it.
        InvalidateRect(picture, nullptr, TRUE);
        UpdateWindow(picture);
        BITMAP_CLASS bitmap;
        bitmap.Get(picture);
        bitmap.Setup(global.Gethabout());
        bitmap.Stretch(0, 0, rect.right, rect.bottom, 0, 0, 128, 64);
        bitmap.Release();
        bitmap.Cleanup();
        return FALSE;
    }
    case WM_COMMAND:
        if (wparam == IDOK || wparam == IDCANCEL) EndDialog(hdlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
