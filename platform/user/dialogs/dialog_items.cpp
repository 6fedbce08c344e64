// Reaching a dialog's controls by id: texts, numbers, buttons, messages.
#include <cctype>

#include "user/dialogs/dialog_internal.h"
#include "win16/kernel.h"

// Resolves control ids to windows and builds the text, number and button calls on that one lookup.
// GetDlgItem compares ids as 16-bit values, so 0xFFFF and -1 find the same control, and the first
// match in child order wins when an id is repeated. Numbers travel as text through SetDlgItemText
// and GetDlgItemText. A missing control turns a setter into a no-op and makes a query return 0.
HWND GetDlgItem(HWND dlg, int id) {
    if (!IsWindow(dlg)) return 0;
    for (HWND child : user::ChildWindows(dlg))
        if (int16_t(GetDlgCtrlID(child)) == int16_t(id)) return child;
    return 0;
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND ctl = GetDlgItem(dlg, id);
    if (ctl) SetWindowText(ctl, text ? text : "");
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size) {
    HWND ctl = GetDlgItem(dlg, id);
    if (!ctl) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(ctl, buffer, size);
}

// Only the low 16 bits count: 65535 is written as "-1" when signed. The longest text, "-32768",
// takes 7 bytes with its terminator.
void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
    char text[8];
    if (is_signed) wsprintfn(text, sizeof text, "%d", int(int16_t(value)));
    else wsprintfn(text, sizeof text, "%u", unsigned(uint16_t(value)));
    SetDlgItemText(dlg, id, text);
}

// The text must be a whole number that fits 16 bits, with blanks around it allowed and a minus sign
// for the signed form; anything else reads as 0 with the flag cleared.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dlg, id)) return 0;
    GetDlgItemText(dlg, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (is_signed && *p == '-') {
        negative = true;
        ++p;
    }
    long value = 0;
    int digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) {
        value = value * 10 + (*p - '0');
        // Leaving here keeps value small enough that the next multiplication cannot overflow,
        // however long the digit string is.
        if (value > 65535) return 0;
    }
    while (*p == ' ') ++p;
    if (digits == 0 || *p != 0) return 0;
    if (negative) value = -value;
    if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    // A negative result comes back as its 16-bit pattern, so "-1" returns 65535.
    return UINT(uint16_t(value));
}

void CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, WPARAM(check), 0); }

UINT IsDlgButtonChecked(HWND dlg, int id) {
    HWND ctl = GetDlgItem(dlg, id);
    return ctl ? UINT(SendMessage(ctl, BM_GETCHECK, 0, 0)) : 0;
}

// Ids in the range without a control are skipped; a check outside the range clears the whole
// group.
void CheckRadioButton(HWND dlg, int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        HWND ctl = GetDlgItem(dlg, id);
        if (ctl) SendMessage(ctl, BM_SETCHECK, id == check ? 1 : 0, 0);
    }
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND ctl = GetDlgItem(dlg, id);
    return ctl ? SendMessage(ctl, message, wparam, lparam) : 0;
}
