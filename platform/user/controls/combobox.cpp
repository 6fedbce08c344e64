// The COMBOBOX control. A drop-down list (CBS_DROPDOWNLIST) is the selection field with the button and
// the list as a popup LISTBOX over everything; CBS_DROPDOWN puts an EDIT in place of the field, and
// CBS_SIMPLE shows its list below the edit all the time. Mouse: a click opens the list, a click on an
// entry chooses, a click elsewhere closes it. Keys: Up and Down change the selection while closed,
// Alt+Down or F4 open and close it, Enter chooses, Escape closes without choosing.
#include <algorithm>
#include <string>

#include "a11y/a11y.h"
#include "user/controls/combo_link.h"
#include "user/controls/control_util.h"
#include "user/look/look.h"

namespace controls {

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;

struct ComboData : user::WindowState {
    UINT kind = CBS_DROPDOWNLIST;  // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST
    HWND list = 0;
    HWND edit = 0;              // the edit part (not for CBS_DROPDOWNLIST)
    bool setting_text = false;  // the combo itself is changing the edit's text
    int sel = -1;               // the chosen entry the field shows; the open list's highlight goes back to it
                                // when the list closes without a choice
    HFONT font = 0;
    int drop_height = 0;  // the whole height asked for: the field and the open list
    bool dropped = false;
    bool button_held = false;
    bool focus = false;
    bool sizing = false;
};

ComboData* Data(HWND hwnd) { return StateOf<ComboData>(hwnd); }
bool HasButton(const ComboData& d) { return d.kind != CBS_SIMPLE; }

int FieldHeight(const ComboData& d) { return FontHeight(d.font) + 8; }

RECT ButtonRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    rc.left = int16_t(std::max<int>(rc.left, rc.right - look::ScrollArrowSize()));
    return rc;
}

RECT FieldRect(HWND hwnd, const ComboData& d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (HasButton(d)) rc.right = int16_t(ButtonRect(hwnd).left + 1);  // the border and the button share a line
    rc.bottom = int16_t(std::min<int>(rc.bottom, FieldHeight(d)));
    return rc;
}

std::string EntryText(const ComboData& d, int i) {
    if (i < 0 || !d.list) return std::string();
    LRESULT len = SendMessage(d.list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (len < 0) return std::string();
    std::string text(size_t(len) + 1, '\0');
    SendMessage(d.list, LB_GETTEXT, WPARAM(i), LPARAM(&text[0]));
    text.resize(size_t(len));
    return text;
}

int EntryCount(const ComboData& d) { return d.list ? int(SendMessage(d.list, LB_GETCOUNT, 0, 0)) : 0; }

// The edit inside the field's border; a simple combo's list below the field.
void LayOut(HWND hwnd, const ComboData& d) {
    RECT field = FieldRect(hwnd, d);
    if (d.edit) {
        MoveWindow(d.edit, field.left + 1, field.top + 1, field.right - field.left - 2, field.bottom - field.top - 2,
                   TRUE);
    }
    if (d.kind == CBS_SIMPLE && d.list) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        MoveWindow(d.list, 0, field.bottom - 1, rc.right, std::max(0, rc.bottom - field.bottom + 1), TRUE);
    }
}

// The window is as high as the field; the rest of the height asked for is the open list's. A simple
// combo keeps its height: its list lies in it.
void FitFieldHeight(HWND hwnd, ComboData* d) {
    if (d->kind == CBS_SIMPLE) return LayOut(hwnd, *d);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int h = FieldHeight(*d);
    if (wr.bottom - wr.top == h) return LayOut(hwnd, *d);
    d->sizing = true;
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if ((d = Data(hwnd))) {
        d->sizing = false;
        LayOut(hwnd, *d);
    }
}

