// The flash card dialog: one side of the drilled card, its sound, and on the front the answer buttons
// labelled with back texts of this and other cards.
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillof.h"
#include "drillog.h"
#include "drillo_review.h"
#include "wndclass.h"

namespace {

const int kSlots = 4;

int16_t side = 0;       // the side of the open dialog: 0 front, 1 back
int16_t but = 0;        // the slot that holds the drilled card's own back text
int16_t answered = -1;  // the slot pressed on the last front, -1 for none

// The side's sound, when the Sound option and the side's WAVs switch are on. Played to its end before
// the card shows; a file that cannot be played is silent.
void PlaySideSound() {
    if (!(global.Getsound() & 1)) return;
    const BOOL enabled = side ? global.GetbackWAV() : global.GetfrontWAV();
    char wave[13];
    lstrcpyn(wave, side ? card.Getbackwav() : card.Getfrontwav(), sizeof wave);
    if (!enabled || !wave[0]) return;
    char file[OFS_MAXPATHNAME];
    CardFilePath(wave, file, sizeof file);
    sndPlaySound(file, SND_SYNC | SND_NODEFAULT);
}

// Fills the answer slots: the drilled card's back text on a random slot, other cards' on the rest,
// no card twice. Returns the number of slots filled.
int16_t FillAnswers(DIALOGBOXWINDOW_CLASS& dialog) {
    const int16_t buttons = global.Getbuttons();
    const int16_t len = int16_t(card.Getlen());
    const int16_t drilled = int16_t(card.Getpnt());
    int16_t placed[kSlots];
    but = RandomIndex(buttons);
    for (int16_t n = 0; n < buttons; n++) {
        int16_t k = drilled;
        if (n != but) {
            bool taken;
            do {
                k = RandomIndex(len);
                taken = k == drilled;
                for (int16_t below = 0; below < n; below++) taken = taken || placed[below] == k;
            } while (taken);
        }
        placed[n] = k;
        char text[21];
        lstrcpyn(text, card.Getbacktext(k), sizeof text);
        dialog.SetText(IDD_ANSWER + n, text);
    }
    return buttons;
}

// The dialog has no caption, but a screen reader reads its window text as its name: the card list's
// file name (or "Flash card"), on the back after an answer whether it was right.
void NameForScreenReaders(HWND hdlg) {
    if ((GetWindowLong(hdlg, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        return;  // a graded back: its caption names the grades
    if (side == 1 && answered >= 0) {
        SetWindowText(hdlg, answered == but ? "Right answer" : "Wrong answer");
        return;
    }
    LPCSTR name = global.Getfilename();
    for (LPCSTR c = name; *c; c++)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    SetWindowText(hdlg, *name ? name : "Flash card");
}

void Initialize(HWND hdlg, LPARAM lparam) {
    MOVEWINDOW_CLASS move;
    move.StartCenter(hdlg);
    side = int16_t(LOWORD(lparam));
    if (side == 0) answered = -1;
    NameForScreenReaders(hdlg);
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    int16_t filled = 0;
    if (global.Getsimple() == 0) {
        card.LockUp();
        PlaySideSound();
        if (ShowsAnswerButtons(side)) filled = FillAnswers(dialog);
        card.LockDown();
    }
    for (int16_t n = filled; n < kSlots; n++) dialog.HideItem(IDD_ANSWER + n);
}

// Whether a button at a comes before one at b in reading order: rows from the top, left to right in a row.
bool ReadsBefore(const RECT& a, const RECT& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; }

// The answer button shown at place index of the reading order, 0 when fewer are shown.
HWND ShownAnswer(HWND hdlg, int index) {
    HWND shown[kSlots];
    RECT place[kSlots];
    int count = 0;
    for (int n = 0; n < kSlots; n++) {
        HWND button = GetDlgItem(hdlg, IDD_ANSWER + n);
        if (!button || !IsWindowVisible(button)) continue;
        shown[count] = button;
        GetWindowRect(button, &place[count]);
        count++;
    }
    for (int i = 0; i < count; i++) {
        int before = 0;
        for (int j = 0; j < count; j++) before += ReadsBefore(place[j], place[i]);
        if (before == index) return shown[i];
    }
    return 0;
}

// The digit keys 1 to 4 press the first to fourth answer button shown, as a click does. The buttons
// stay out of the Tab order, so Enter never answers.
void PressAnswer(HWND hdlg, int index) {
    HWND button = ShownAnswer(hdlg, index);
    if (button) SendMessage(hdlg, WM_COMMAND, WPARAM(GetDlgCtrlID(button)), MAKELPARAM(button, BN_CLICKED));
}

}  // namespace

BOOL ShowsAnswerButtons(int side) {
    const int buttons = global.Getbuttons();
    // More slots than the dialog has come only from a damaged file: no buttons then.
    return global.Getsimple() == 0 && side == 0 && buttons != 0 && buttons <= kSlots && buttons <= card.Getlen();
}

BOOL FLASHCARD(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    DIALOGBOXWINDOW_CLASS dialog(hdlg);
    switch (message) {
    case WM_INITDIALOG: Initialize(hdlg, lparam); return TRUE;
    case WM_PAINT: global.PaintCard(hdlg, side); return FALSE;
    case WM_CHAR:
        if (wparam < '1' || wparam > '4') return FALSE;
        if (side == 1 && ReviewGradesBack()) {
            ReviewGrade(int(wparam - '0'));
            dialog.End(1);
            return TRUE;
        }
        PressAnswer(hdlg, int(wparam - '1'));
        return TRUE;
    case WM_LBUTTONDOWN:
        if (!ShowsAnswerButtons(side)) dialog.End(1);
        return TRUE;
    case WM_COMMAND:
        if (wparam == IDOK) {
            dialog.End(1);
        } else if (wparam == IDCANCEL) {
            dialog.End(0);
        } else if (wparam >= IDD_ANSWER && wparam < IDD_ANSWER + kSlots) {
            answered = int16_t(wparam - IDD_ANSWER);
            const BOOL right = answered == but;
            if (right) global.Inccorrect();
            ReviewAnswer(right);
            global.Incguess();
            dialog.End(1);
        }
        return TRUE;
    default: return FALSE;
    }
}
