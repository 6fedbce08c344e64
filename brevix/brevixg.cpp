// The status dialog: one line of the file list per timer tick, and the gauge of the files done.
#include "brevixd.h"

#include "brevix.h"
#include "brevixf.h"
#include "brevixs.h"

namespace {

const UINT kTick = 100;      // milliseconds between two lines of the file list
const UINT kLastLook = 500;  // the full gauge stays this long before the dialog closes

TIMER_CLASS statustimer;
WORD timerstarted = 0;
BYTE ending = 0;   // the step is over; the dialog ends at the next tick
BYTE copying = 0;  // a tick is copying: its timer is stopped already
BYTE asking = 0;   // the quit question is up

void SetItemString(HWND hdlg, int id, UINT string) {
    char text[64] = {};
    hinstance.LoadString(string, text, sizeof text);
    SetDlgItemText(hdlg, id, text);
}

void StartCopying(HWND hdlg) {
    disk = 0;
    stepresult = 0;
    quit = 0;
    filesdone = 0;
    if (hard) {
        copying = 1;
        InstallFile(hdlg, "setup.exe", FALSE);
        copying = 0;
    }
}

void Tick(HWND hdlg) {
    if (copying) return;  // a file in hand looks at its messages; the timer waits for it
    statustimer.Kill();
    if (ending) {
        EndDialog(hdlg, quit ? int(ERROR_QUIT) : int(stepresult));
        return;
    }
    if (filesdone < filestotal && stepresult == 0 && quit == 0) {
        copying = 1;
        CopyNextFile(hdlg);
        copying = 0;
        statustimer.Set(hdlg, kTick, nullptr);
        return;
    }
    copying = 1;
    PlaceWaitingFiles(hdlg);
    copying = 0;
    if (quit == 0 && stepresult == 0) UpdateGauge(hdlg);
    // The last look at the gauge: one more tick of half a second, the dialog still painting.
    ending = 1;
    statustimer.Set(hdlg, kLastLook, nullptr);
}

// Escape, Alt+F4 or the window's close button: the quit question, with the step held still while it
// is up (a copy in hand waits in its progress call; between files the timer is stopped). Yes ends the
// step at the next tick with code 7.
void AskToQuit(HWND hdlg) {
    if (asking || quit || ending) return;
    asking = 1;
    if (!copying) statustimer.Kill();
    if (QuitInstallation(hdlg)) {
        quit = 1;
        stepresult = ERROR_QUIT;
    }
    if (!copying) statustimer.Set(hdlg, kTick, nullptr);
    asking = 0;
}

}  // namespace

HWND statusdialog = 0;

BOOL STATUS(HWND hdlg, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        MOVEWINDOW_CLASS move;
        move.StartCenter(hdlg);
        char text[64] = {};
        hinstance.LoadString(IDS_STATUS, text, sizeof text);
        SetWindowText(hdlg, text);
        SetItemString(hdlg, IDC_SOURCELABEL, IDS_SOURCEFILE);
        SetItemString(hdlg, IDC_DESTINATIONLABEL, IDS_DESTINATIONFILE);
        timerstarted = 0;
        ending = 0;
        statusdialog = hdlg;
        statustimer.Sethinstance(hinstance.Gethinstance());
        StartCopying(hdlg);
        return TRUE;
    }
    case WM_PAINT:
        UpdateGauge(hdlg);
        if (!timerstarted) {
            // The copying starts once the dialog has been seen.
            timerstarted = 1;
            statustimer.Set(hdlg, kTick, nullptr);
        }
        return FALSE;
    case WM_TIMER: Tick(hdlg); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDCANCEL) AskToQuit(hdlg);
        return TRUE;
    case WM_CLOSE: AskToQuit(hdlg); return TRUE;
    case WM_DESTROY:
        statustimer.Kill();
        statusdialog = 0;
        return FALSE;
    default: return FALSE;
    }
}

int16_t CopyWithoutDialog() {
    StartCopying(0);
    while (filesdone < filestotal && stepresult == 0 && quit == 0) CopyNextFile(0);
    PlaceWaitingFiles(0);
    return quit ? int16_t(ERROR_QUIT) : stepresult;
}

void UpdateGauge(HWND hdlg) {
    if (!hdlg) return;
    HWND gauge = GetDlgItem(hdlg, IDC_GAUGE);
    RECT rect;
    GetClientRect(gauge, &rect);
    InvalidateRect(gauge, nullptr, TRUE);
    UpdateWindow(gauge);
    PaintGauge(gauge, rect);
}

void PaintGauge(HWND hwnd, const RECT& rect) {
    DC_CLASS dc;
    HDC hdc = dc.Get(hwnd);
    if (!hdc) return;
    const DWORD total = filestotal ? filestotal : 1;
    const int done = int(DWORD(rect.right) * filesdone / total);
    const int percent = int(DWORD(filesdone) * 100 / total);

    // White inside the default pen's black outline, then the done part in magenta.
    BRUSH_CLASS brush;
    brush.Sethdc(hdc);
    brush.SelectSolid(255, 255, 255);
    brush.Rectangle(0, 0, rect.right, rect.bottom);
    brush.Select();
    brush.Delete();
    brush.SelectSolid(255, 0, 255);
    brush.Rectangle(0, 0, done, rect.bottom);
    brush.Select();
    brush.Delete();

    char text[16];
    wsprintfn(text, sizeof text, "%d%%", percent);
    SetTextColor(hdc, RGB(0, 0, 255));
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, rect.right / 2 - 4, 4, text, lstrlen(text));
    dc.Release();
}