void Paint(HWND hwnd, HDC hdc, const ComboData& d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &rc, brush);
    RECT field = FieldRect(hwnd, d);
    look::DrawControlBorder(hdc, field);
    if (HasButton(d)) look::DrawComboButton(hdc, ButtonRect(hwnd), d.button_held);
    if (d.edit) return;  // the edit shows the text
    RECT inner = field;
    InflateRect(&inner, -2, -2);
    bool enabled = IsWindowEnabled(hwnd) != 0;
    bool hilite = d.focus && !d.dropped;
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = EntryText(d, d.sel);
    look::DrawListItem(hdc, inner, text.c_str(), FontOrSystem(d.font), hilite, false, false, nullptr, 0);
    if (d.focus) {
        RECT focus = inner;
        DrawFocusRect(hdc, &focus);
    }
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The edit part shows the chosen entry, all selected (empty when there is none).
void ShowInEdit(ComboData* d) {
    if (!d->edit) return;
    d->setting_text = true;
    SetWindowText(d->edit, EntryText(*d, d->sel).c_str());
    SendMessage(d->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    d->setting_text = false;
}

// A selection the user made: the field shows it and the parent hears CBN_SELCHANGE.
void Commit(HWND hwnd, ComboData* d, int sel) {
    if (sel == d->sel) return;
    d->sel = sel;
    SendMessage(d->list, LB_SETCURSEL, WPARAM(sel), 0);
    ShowInEdit(d);
    Redraw(hwnd);
    a11y::SelectionChanged(hwnd);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

void Drop(HWND hwnd, ComboData* d, bool by_mouse) {
    if (d->dropped || !d->list || !HasButton(*d)) return;
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!(d = Data(hwnd)) || d->dropped) return;
    SendMessage(d->list, LB_SETCURSEL, WPARAM(d->sel), 0);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int item = FontHeight(d->font);
    int count = std::max(1, EntryCount(*d));
    // Whole entries only, as many as the height asked for leaves room for (at least one).
    int room = d->drop_height - (wr.bottom - wr.top) - 2;
    int shown = std::max(1, std::min(count, room / item));
    int height = shown * item + 2;
    int y = wr.bottom;
    // Below the field, or above it when the screen ends first.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && wr.top - height >= 0) y = wr.top - height;
    SetWindowPos(d->list, HWND_TOP, wr.left, y, wr.right - wr.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (d->sel >= 0) SendMessage(d->list, LB_SETCURSEL, WPARAM(d->sel), 0);
    d->dropped = true;
    d->button_held = by_mouse;
    StartComboListTracking(d->list, by_mouse);
    Redraw(hwnd);
}

void CloseUp(HWND hwnd, ComboData* d, bool choose) {
    if (!d->dropped) return;
    d->dropped = false;
    d->button_held = false;
    if (GetCapture() == d->list) ReleaseCapture();
    ShowWindow(d->list, SW_HIDE);
    int picked = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
    if (choose && picked >= 0) {
        Commit(hwnd, d, picked);
    } else {
        SendMessage(d->list, LB_SETCURSEL, WPARAM(d->sel), 0);
    }
    if (IsWindow(hwnd)) Redraw(hwnd);
}

// Keys while the list is closed move the selection at once.
void MoveSelection(HWND hwnd, ComboData* d, int vk) {
    int n = EntryCount(*d);
    if (n == 0) return;
    int target;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: target = d->sel < 0 ? 0 : d->sel - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = d->sel < 0 ? 0 : d->sel + 1; break;
    case VK_PRIOR: target = d->sel - 8; break;
    case VK_NEXT: target = d->sel + 8; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    default: return;
    }
    Commit(hwnd, d, std::max(0, std::min(target, n - 1)));
}

void OnKey(HWND hwnd, ComboData* d, int vk, bool alt) {
    if (HasButton(*d) && (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP)))) {
        if (d->dropped) CloseUp(hwnd, d, true);
        else Drop(hwnd, d, false);
        return;
    }
    if (!d->dropped) {
        MoveSelection(hwnd, d, vk);
        return;
    }
    if (vk == VK_RETURN) CloseUp(hwnd, d, true);
    else if (vk == VK_ESCAPE) CloseUp(hwnd, d, false);
    else ComboListKey(d->list, vk);
}

