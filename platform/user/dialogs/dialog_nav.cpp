// The dialog manager's keyboard: Tab and Shift+Tab over WS_TABSTOP controls, arrows within a WS_GROUP
// group, Enter for the default push button, Escape for IDCANCEL, and mnemonics.
#include <cctype>

#include "user/dialogs/dialog_internal.h"
#include "win16/kernel.h"

namespace dialogs {

namespace {

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

bool CanTakeFocus(HWND ctl) {
    DWORD style = StyleOf(ctl);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

int IndexOf(const std::vector<HWND>& controls, HWND ctl) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == ctl) return int(i);
    // A control's own child (a combo box's edit) stands for the control.
    for (HWND up = ctl ? GetParent(ctl) : 0; up; up = GetParent(up))
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == up) return int(i);
    return -1;
}

// The character after the single "&" of a text, lower-cased; 0 when there is none.
char MnemonicOf(HWND ctl) {
    char text[256];
    GetWindowText(ctl, text, sizeof text);
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

void SendCommand(HWND dlg, int id, HWND ctl) { SendMessage(dlg, WM_COMMAND, WPARAM(id), MAKELPARAM(ctl, BN_CLICKED)); }

// Enter: a focused push button, else the default button (DM_GETDEFID), else IDOK.
void PressDefault(HWND dlg) {
    HWND focus = GetFocus();
    UINT code = DialogCode(focus, nullptr);
    if (focus && IsChild(dlg, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focus)) SendCommand(dlg, GetDlgCtrlID(focus), focus);
        return;
    }
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    int id = HIWORD(def) == DC_HASDEFID ? int16_t(LOWORD(def)) : IDOK;
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendCommand(dlg, id, button);
}

// A mnemonic: the control whose text has it. A static hands the focus to the next control that can
// take it; a push button is pressed; a check box or radio button gets the focus and is pressed.
bool ChooseMnemonic(HWND dlg, char letter) {
    letter = char(std::tolower(static_cast<unsigned char>(letter)));
    if (!letter) return false;
    std::vector<HWND> controls = Controls(dlg);
    HWND focus = GetFocus();
    int start = IndexOf(controls, focus);
    int n = int(controls.size());
    for (int step = 1; step <= n; ++step) {
        HWND ctl = controls[size_t((start + step + n) % n)];
        if (!(StyleOf(ctl) & WS_VISIBLE)) continue;
        if (MnemonicOf(ctl) != letter) continue;
        UINT code = DialogCode(ctl, nullptr);
        if (code & DLGC_STATIC) {
            int at = IndexOf(controls, ctl);
            for (int k = 1; k < n; ++k) {
                HWND next = controls[size_t((at + k) % n)];
                if (CanTakeFocus(next) && !(DialogCode(next, nullptr) & DLGC_STATIC)) {
                    SetDialogFocus(dlg, next, true);
                    break;
                }
            }
            return true;
        }
        if (!IsWindowEnabled(ctl)) continue;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendCommand(dlg, GetDlgCtrlID(ctl), ctl);
        } else if (code & DLGC_BUTTON) {
            SetDialogFocus(dlg, ctl, false);
            PressButton(ctl);
        } else {
            SetDialogFocus(dlg, ctl, true);
        }
        return true;
    }
    return false;
}

// Arrows move through the group; moving onto a radio button presses it, so it becomes the checked one.
void MoveInGroup(HWND dlg, HWND focus, bool previous) {
    HWND next = GetNextDlgGroupItem(dlg, focus, previous);
    if (!next || next == focus) return;
    SetDialogFocus(dlg, next, true);
    if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) PressButton(next);
}

}  // namespace

}  // namespace dialogs

using namespace dialogs;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    std::vector<HWND> controls = Controls(dlg);
    int n = int(controls.size());
    if (n == 0) return 0;
    int start = IndexOf(controls, ctl);
    if (start < 0) start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (start - step + n * 2) % n : (start + step) % n;
        HWND c = controls[size_t(i)];
        if ((StyleOf(c) & WS_TABSTOP) && CanTakeFocus(c)) return c;
    }
    return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    std::vector<HWND> controls = Controls(dlg);
    int n = int(controls.size());
    int at = IndexOf(controls, ctl);
    if (n == 0 || at < 0) return ctl;
    // The group runs from a WS_GROUP control up to the next one.
    int first = at;
    while (first > 0 && !(StyleOf(controls[size_t(first)]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(StyleOf(controls[size_t(last + 1)]) & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        int offset = previous ? (at - first - step + size * 2) % size : (at - first + step) % size;
        HWND c = controls[size_t(first + offset)];
        if (CanTakeFocus(c)) return c;
    }
    return ctl;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (!msg || !IsWindow(dlg) || !StateOf(dlg)) return FALSE;
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    if (focus && focus != dlg && !IsChild(dlg, focus)) focus = 0;
    UINT code = focus ? DialogCode(focus, msg) : 0;

    switch (msg->message) {
    case WM_KEYDOWN:
        if (code & DLGC_WANTMESSAGE) break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            {
                HWND next = GetNextDlgTabItem(dlg, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
                if (next) SetDialogFocus(dlg, next, true);
            }
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            if (focus) MoveInGroup(dlg, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return TRUE;
        case VK_RETURN: PressDefault(dlg); return TRUE;
        case VK_ESCAPE: SendCommand(dlg, IDCANCEL, GetDlgItem(dlg, IDCANCEL)); return TRUE;
        default: break;
        }
        break;
    case WM_CHAR:
        // Enter, Escape and Tab were handled as keys; their characters go nowhere.
        if (!(code & DLGC_WANTMESSAGE) &&
            (msg->wParam == '\r' || msg->wParam == 0x1B || (msg->wParam == '\t' && !(code & DLGC_WANTTAB))))
            return TRUE;
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && ChooseMnemonic(dlg, char(msg->wParam))) return TRUE;
        break;
    case WM_SYSCHAR:
        if (ChooseMnemonic(dlg, char(msg->wParam))) return TRUE;
        break;
    default: break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
