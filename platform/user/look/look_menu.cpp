// The menu part of the style painter: bar items, popup frames and popup items, Windows 3.1 style
// (flat, a black popup frame, no shadow; selected items in the highlight colours).
#include "user/look/look.h"

namespace look {
namespace {

// What a drawing call changes in the DC, put back when it is done.
class MenuDCState {
public:
    // The text colour is only remembered here, so this object must exist before the caller sets
    // its own colour. The background mode changes at once, to let text leave the highlight fill
    // intact.
    explicit MenuDCState(HDC hdc) : hdc_(hdc) {
        font_ = SelectObject(hdc, MenuFont());
        color_ = GetTextColor(hdc);
        mode_ = SetBkMode(hdc, TRANSPARENT);
    }
    ~MenuDCState() {
        SetBkMode(hdc_, mode_);
        SetTextColor(hdc_, color_);
        // A zero font_ means that selecting the menu font failed, which leaves nothing to put
        // back.
        if (font_) SelectObject(hdc_, font_);
    }
    MenuDCState(const MenuDCState&) = delete;
    MenuDCState& operator=(const MenuDCState&) = delete;

private:
    HDC hdc_;
    HGDIOBJ font_;
    COLORREF color_;
    int mode_;
};

COLORREF TextColorFor(bool hilite, bool grayed) {
    // Gray wins over the highlight: a selected grayed item has gray text on the highlight
    // background.
    if (grayed) return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void FillBackground(HDC hdc, const RECT& rect, bool hilite) {
    FillRect(hdc, &rect, GetSysColorBrush(hilite ? COLOR_HIGHLIGHT : COLOR_MENU));
}

void DrawLines(HDC hdc, COLORREF color, const POINT* points, int count) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    Polyline(hdc, points, count);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// A tick, two pixels thick, centred in the check column.
void DrawCheckMark(HDC hdc, int cx, int cy, COLORREF color) {
    for (int dy = 0; dy < 2; ++dy) {
        // The tick goes three pixels down and right, then six up and right. The second pass
        // repeats it one pixel lower.
        POINT tick[3] = {{int16_t(cx - 4), int16_t(cy + dy - 1)},
                         {int16_t(cx - 1), int16_t(cy + dy + 2)},
                         {int16_t(cx + 5), int16_t(cy + dy - 4)}};
        DrawLines(hdc, color, tick, 3);
    }
}

// A small solid triangle pointing right.
void DrawSubmenuArrow(HDC hdc, int x, int cy, COLORREF color) {
    constexpr int kHalf = 3;
    for (int c = 0; c <= kHalf; ++c) {
        // The end point of a line is not painted, hence the + 1. Column 0 runs from cy - 3 to cy +
        // 4 and paints seven pixels; column 3 paints just one, the tip.
        POINT column[2] = {{int16_t(x + c), int16_t(cy - (kHalf - c))},
                           {int16_t(x + c), int16_t(cy + (kHalf - c) + 1)}};
        DrawLines(hdc, color, column, 2);
    }
}

}  // namespace

HFONT MenuFont() { return HFONT(GetStockObject(SYSTEM_FONT)); }

MenuMetrics GetMenuMetrics() {
    // Zeroed so that without a DC the sizes stay 0 and the fallbacks of 16 and 7 below take over.
    TEXTMETRIC tm{};
    HDC dc = CreateCompatibleDC(0);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, MenuFont());
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    int text_height = tm.tmHeight > 0 ? tm.tmHeight : 16;
    int char_width = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7;
    int row = GetSystemMetrics(SM_CYMENU);
    if (row < text_height + 2) row = text_height + 2;  // the text, a pixel above it, the line

    MenuMetrics m;
    m.bar_row_height = row;
    m.bar_item_padding = char_width;
    m.popup_frame = 1;
    // A bar row includes the line under it, a popup item does not. With a row of 18, items are 17
    // high and separators 17 / 2 = 8. LayOutPopup places items by these same numbers, so a change
    // here moves both the layout and the painting.
    m.popup_item_height = row - 1;
    m.popup_separator_height = (row - 1) / 2;
    m.popup_check_width = text_height;
    m.popup_accel_gap = 2 * char_width;
    m.popup_arrow_width = text_height;
    return m;
}

void DrawMenuBarItem(HDC hdc, const RECT& rect, LPCSTR text, bool hilite, bool grayed) {
    // Filled before the text is tested, so an item without text still shows its background or
    // highlight.
    FillBackground(hdc, rect, hilite);
    if (!text || !text[0]) return;
    MenuDCState state(hdc);
    SetTextColor(hdc, TextColorFor(hilite, grayed));
    RECT r = rect;
    DrawText(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawPopupFrame(HDC hdc, const RECT& rect) {
    FillRect(hdc, &rect, GetSysColorBrush(COLOR_MENU));
    // The frame comes after the fill, which covers the whole rectangle and would erase it.
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
}

void DrawPopupColumnLine(HDC hdc, int x, int top, int bottom) {
    RECT line;
    SetRect(&line, x, top, x + 1, bottom);
    FillRect(hdc, &line, GetSysColorBrush(COLOR_MENUTEXT));
}

void DrawPopupItem(HDC hdc, const RECT& rect, LPCSTR text, bool hilite, bool grayed, bool checked, bool separator,
                   bool has_popup) {
    MenuMetrics m = GetMenuMetrics();
    int cy = (rect.top + rect.bottom) / 2;
    // A separator ignores the highlight and all the other item states.
    if (separator) {
        FillBackground(hdc, rect, false);
        POINT line[2] = {{rect.left, int16_t(cy)}, {rect.right, int16_t(cy)}};
        DrawLines(hdc, GetSysColor(COLOR_MENUTEXT), line, 2);
        return;
    }
    // The fill has to precede the check mark, arrow and text, which are drawn on top of it.
    FillBackground(hdc, rect, hilite);
    MenuDCState state(hdc);
    COLORREF color = TextColorFor(hilite, grayed);
    SetTextColor(hdc, color);
    if (checked) DrawCheckMark(hdc, rect.left + m.popup_check_width / 2, cy, color);
    if (has_popup) DrawSubmenuArrow(hdc, rect.right - m.popup_arrow_width / 2 - 1, cy, color);
    if (!text) return;

    // The label and the key text share this rectangle between the check and arrow columns, one
    // aligned left and the other right. LayOutPopup reserves the gap that keeps them apart.
    RECT label = rect;
    label.left = int16_t(rect.left + m.popup_check_width);
    label.right = int16_t(rect.right - m.popup_arrow_width);
    int label_length = 0;
    while (text[label_length] && text[label_length] != '\t') ++label_length;
    // The length stops the label at the tab: "Open\tCtrl+O" draws 4 characters here, then the text
    // from index 5 on. Prefix handling stays on, so an ampersand underlines the mnemonic.
    DrawText(hdc, text, label_length, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (text[label_length] == '\t') {
        DrawText(hdc, text + label_length + 1, -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

}  // namespace look