void OnChar(HWND hwnd, ComboData* d, unsigned char ch) {
    if (d->dropped) {
        ComboListChar(d->list, ch);
        return;
    }
    int i = ListEntryStartingWith(d->list, d->sel, ch);
    if (i >= 0) Commit(hwnd, d, i);
}

// Messages that go on to the list as they are, with the field redrawn when the selection may change.
LRESULT Forward(HWND hwnd, ComboData* d, UINT lb_message, WPARAM wparam, LPARAM lparam) {
    LRESULT r = SendMessage(d->list, lb_message, wparam, lparam);
    if (!d->dropped) {
        LRESULT sel = SendMessage(d->list, LB_GETCURSEL, 0, 0);
        int now = sel >= 0 ? int(sel) : -1;
        if (now != d->sel) {
            d->sel = now;
            ShowInEdit(d);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    return r;
}

UINT ListMessageFor(UINT msg) {
    switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_DIR: return LB_DIR;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    default: return 0;
    }
}

LRESULT OnComboMessage(HWND hwnd, ComboData* d, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case CB_GETCURSEL: return d->sel >= 0 ? d->sel : CB_ERR;
    case CB_SHOWDROPDOWN:
        if (wparam) Drop(hwnd, d, false);
        else CloseUp(hwnd, d, false);
        return 1;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT* r = reinterpret_cast<RECT*>(lparam);
        if (!r) return CB_ERR;
        GetWindowRect(hwnd, r);
        r->bottom = int16_t(r->top + std::max<int>(d->drop_height, r->bottom - r->top));
        return 1;
    }
    case CB_GETEDITSEL: return d->edit ? SendMessage(d->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        if (!d->edit) return CB_ERR;
        SendMessage(d->edit, EM_SETSEL, 0, lparam);
        return 1;
    case CB_LIMITTEXT:
        if (!d->edit) return CB_ERR;
        SendMessage(d->edit, EM_LIMITTEXT, wparam, 0);
        return 1;
    case CB_SETCURSEL:
    case CB_RESETCONTENT: {
        // The edit part shows the new selection, or nothing, whatever was typed in it.
        LRESULT r = Forward(hwnd, d, ListMessageFor(msg), wparam, lparam);
        if ((d = Data(hwnd)) && !d->dropped) ShowInEdit(d);
        return r;
    }
    default: {
        UINT lb = ListMessageFor(msg);
        if (!lb || !d->list) return CB_ERR;
        return Forward(hwnd, d, lb, wparam, lparam);
    }
    }
}

bool IsComboMessage(UINT msg) { return msg >= CB_GETEDITSEL && msg <= CB_GETDROPPEDCONTROLRECT; }

LRESULT CALLBACK ComboEditProc(HWND, UINT, WPARAM, LPARAM);

void Create(HWND hwnd, ComboData* d, const CREATESTRUCT* cs) {
    DWORD style = cs ? DWORD(cs->style) : 0;
    d->kind = (style & 3) ? (style & 3) : CBS_DROPDOWNLIST;
    d->drop_height = cs ? cs->cy : 0;
    HINSTANCE inst = GetWindowInstance(hwnd);
    // The combo's WS_VSCROLL is its list's.
    DWORD list_style = LBS_NOINTEGRALHEIGHT | WS_BORDER;
    list_style |= d->kind == CBS_SIMPLE ? (WS_CHILD | WS_VISIBLE | LBS_NOTIFY) : WS_POPUP;
    if (style & CBS_SORT) list_style |= LBS_SORT;
    if (style & WS_VSCROLL) list_style |= WS_VSCROLL;
    // A child list has an id; for the popup one that argument would name a menu.
    HMENU id = HMENU(d->kind == CBS_SIMPLE ? kListId : 0);
    d->list = CreateWindow("LISTBOX", "", list_style, 0, 0, cs ? cs->cx : 100, 100, hwnd, id, inst, nullptr);
    if (d->list) AttachListToCombo(d->list, hwnd, d->kind != CBS_SIMPLE);
    if (d->kind != CBS_DROPDOWNLIST) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        d->edit = CreateWindow("EDIT", "", edit_style, 0, 0, 10, 10, hwnd, HMENU(kEditId), inst, nullptr);
        if (d->edit) SetWindowProc(d->edit, ComboEditProc);
    }
    FitFieldHeight(hwnd, d);
}

