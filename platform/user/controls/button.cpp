// The BUTTON control: push buttons (default or not), check boxes (two or three states, automatic or not),
// radio buttons (automatic ones keep their group to one checked button), group boxes and owner-drawn
// buttons. Mouse: press, capture, release inside clicks. Keyboard: Space pressed and released.
#include "a11y/a11y.h"
#include "user/controls/control_util.h"
#include "user/look/look.h"

namespace controls {

namespace {

// Runs all kinds of button through one window procedure, with check, press and focus state in a
// ButtonData attached at WM_NCCREATE and the kind read from the style's low four bits at each use.
// A press begins with the mouse or Space, is shown through SetPushed and ends in EndPress, which
// calls Click if the release counts. Click changes an automatic button through SetCheck before it
// notifies the parent. Changes of state repaint at once.
constexpr UINT kTypeMask = 0x0F;
constexpr int kStatePushed = 0x0004;
constexpr int kStateFocus = 0x0008;
constexpr UINT kOwnerDrawType = 4;  // ODT_BUTTON
constexpr UINT kDrawEntire = 1;     // ODA_DRAWENTIRE
constexpr UINT kOdsSelected = 0x0001, kOdsDisabled = 0x0004, kOdsFocus = 0x0010;

// captured and space_down say that a press is under way and how it began, while pushed is only the
// look: with the mouse held and dragged outside, captured stays true and pushed is false. A font
// of 0 means the system font.
struct ButtonData : user::WindowState {
    HFONT font = 0;
    int check = 0;
    bool pushed = false;  // drawn pressed
    bool focus = false;
    bool captured = false;  // a mouse press is being followed
    bool space_down = false;
};

UINT Type(HWND hwnd) { return StyleOf(hwnd) & kTypeMask; }

bool IsPush(UINT t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON; }
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsCheck(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsThreeState(UINT t) { return t == BS_3STATE || t == BS_AUTO3STATE; }

void PaintGroupBox(HWND hwnd, HDC hdc, const ButtonData& d, const RECT& rc) {
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
    // The inside is the parent's background; the controls lying in the box keep their pixels.
    SaveDC(hdc);
    // The siblings are cut out for the fill only; RestoreDC brings the old clipping back before
    // the frame and its text are drawn.
    ExcludeOverlappingSiblings(hwnd, hdc);
    FillRect(hdc, &rc, brush);
    RestoreDC(hdc, -1);
    std::string text = WindowTextOf(hwnd);
    look::DrawGroupBox(hdc, rc, text.c_str(), FontOrSystem(d.font), IsWindowEnabled(hwnd) != 0);
}

// The background is not filled and no text is drawn here; the whole client area is left to the
// window that receives WM_DRAWITEM.
void PaintOwnerDraw(HWND hwnd, HDC hdc, const ButtonData& d, const RECT& rc) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = kOwnerDrawType;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemAction = kDrawEntire;
    // A pressed, enabled button with the focus reports 0x0001 | 0x0010 = 0x0011.
    dis.itemState = (d.pushed ? kOdsSelected : 0) | (d.focus ? kOdsFocus : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : kOdsDisabled);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = rc;
    SendMessage(NotifyTarget(hwnd), WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
}

void Paint(HWND hwnd, HDC hdc, const ButtonData& d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT t = Type(hwnd);
    if (t == BS_GROUPBOX) return PaintGroupBox(hwnd, hdc, d, rc);
    if (t == BS_OWNERDRAW) return PaintOwnerDraw(hwnd, hdc, d, rc);
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
    FillRect(hdc, &rc, brush);
    std::string text = WindowTextOf(hwnd);
    HFONT font = FontOrSystem(d.font);
    bool enabled = IsWindowEnabled(hwnd) != 0;
    bool lefttext = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    if (IsRadio(t)) {
        look::DrawRadioButton(hdc, rc, text.c_str(), font, d.check != 0, d.pushed, d.focus, enabled, lefttext);
    } else if (IsCheck(t)) {
        look::DrawCheckBox(hdc, rc, text.c_str(), font, d.check, d.pushed, d.focus, enabled, lefttext);
    } else {
        look::DrawPushButton(hdc, rc, text.c_str(), font, d.pushed, t == BS_DEFPUSHBUTTON, d.focus, enabled);
    }
}

// No erase is requested because WM_ERASEBKGND does nothing here and painting covers the background
// itself. UpdateWindow paints before returning, so a press is visible before the click is handled.
void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// Mouse moves call this again and again during a press; only a real change repaints.
void SetPushed(HWND hwnd, ButtonData* d, bool pushed) {
    if (d->pushed == pushed) return;
    d->pushed = pushed;
    Redraw(hwnd);
}

// A checked radio button is the stop of its group for Tab; an unchecked one is not.
void SetCheck(HWND hwnd, ButtonData* d, int check) {
    UINT t = Type(hwnd);
    if (!IsRadio(t) && !IsCheck(t)) return;
    // A two-state button turns any nonzero value into 1, so 2 becomes 1; a three-state one keeps
    // 2, and values such as -1 or 3 become 0 on the next line.
    if (!IsThreeState(t) && check != 0) check = 1;
    if (check < 0 || check > 2) check = 0;
    if (IsRadio(t)) {
        DWORD style = StyleOf(hwnd);
        DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        // The tab stop is set before the test for an unchanged check, so setting the same value
        // again still corrects the style.
        if (wanted != style) SetWindowLong(hwnd, GWL_STYLE, LONG(wanted));
    }
    if (d->check == check) return;
    d->check = check;
    Redraw(hwnd);
    a11y::StateChanged(hwnd);
}

bool StartsGroup(HWND hwnd) { return (StyleOf(hwnd) & WS_GROUP) != 0; }

// Unchecks the other automatic radio buttons of this button's group (from a WS_GROUP sibling up to the
// next one).
void UncheckGroupMates(HWND hwnd) {
    HWND first = hwnd;
    // Walks back to the sibling that starts the group, or to the first sibling if none has
    // WS_GROUP.
    while (!StartsGroup(first)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The first window may carry WS_GROUP itself, so only a later one ends the group.
        if (h != first && StartsGroup(h)) break;
        if (h == hwnd) continue;
        char name[16];
        // Controls of other classes inside the group are passed over without ending it.
        if (!GetClassName(h, name, sizeof name) || lstrcmpi(name, "BUTTON") != 0) continue;
        // The message runs the mate's own SetCheck, which also takes away its tab stop, and sends
        // no BN_CLICKED.
        if ((StyleOf(h) & kTypeMask) == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, 0, 0);
    }
}

// What a completed press does: automatic buttons change their state, then the parent hears BN_CLICKED.
void Click(HWND hwnd, ButtonData* d) {
    switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, d, d->check ? 0 : 1); break;
    // Steps through 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: SetCheck(hwnd, d, (d->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        // The new button is checked before its mates are cleared, and both happen before
        // BN_CLICKED, so the parent finds the group settled.
        SetCheck(hwnd, d, 1);
        UncheckGroupMates(hwnd);
        break;
    default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void EndPress(HWND hwnd, ButtonData* d, bool click) {
    // Remembered before the flags are cleared. Without a press under way there is no click, even
    // if BM_SETSTATE made the button look pressed.
    bool was = d->captured || d->space_down;
    if (d->captured) {
        // Cleared before the capture is released, so messages arriving during the release do not
        // find the press still open.
        d->captured = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    d->space_down = false;
    // The button is drawn released before Click, because the parent may do lengthy work in its
    // BN_CLICKED handler.
    SetPushed(hwnd, d, false);
    if (was && click) Click(hwnd, d);
}

bool InsideClient(HWND hwnd, POINT pt) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, pt) != 0;
}

// Tells the dialog code which buttons can become the default one. Check boxes and owner-drawn
// buttons answer plain DLGC_BUTTON, and a group box counts as static text.
UINT DialogCode(UINT t) {
    if (t == BS_GROUPBOX) return DLGC_STATIC;
    if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (IsPush(t)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    ButtonData* d = StateOf<ButtonData>(hwnd);
    // Messages can arrive before the state is attached or after it is gone; they get the default
    // handling, so the cases below may use d freely.
    if (!d && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wparam, lparam);
    switch (msg) {
    case WM_NCCREATE: Attach<ButtonData>(hwnd); break;
    case WM_PAINT: PaintWindow(hwnd, [&](HDC hdc) { Paint(hwnd, hdc, *d); }); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
        // Lets the mouse through to the windows that the group box surrounds.
        if (Type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Type(hwnd) == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus sends messages whose handlers may destroy this button, so the state is looked
        // up again before it is used.
        if (!(d = StateOf<ButtonData>(hwnd))) return 0;
        SetCapture(hwnd);
        d->captured = true;
        SetPushed(hwnd, d, true);
        // The second press of a double click is a full press as well, so BN_CLICKED still follows
        // on release.
        if (msg == WM_LBUTTONDBLCLK && (IsRadio(Type(hwnd)) || Type(hwnd) == BS_OWNERDRAW))
            NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging out of the button raises it and dragging back presses it again; the position at
        // release decides about the click.
        if (d->captured) SetPushed(hwnd, d, InsideClient(hwnd, MousePoint(lparam)));
        return 0;
    case WM_LBUTTONUP:
        if (d->captured) EndPress(hwnd, d, InsideClient(hwnd, MousePoint(lparam)));
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_SPACE) {
            // Bit 30 of lparam is set when the key was already down, so auto-repeat does not start
            // another press. Space is also ignored while the mouse holds the button.
            if (!d->captured && !d->space_down && !(lparam & 0x40000000)) {
                d->space_down = true;
                SetPushed(hwnd, d, true);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wparam == VK_SPACE) {
            if (d->space_down) EndPress(hwnd, d, true);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        d->focus = true;
        Redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        d->focus = false;
        // Losing the focus in the middle of a press lets the button go without a click.
        if (d->captured || d->space_down) EndPress(hwnd, d, false);
        // EndPress repaints only if the button looked pressed, so the lost focus mark needs its
        // own repaint.
        Redraw(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (d->captured || d->space_down) EndPress(hwnd, d, false);
        return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETTEXT: {
        // The default handling stores the new text first; the repaint then reads it.
        LRESULT r = DefWindowProc(hwnd, msg, wparam, lparam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_SETFONT:
        d->font = HFONT(wparam);
        if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return d->font;
    case WM_GETDLGCODE: return DialogCode(Type(hwnd));
    case BM_GETCHECK: return (IsRadio(Type(hwnd)) || IsCheck(Type(hwnd))) ? d->check : 0;
    case BM_SETCHECK: SetCheck(hwnd, d, int(wparam)); return 0;
    // The check value fills the low two bits beneath the flags: checked, pressed and focused gives
    // 1 | 4 | 8 = 0x000D.
    case BM_GETSTATE: return d->check | (d->pushed ? kStatePushed : 0) | (d->focus ? kStateFocus : 0);
    case BM_SETSTATE: SetPushed(hwnd, d, wparam != 0); return 0;
    case BM_SETSTYLE: {
        // Only the type bits are replaced, so WS_TABSTOP, WS_GROUP and the other style bits
        // survive a switch between plain and default push button.
        DWORD style = (StyleOf(hwnd) & ~DWORD(kTypeMask)) | (wparam & kTypeMask);
        SetWindowLong(hwnd, GWL_STYLE, LONG(style));
        if (LOWORD(lparam)) Redraw(hwnd);
        return 0;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
