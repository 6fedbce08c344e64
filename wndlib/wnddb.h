// Dialog helpers: centring a window over its owner and reaching a dialog's controls by id.
#pragma once

#include "win16.h"
#include "wndshell.h"

// Each operation is one platform call on the control with the given id in the dialog hwnd.
class DIALOGBOXWINDOW_CLASS : public virtual BASEWINDOW_CLASS {
public:
    int16_t error;  // success flag of the last GetInt

    explicit DIALOGBOXWINDOW_CLASS(HWND dialog) : BASEWINDOW_CLASS(dialog), error(0) {}

    HWND GetItem(int id) { return GetDlgItem(hwnd, id); }
    void SetText(int id, LPCSTR text) { SetDlgItemText(hwnd, id, text); }
    int GetText(int id, LPSTR buffer, int max) { return GetDlgItemText(hwnd, id, buffer, max); }
    void SetInt(int id, UINT value, BOOL is_signed) { SetDlgItemInt(hwnd, id, value, is_signed); }
    UINT GetInt(int id, BOOL is_signed) {
        BOOL translated = FALSE;
        const UINT value = GetDlgItemInt(hwnd, id, &translated, is_signed);
        error = translated;
        return value;
    }
    int16_t Geterror() { return error; }
    void CheckButton(int id, UINT state) { CheckDlgButton(hwnd, id, state); }
    UINT IsButtonChecked(int id) { return IsDlgButtonChecked(hwnd, id); }
    void CheckRadio(int first, int last, int id) { CheckRadioButton(hwnd, first, last, id); }
    void HideItem(int id) { ShowWindow(GetDlgItem(hwnd, id), SW_HIDE); }
    void ShowItem(int id) { ShowWindow(GetDlgItem(hwnd, id), SW_SHOW); }
    BOOL EnableItem(int id, BOOL state) { return EnableWindow(GetDlgItem(hwnd, id), state); }
    int16_t ComboboxAdd(int id, LPCSTR text) { return Send(id, CB_ADDSTRING, 0, (LPARAM)text); }
    int16_t ComboboxSetsel(int id, int index) { return Send(id, CB_SETCURSEL, WPARAM(index), 0); }
    int16_t ComboboxGetsel(int id) { return Send(id, CB_GETCURSEL, 0, 0); }
    int16_t ListboxAdd(int id, LPCSTR text) { return Send(id, LB_ADDSTRING, 0, (LPARAM)text); }
    int16_t ListboxInsert(int id, int index, LPCSTR text) {
        return Send(id, LB_INSERTSTRING, WPARAM(index), (LPARAM)text);
    }
    int16_t ListboxDelete(int id, int index) { return Send(id, LB_DELETESTRING, WPARAM(index), 0); }
    int16_t ListboxGetsel(int id) { return Send(id, LB_GETCURSEL, 0, 0); }
    int16_t ListboxSetsel(int id, int index) { return Send(id, LB_SETCURSEL, WPARAM(index), 0); }
    void End(int result) { EndDialog(hwnd, result); }

private:
    int16_t Send(int id, UINT message, WPARAM wparam, LPARAM lparam) {
        return int16_t(SendDlgItemMessage(hwnd, id, message, wparam, lparam));
    }
};

// Moves a window to a remembered rectangle, or centres it over its owner.
class MOVEWINDOW_CLASS : public BASEWINDOW_CLASS {
public:
    RECT xy;    // the window's rectangle, in screen coordinates
    RECT pxy;   // the owner's rectangle; after Center, left and top hold the offset applied
    BYTE flag;  // xy has been measured

    MOVEWINDOW_CLASS() : xy(), pxy(), flag(0) {}

    // The first call measures the window; later calls move it back to the measured rectangle.
    void Start(HWND window) {
        hwnd = window;
        if (flag == 0) {
            GetWindowRect(hwnd, &xy);
            flag = 1;
        } else {
            Move();
        }
    }
    void Center();
    void StartCenter(HWND window) {
        Start(window);
        Center();
    }
    // Moves without repainting.
    void Move() { MoveWindow(hwnd, xy.left, xy.top, xy.right - xy.left, xy.bottom - xy.top, FALSE); }
};