int ExactEntry(const ComboData& d, const std::string& text) {
    for (int i = 0, n = EntryCount(d); i < n; ++i)
        if (lstrcmpi(EntryText(d, i).c_str(), text.c_str()) == 0) return i;
    return -1;
}

// Notifications of the combo's own edit and list.
void OnChildNote(HWND hwnd, ComboData* d, int id, UINT code) {
    if (id == kEditId && !d->setting_text) {
        if (code == EN_CHANGE) {
            // Typed text that names an entry makes it the selection.
            d->sel = ExactEntry(*d, WindowTextOf(d->edit));
            SendMessage(d->list, LB_SETCURSEL, WPARAM(d->sel), 0);
            NotifyParent(hwnd, CBN_EDITCHANGE);
        } else if (code == EN_UPDATE) {
            NotifyParent(hwnd, CBN_EDITUPDATE);
        }
    } else if (id == kListId && d->kind == CBS_SIMPLE) {
        if (code == LBN_SELCHANGE) {
            LRESULT sel = SendMessage(d->list, LB_GETCURSEL, 0, 0);
            Commit(hwnd, d, sel >= 0 ? int(sel) : -1);
        } else if (code == LBN_DBLCLK) {
            NotifyParent(hwnd, CBN_DBLCLK);
        }
    }
}

void GainFocus(HWND hwnd, ComboData* d) {
    if (d->focus) return;
    d->focus = true;
    Redraw(hwnd);
    NotifyParent(hwnd, CBN_SETFOCUS);
}

// The focus leaves the combo (not for its own edit).
void LoseFocus(HWND hwnd, ComboData* d, HWND next) {
    if (next && (next == hwnd || IsChild(hwnd, next))) return;
    CloseUp(hwnd, d, false);
    if (!(d = Data(hwnd)) || !d->focus) return;
    d->focus = false;
    Redraw(hwnd);
    NotifyParent(hwnd, CBN_KILLFOCUS);
}

// The edit part: the combo's keys first, then the edit's own handling.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wparam, LPARAM lparam) {
    HWND combo = GetParent(edit);
    ComboData* d = Data(combo);
    if (d) {
        switch (msg) {
        case WM_KEYDOWN: {
            bool list_key = wparam == VK_UP || wparam == VK_DOWN || wparam == VK_PRIOR || wparam == VK_NEXT;
            bool closing_key = d->dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE);
            if (list_key || closing_key || (wparam == VK_F4 && HasButton(*d))) {
                SendMessage(combo, WM_KEYDOWN, wparam, lparam);
                return 0;
            }
            break;
        }
        case WM_SYSKEYDOWN:
            if (wparam == VK_DOWN || wparam == VK_UP) return SendMessage(combo, msg, wparam, lparam);
            break;
        case WM_CHAR:
            if (wparam == '\r' || wparam == 0x1B) return 0;
            break;
        case WM_GETDLGCODE: return EditProc(edit, msg, wparam, lparam) | (d->dropped ? DLGC_WANTMESSAGE : 0);
        case WM_SETFOCUS: GainFocus(combo, d); break;
        case WM_KILLFOCUS: LoseFocus(combo, d, HWND(wparam)); break;
        default: break;
        }
    }
    return EditProc(edit, msg, wparam, lparam);
}

}  // namespace

// ---- Calls from the drop-down list ----------------------------------------------------------------------------

void ComboListChose(HWND combo) {
    if (ComboData* d = Data(combo)) CloseUp(combo, d, true);
}

void ComboListCancelled(HWND combo) {
    if (ComboData* d = Data(combo)) CloseUp(combo, d, false);
}

