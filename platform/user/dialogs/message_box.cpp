// MessageBox: a modal dialog laid out at run time from the text, the buttons and the icon asked for.
#include <algorithm>
#include <cstring>

#include "a11y/a11y.h"
#include "user/dialogs/dialog_internal.h"
#include "user/look/look.h"
#include "win16/kernel.h"

namespace {

// Turns the type bits into a list of buttons and an icon, then runs an empty dialog template whose
// controls are made and placed during WM_INITDIALOG. MessageBox holds the BoxRequest on its own
// stack for as long as the modal call runs and passes its address as the init parameter.
// MessageBoxProc stores that address in the dialog's extra field, where painting and commands find
// it again. The id of the pressed button ends the dialog and becomes the result.
struct ButtonSpec {
    int id;
    const char* text;
};

// The text is borrowed from the caller, not copied, so it has to stay valid until the dialog has
// ended.
struct BoxRequest {
    LPCSTR text;
    UINT type;
    std::vector<ButtonSpec> buttons;
    LPCSTR icon;  // IDI_ name, or null
};

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 12;

// The order is both the left-to-right order on screen and the index that the default-button bits
// select. Unknown types get a single OK, so the list is never empty, which LayOut relies on.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

LPCSTR IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

int TextWidth(HDC hdc, const char* text) {
    SIZE size{};
    GetTextExtentPoint(hdc, text, lstrlen(text), &size);
    return size.cx;
}

// Everything is measured first with the font the controls will use, then the client size is worked
// out, and only then are controls made and the window sized.
void LayOut(HWND dlg, const BoxRequest& box) {
    HFONT font = HFONT(GetStockObject(SYSTEM_FONT));
    HDC hdc = GetDC(dlg);
    HGDIOBJ old = SelectObject(hdc, font);

    // The text wraps at five eighths of the screen, as long lines do in Windows' boxes.
    int max_text = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    // DT_CALCRECT draws nothing; it sets the rectangle's bottom to the height of the wrapped text.
    // On a screen 640 wide the limit is 400 pixels.
    RECT text{0, 0, int16_t(max_text), 0};
    DrawText(hdc, box.text, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // A text that fits one line takes only its own width.
    int one_line = TextWidth(hdc, box.text);
    if (one_line <= max_text && !strchr(box.text, '\n')) text.right = int16_t(one_line);
    int button_width = 64;
    // All buttons share one width: the widest label plus 20 pixels, but at least 64.
    for (const ButtonSpec& b : box.buttons) button_width = std::max(button_width, TextWidth(hdc, b.text) + 20);
    char caption[128];
    GetWindowText(dlg, caption, sizeof caption);
    int caption_width = TextWidth(hdc, caption) + 48;
    SelectObject(hdc, old);
    ReleaseDC(dlg, hdc);

    int text_left = kMargin + (box.icon ? kIconSize + kMargin : 0);
    int text_h = std::max<int>(text.bottom, 16);
    int body_h = std::max(text_h, box.icon ? kIconSize : 0);
    // Three buttons of 64 take 3 * 64 + 2 * 12 = 216 pixels, so the client area is at least 248
    // wide with its margins.
    int buttons_w = int(box.buttons.size()) * button_width + int(box.buttons.size() - 1) * kButtonGap;
    int client_w = std::max({text_left + int(text.right) + kMargin, buttons_w + 2 * kMargin, caption_width});
    int client_h = kMargin + body_h + kMargin + kButtonHeight + kMargin;

    // The shorter of text and icon sets no height: a 16-pixel line beside the icon starts at 16 +
    // (32 - 16) / 2 = 24.
    int text_top = kMargin + (body_h - text_h) / 2;
    HWND label = CreateWindow("STATIC", box.text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, text_left, text_top,
                              text.right + 1, text_h, dlg, HMENU(uint16_t(0xFFFF)), 0, nullptr);
    SendMessage(label, WM_SETFONT, font, FALSE);

    // The masked bits shift down to a button index, so MB_DEFBUTTON2 gives 1. An index past the
    // last button falls back to the first.
    int def = int((box.type & MB_DEFMASK) >> 8);
    if (def >= int(box.buttons.size())) def = 0;
    int x = (client_w - buttons_w) / 2;
    int y = client_h - kMargin - kButtonHeight;
    HWND focus = 0;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (int(i) == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Only the first button starts a group, so the arrow keys cycle through all of them.
        if (i == 0) style |= WS_GROUP;
        HWND button = CreateWindow("BUTTON", box.buttons[i].text, style, x, y, button_width, kButtonHeight, dlg,
                                   HMENU(uint16_t(box.buttons[i].id)), 0, nullptr);
        SendMessage(button, WM_SETFONT, font, FALSE);
        if (int(i) == def) focus = button;
        x += button_width + kButtonGap;
    }
    // Enter asks for this id when the focus is not on a push button.
    SendMessage(dlg, DM_SETDEFID, WPARAM(box.buttons[size_t(def)].id), 0);

    // Centred on the screen, the frame around the laid-out client area.
    SIZE size = dialogs::WindowSizeFor(dlg, client_w, client_h);
    MoveWindow(dlg, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2,
               size.cx, size.cy, FALSE);
    if (focus) dialogs::SetDialogFocus(dlg, focus, false);
}

// Null until WM_INITDIALOG has stored the request, so callers must check it.
BoxRequest* RequestOf(HWND dlg) {
    dialogs::DialogState* state = dialogs::StateOf(dlg);
    return state ? static_cast<BoxRequest*>(state->extra) : nullptr;
}

BOOL MessageBoxProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* request = reinterpret_cast<BoxRequest*>(lparam);
        dialogs::StateOf(dlg)->extra = request;
        a11y::AlertShown(dlg);
        LayOut(dlg, *request);
        return FALSE;  // the focus is set already
    }
    case WM_PAINT: {
        BoxRequest* request = RequestOf(dlg);
        if (!request || !request->icon) return FALSE;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(dlg, &ps);
        look::DrawSystemIcon(hdc, kMargin, kMargin, request->icon);
        EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        BoxRequest* request = RequestOf(dlg);
        if (!request) return TRUE;
        for (const ButtonSpec& b : request->buttons) {
            if (b.id == int(wparam)) {
                EndDialog(dlg, b.id);
                break;
            }
        }
        // IDCANCEL from Escape or Close does nothing when the box has no Cancel button.
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // A null text becomes an empty one here, because LayOut measures and searches it without a
    // check.
    BoxRequest request{text ? text : "", type, ButtonsFor(type), IconFor(type)};
    static const DLGTEMPLATEDEF kEmptyBox = {
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 40, 20, "", nullptr, 0, nullptr, 0, nullptr, nullptr};
    // The caption and style are changed in a copy, so the shared template stays the same for the
    // next box.
    DLGTEMPLATEDEF tmpl = kEmptyBox;
    tmpl.caption = caption ? caption : "Error";
    tmpl.style |= DS_ABSALIGN;
    if (type & MB_ICONMASK) MessageBeep(type & MB_ICONMASK);
    int result = DialogBoxIndirectParam(0, &tmpl, owner, MessageBoxProc, LPARAM(&request));
    // A negative result, from a dialog that could not be run, is reported as 0, which is no
    // button's id.
    return result < 0 ? 0 : result;
}
