// Dialog windows: building them from templates, the dialog class and its default procedure, modal runs.
#include <cstring>
#include <memory>

#include "user/dialogs/dialog_internal.h"
#include "win16/kernel.h"
#include "user/resource_lookup.h"

namespace dialogs {

namespace {

const char kDialogClass[] = "#32770";
std::unique_ptr<DialogState>* creating = nullptr;  // the state of the dialog CreateWindowEx is making

// Messages whose answer a dialog procedure returns directly instead of through DWL_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

int Scale(int units, int base, int divisor) {
    // Rounded, as the dialog manager maps units to pixels.
    long v = long(units) * base;
    return int(v >= 0 ? (v + divisor / 2) / divisor : (v - divisor / 2) / divisor);
}

// Average width of the letters and cell height of a font: the dialog base units it gives.
void BaseUnitsOf(HFONT font, int* base_x, int* base_y) {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint(hdc, letters, 52, &size);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    *base_x = size.cx > 0 ? (size.cx + 26) / 52 : (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8);
    *base_y = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

HFONT CreateTemplateFont(const DLGTEMPLATEDEF* tmpl) {
    if (!tmpl->font || !tmpl->font[0]) return 0;
    LOGFONT lf{};
    // Points at 96 pixels per inch, as the character height.
    lf.lfHeight = int16_t(-((tmpl->pointsize * 96 + 36) / 72));
    lf.lfWeight = FW_BOLD;  // Windows 3.1 draws dialog text in the bold face of the font
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyn(lf.lfFaceName, tmpl->font, LF_FACESIZE);
    return CreateFontIndirect(&lf);
}

// The first visible, enabled control that takes the focus by Tab; 0 when there is none (the focus then
// stays with the dialog itself).
HWND FirstTabStop(HWND dlg) {
    for (HWND ctl : Controls(dlg)) {
        DWORD style = DWORD(GetWindowLong(ctl, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return ctl;
    }
    return 0;
}

}  // namespace

std::vector<HWND> Controls(HWND dlg) {
    std::vector<HWND> result;
    DialogState* state = StateOf(dlg);
    if (state) {
        for (HWND ctl : state->items)
            if (IsWindow(ctl) && GetParent(ctl) == dlg) result.push_back(ctl);
    }
    // Children made later by the dialog procedure follow the template's, in the window order (a new
    // child goes below its siblings, so that is the order they were made in).
    for (HWND child : user::ChildWindows(dlg)) {
        bool known = false;
        for (HWND ctl : result) known = known || ctl == child;
        if (!known) result.push_back(child);
    }
    return result;
}

DialogState* StateOf(HWND dlg) {
    if (!user::IsDialogWindow(dlg)) return nullptr;
    return user::StateOf<DialogState>(dlg);
}

UINT DialogCode(HWND ctl, MSG* msg) {
    if (!IsWindow(ctl)) return 0;
    return UINT(SendMessage(ctl, WM_GETDLGCODE, 0, LPARAM(msg)));
}

SIZE WindowSizeFor(HWND dlg, int cx, int cy) {
    RECT window, client;
    GetWindowRect(dlg, &window);
    GetClientRect(dlg, &client);
    return SIZE{int16_t(cx + (window.right - window.left) - client.right),
                int16_t(cy + (window.bottom - window.top) - client.bottom)};
}

void PressButton(HWND button) {
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessage(button, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001u));
}

// A focused push button shows as the default; leaving the buttons gives the look back to the
// dialog's default button.
void ShowDefaultForFocus(HWND dlg, HWND old, HWND ctl) {
    DialogState* state = StateOf(dlg);
    if (!state || !IsWindow(ctl)) return;
    UINT old_code = IsChild(dlg, old) ? DialogCode(old, nullptr) : 0;
    UINT new_code = DialogCode(ctl, nullptr);
    HWND def = GetDlgItem(dlg, state->defid);
    bool new_is_push = (new_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    if (old && old != ctl && (old_code & DLGC_DEFPUSHBUTTON) && old != def)
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (new_is_push) {
        if (def && def != ctl && (DialogCode(def, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (new_code & DLGC_UNDEFPUSHBUTTON) SendMessage(ctl, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (def && (DialogCode(def, nullptr) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

// The default look follows through SetFocus, whichever way the focus moved (keys, a click, the
// focus given back when the dialog is activated again).
void SetDialogFocus(HWND dlg, HWND ctl, bool select_text) {
    if (!StateOf(dlg) || !IsWindow(ctl)) return;
    UINT new_code = DialogCode(ctl, nullptr);
    SetFocus(ctl);
    if (select_text && (new_code & DLGC_HASSETSEL)) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

HWND CreateFromTemplate(HINSTANCE inst, const DLGTEMPLATEDEF* tmpl, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
    if (!tmpl) return 0;
    // The window takes the state on WM_NCCREATE; until then (or when it is never made) it is held here.
    auto held = std::make_unique<DialogState>();
    DialogState* state = held.get();
    state->proc = proc;
    state->modal = modal;
    state->font = CreateTemplateFont(tmpl);
    state->owns_font = state->font != 0;
    BaseUnitsOf(state->font, &state->base_x, &state->base_y);

    // Template coordinates are relative to the owner's client area.
    POINT origin{0, 0};
    if (owner && !(tmpl->style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    int x = origin.x + Scale(tmpl->x, state->base_x, 4);
    int y = origin.y + Scale(tmpl->y, state->base_y, 8);
    int cx = Scale(tmpl->cx, state->base_x, 4);
    int cy = Scale(tmpl->cy, state->base_y, 8);

    DWORD style = tmpl->style & ~DWORD(WS_VISIBLE);
    DWORD exstyle = (tmpl->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    HMENU menu = tmpl->menu ? LoadMenu(inst, tmpl->menu) : 0;
    const char* classname = tmpl->classname ? tmpl->classname : kDialogClass;
    std::unique_ptr<DialogState>* outer = creating;
    creating = &held;
    HWND dlg = CreateWindowEx(exstyle, classname, tmpl->caption ? tmpl->caption : "", style, x, y, cx, cy, owner, menu,
                              inst, &held);
    creating = outer;
    if (!dlg) return 0;
    // A class of the program's own that kept WM_NCCREATE from DefDlgProc: the dialog takes its state now.
    if (held) user::AttachWindowState(dlg, std::move(held));
    // The template gives the client size.
    SIZE size = WindowSizeFor(dlg, cx, cy);
    MoveWindow(dlg, x, y, size.cx, size.cy, FALSE);

    for (int i = 0; i < tmpl->count; ++i) {
        const DLGITEMDEF& item = tmpl->items[i];
        HWND ctl = CreateWindowEx(0, item.classname, item.text ? item.text : "", item.style | WS_CHILD,
                                  Scale(item.x, state->base_x, 4), Scale(item.y, state->base_y, 8),
                                  Scale(item.cx, state->base_x, 4), Scale(item.cy, state->base_y, 8), dlg,
                                  HMENU(uint16_t(item.id)), inst, nullptr);
        if (!ctl) continue;
        state->items.push_back(ctl);
        if (state->font) SendMessage(ctl, WM_SETFONT, state->font, FALSE);
    }

    HWND first = FirstTabStop(dlg);
    if (proc && proc(dlg, WM_INITDIALOG, first, param) && IsWindow(dlg)) {
        // The procedure may have hidden or disabled controls: the focus goes to the first tab stop
        // that can take it now.
        first = FirstTabStop(dlg);
        if (first) SetDialogFocus(dlg, first, true);
    }
    if (IsWindow(dlg) && (tmpl->style & WS_VISIBLE) && !state->ended) ShowWindow(dlg, SW_SHOWNORMAL);
    return IsWindow(dlg) ? dlg : 0;
}

int RunModal(HWND dlg, HWND owner) {
    DialogState* state = StateOf(dlg);
    if (!state) return -1;
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    if (!state->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
        user::RunModalLoop(dlg, [dlg] {
            DialogState* s = StateOf(dlg);
            return !s || s->ended;
        });
    }
    state = StateOf(dlg);
    int result = state ? state->result : -1;
    if (owner_was_enabled) EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

LRESULT DialogWindowProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
        // Only the state CreateFromTemplate holds: a window made of this class by other hands has none.
        if (creating && cs->lpCreateParams == creating && *creating) user::AttachWindowState(dlg, std::move(*creating));
        return DefWindowProc(dlg, message, wparam, lparam);
    }
    DialogState* state = StateOf(dlg);
    if (state && state->proc && message != WM_NCDESTROY) {
        SetWindowLong(dlg, DWL_MSGRESULT, 0);
        BOOL handled = state->proc(dlg, message, wparam, lparam);
        if (handled) return ReturnsDirectly(message) ? LRESULT(handled) : GetWindowLong(dlg, DWL_MSGRESULT);
    }
    return DefDlgProc(dlg, message, wparam, lparam);
}

}  // namespace dialogs

namespace user {

bool IsDialogWindow(HWND hwnd) {
    char name[16];
    return IsWindow(hwnd) && GetClassName(hwnd, name, sizeof name) > 0 && lstrcmpi(name, dialogs::kDialogClass) == 0;
}

void FollowFocusWithDefaultLook(HWND old, HWND focus) {
    HWND parent = GetParent(focus);
    if (parent && IsDialogWindow(parent)) dialogs::ShowDefaultForFocus(parent, old, focus);
}

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = dialogs::DialogWindowProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = dialogs::kDialogClass;
    RegisterClass(&wc);
}

}  // namespace user

using dialogs::DialogState;
using dialogs::StateOf;

LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    DialogState* state = StateOf(dlg);
    switch (message) {
    case WM_CLOSE:
        // Close on the system menu cancels, as the Escape key does.
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_GETFONT: return state ? state->font : 0;
    case DM_GETDEFID: return state ? MAKELRESULT(state->defid, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state) state->defid = int16_t(wparam);
        return TRUE;
    case WM_ACTIVATE:
        if (state) {
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(dlg, focus)) state->saved_focus = focus;
            } else if (state->saved_focus && IsWindow(state->saved_focus)) {
                SetFocus(state->saved_focus);
                return 0;
            }
        }
        break;
    case WM_SETFOCUS:
        if (state) {
            HWND target = (state->saved_focus && IsWindow(state->saved_focus)) ? state->saved_focus : 0;
            if (!target) target = GetNextDlgTabItem(dlg, 0, FALSE);
            if (target) dialogs::SetDialogFocus(dlg, target, false);
        }
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lparam) ? HWND(wparam) : GetNextDlgTabItem(dlg, GetFocus(), wparam != 0);
        if (target) dialogs::SetDialogFocus(dlg, target, true);
        return 0;
    }
    default: break;
    }
    return DefWindowProc(dlg, message, wparam, lparam);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, const DLGTEMPLATEDEF* tmpl, HWND owner, DLGPROC proc, LPARAM param) {
    return dialogs::CreateFromTemplate(inst, tmpl, owner, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR templatename, HWND owner, DLGPROC proc, LPARAM param) {
    return CreateDialogIndirectParam(inst, FindDialogResource(templatename), owner, proc, param);
}

HWND CreateDialog(HINSTANCE inst, LPCSTR templatename, HWND owner, DLGPROC proc) {
    return CreateDialogParam(inst, templatename, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE inst, const DLGTEMPLATEDEF* tmpl, HWND owner, DLGPROC proc, LPARAM param) {
    HWND dlg = dialogs::CreateFromTemplate(inst, tmpl, owner, proc, param, true);
    if (!dlg) return -1;
    return dialogs::RunModal(dlg, owner);
}

int DialogBoxParam(HINSTANCE inst, LPCSTR templatename, HWND owner, DLGPROC proc, LPARAM param) {
    return DialogBoxIndirectParam(inst, FindDialogResource(templatename), owner, proc, param);
}

int DialogBox(HINSTANCE inst, LPCSTR templatename, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, templatename, owner, proc, 0);
}

void EndDialog(HWND dlg, int result) {
    DialogState* state = StateOf(dlg);
    if (!state) return;
    state->ended = true;
    state->result = result;
    // A modeless dialog just disappears; a modal one is destroyed when its loop sees the end.
    ShowWindow(dlg, SW_HIDE);
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }

void FreeProcInstance(FARPROC) {}

DWORD GetDialogBaseUnits() {
    int x = 0, y = 0;
    dialogs::BaseUnitsOf(0, &x, &y);
    return DWORD(MAKELONG(x, y));
}

void MapDialogRect(HWND dlg, RECT* rect) {
    DialogState* state = StateOf(dlg);
    if (!state || !rect) return;
    rect->left = int16_t(dialogs::Scale(rect->left, state->base_x, 4));
    rect->right = int16_t(dialogs::Scale(rect->right, state->base_x, 4));
    rect->top = int16_t(dialogs::Scale(rect->top, state->base_y, 8));
    rect->bottom = int16_t(dialogs::Scale(rect->bottom, state->base_y, 8));
}