void ComboButtonReleased(HWND combo) {
    ComboData* d = Data(combo);
    if (!d || !d->button_held) return;
    d->button_held = false;
    Redraw(combo);
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    ComboData* d = Data(hwnd);
    if (!d && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wparam, lparam);
    if (IsComboMessage(msg)) return OnComboMessage(hwnd, d, msg, wparam, lparam);
    switch (msg) {
    case WM_NCCREATE:
        Attach<ComboData>(hwnd);
        // The field has no scroll bars of its own.
        SetWindowLong(hwnd, GWL_STYLE, LONG(StyleOf(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
        break;
    case WM_CREATE: Create(hwnd, d, reinterpret_cast<CREATESTRUCT*>(lparam)); return d->list ? 0 : -1;
    case WM_DESTROY:
        if (d->list && IsWindow(d->list)) DestroyWindow(d->list);
        d->list = 0;
        return 0;
    case WM_PAINT: PaintWindow(hwnd, [&](HDC hdc) { Paint(hwnd, hdc, *d); }); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // A new height from outside is the new height of field and list together.
        if (!d->sizing) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            if (wr.bottom - wr.top != FieldHeight(*d)) {
                d->drop_height = wr.bottom - wr.top;
                FitFieldHeight(hwnd, d);
            }
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        d->font = HFONT(wparam);
        if (d->list) SendMessage(d->list, WM_SETFONT, wparam, 0);
        if (d->edit) SendMessage(d->edit, WM_SETFONT, wparam, 0);
        FitFieldHeight(hwnd, d);
        if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return d->font;
    case WM_COMMAND: OnChildNote(hwnd, d, int(wparam), HIWORD(lparam)); return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (d->edit) {
            d->setting_text = msg == WM_SETTEXT;
            LRESULT r = SendMessage(d->edit, msg, wparam, lparam);
            if ((d = Data(hwnd))) d->setting_text = false;
            return r;
        }
        break;
    default: break;
    }
    switch (msg) {
    case WM_SETTEXT: {
        // The entry with this text is chosen; another text is refused.
        LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
        for (int i = 0, n = EntryCount(*d); text && !IS_INTRESOURCE(text) && i < n; ++i) {
            if (lstrcmpi(EntryText(*d, i).c_str(), text) == 0) {
                SendMessage(hwnd, CB_SETCURSEL, WPARAM(i), 0);
                return TRUE;
            }
        }
        return CB_ERR;
    }
    case WM_GETTEXT: return CopyOut(EntryText(*d, d->sel), reinterpret_cast<LPSTR>(lparam), int(wparam));
    case WM_GETTEXTLENGTH: return LRESULT(EntryText(*d, d->sel).size());
    case WM_SETFOCUS:
        if (d->edit) {
            // The edit part takes the focus, with its whole text selected, and reports it.
            SetFocus(d->edit);
            SendMessage(d->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
            return 0;
        }
        GainFocus(hwnd, d);
        return 0;
    case WM_KILLFOCUS:
        if (!d->edit) LoseFocus(hwnd, d, HWND(wparam));
        return 0;
    case WM_CANCELMODE: CloseUp(hwnd, d, false); return 0;
    case WM_ENABLE:
        if (!wparam) CloseUp(hwnd, d, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd && !IsChild(hwnd, GetFocus())) SetFocus(hwnd);
        if ((d = Data(hwnd))) {
            if (d->dropped) CloseUp(hwnd, d, false);
            else Drop(hwnd, d, true);
        }
        return 0;
    case WM_KEYDOWN: OnKey(hwnd, d, wparam, false); return 0;
    case WM_SYSKEYDOWN:
        if (wparam == VK_DOWN || wparam == VK_UP) {
            OnKey(hwnd, d, wparam, true);
            return 0;
        }
        break;
    case WM_CHAR: OnChar(hwnd, d, static_cast<unsigned char>(wparam)); return 0;
    case WM_GETDLGCODE:
        // While the list is open, Enter and Escape are the list's, not the dialog's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->dropped ? DLGC_WANTMESSAGE : 0);
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
