// The controls' part of the style painter: Windows 3.1 push buttons, check boxes, radio buttons, group
// boxes, list entries, scroll bars and the combo box button. Colours come from GetSysColor; text
// colours of check boxes, radio buttons and list entries come from the DC (the control asked its parent
// through WM_CTLCOLOR before calling here).
#include <algorithm>

#include "user/look/look.h"
#include "win16/kernel.h"

namespace look {

namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kTextGap = 4;  // between a box and its text

void Fill(HDC hdc, int left, int top, int right, int bottom, int color) {
    if (right <= left || bottom <= top) return;
    RECT r{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    FillRect(hdc, &r, GetSysColorBrush(color));
}
void HLine(HDC hdc, int x1, int x2, int y, int color) { Fill(hdc, x1, y, x2, y + 1, color); }
void VLine(HDC hdc, int x, int y1, int y2, int color) { Fill(hdc, x, y1, x + 1, y2, color); }

// Keeps a font selected for the life of the object.
class FontScope {
public:
    FontScope(HDC hdc, HFONT font) : hdc_(hdc) {
        old_ = SelectObject(hdc, font ? font : HFONT(GetStockObject(SYSTEM_FONT)));
    }
    ~FontScope() { SelectObject(hdc_, old_); }

private:
    HDC hdc_;
    HGDIOBJ old_;
};

// Draws text single-line in rect with the format given; returns the rectangle the text covers.
RECT DrawLabel(HDC hdc, LPCSTR text, const RECT& rect, UINT format) {
    RECT calc = rect;
    DrawText(hdc, text, -1, &calc, format | DT_SINGLELINE | DT_CALCRECT);
    int w = calc.right - calc.left, h = calc.bottom - calc.top;
    RECT out = rect;
    if (format & DT_CENTER) {
        out.left = int16_t(rect.left + (rect.right - rect.left - w) / 2);
    } else if (format & DT_RIGHT) {
        out.left = int16_t(rect.right - w);
    }
    out.right = int16_t(out.left + w);
    if (format & DT_VCENTER) out.top = int16_t(rect.top + (rect.bottom - rect.top - h) / 2);
    out.bottom = int16_t(out.top + h);
    RECT draw = rect;
    DrawText(hdc, text, -1, &draw, format | DT_SINGLELINE);
    return out;
}

// A focus rectangle one pixel around a text, kept inside the bounds.
void FocusAround(HDC hdc, RECT text, const RECT& bounds) {
    InflateRect(&text, 1, 1);
    RECT r;
    if (IntersectRect(&r, &text, &bounds)) DrawFocusRect(hdc, &r);
}

// A raised 3-D face inside r: white highlight top-left, grey shadow bottom-right.
void RaisedFace(HDC hdc, const RECT& r, int depth) {
    Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    for (int i = 0; i < depth; ++i) {
        HLine(hdc, r.left, r.right - i - 1, r.top + i, COLOR_BTNHIGHLIGHT);
        VLine(hdc, r.left + i, r.top, r.bottom - i - 1, COLOR_BTNHIGHLIGHT);
        HLine(hdc, r.left + i, r.right, r.bottom - 1 - i, COLOR_BTNSHADOW);
        VLine(hdc, r.right - 1 - i, r.top + i, r.bottom, COLOR_BTNSHADOW);
    }
}

// A pushed-in face: one pixel of shadow top-left, the rest flat.
void PushedFace(HDC hdc, const RECT& r) {
    Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    HLine(hdc, r.left, r.right, r.top, COLOR_BTNSHADOW);
    VLine(hdc, r.left, r.top, r.bottom, COLOR_BTNSHADOW);
}

enum class Arrow { Up, Down, Left, Right };

// A solid triangle pointing in direction centred at cx, cy; its base is 2 * half_base + 1 pixels.
void Triangle(HDC hdc, int cx, int cy, Arrow direction, int half_base, int color) {
    const bool upright = direction == Arrow::Up || direction == Arrow::Down;
    int height = half_base + 1;
    int start = (upright ? cy : cx) - height / 2;
    for (int i = 0; i < height; ++i) {
        bool point_first = direction == Arrow::Up || direction == Arrow::Left;
        int half = point_first ? i : height - 1 - i;
        if (upright) {
            HLine(hdc, cx - half, cx + half + 1, start + i, color);
        } else {
            VLine(hdc, start + i, cy - half, cy + half + 1, color);
        }
    }
}

// The 12 x 12 radio button circle: 'o' outline, 'i' the inner ring drawn when pressed, ' ' inside,
// '.' outside (left as it is).
const char* const kRadioRows[kRadioSize] = {
    "....oooo....", "..ooiiiioo..", ".oii    iio.", ".oi      io.", "oi        io", "oi        io",
    "oi        io", "oi        io", ".oi      io.", ".oii    iio.", "..ooiiiioo..", "....oooo....",
};
const char* const kRadioDot[4] = {".XX.", "XXXX", "XXXX", ".XX."};

void DrawRadioCircle(HDC hdc, int x, int y, bool checked, bool pressed, bool enabled) {
    COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT);
    COLORREF paper = GetSysColor(COLOR_WINDOW);
    for (int row = 0; row < kRadioSize; ++row) {
        for (int col = 0; col < kRadioSize; ++col) {
            char c = kRadioRows[row][col];
            if (c == 'o' || (c == 'i' && pressed)) {
                SetPixel(hdc, x + col, y + row, ink);
            } else if (c == 'i' || c == ' ') {
                SetPixel(hdc, x + col, y + row, paper);
            }
        }
    }
    if (!checked) return;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (kRadioDot[row][col] == 'X') SetPixel(hdc, x + 4 + col, y + 4 + row, ink);
}

// The text part of a check box or radio button: the rectangle beside the box.
RECT BesideBox(const RECT& rect, int box, bool lefttext) {
    RECT r = rect;
    if (lefttext) {
        r.right = int16_t(rect.right - box - kTextGap);
    } else {
        r.left = int16_t(rect.left + box + kTextGap);
    }
    return r;
}

void DrawBoxLabel(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, int box, bool focus, bool enabled,
                  bool lefttext) {
    FontScope scope(hdc, font);
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = GetTextColor(hdc);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT area = BesideBox(rect, box, lefttext);
    RECT covered = DrawLabel(hdc, text ? text : "", area, DT_LEFT | DT_VCENTER);
    if (focus && text && *text) FocusAround(hdc, covered, rect);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
}

int BoxLeft(const RECT& rect, int box, bool lefttext) { return lefttext ? rect.right - box : rect.left; }
int BoxTop(const RECT& rect, int box) { return rect.top + (rect.bottom - rect.top - box) / 2; }

}  // namespace

// ---- Buttons -----------------------------------------------------------------------------------------------

void DrawPushButton(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool pressed, bool is_default, bool focus,
                    bool enabled) {
    int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r - l < 4 || b - t < 4) return;
    // The black outline without its four corner pixels: the rounded corners.
    HLine(hdc, l + 1, r - 1, t, COLOR_WINDOWFRAME);
    HLine(hdc, l + 1, r - 1, b - 1, COLOR_WINDOWFRAME);
    VLine(hdc, l, t + 1, b - 1, COLOR_WINDOWFRAME);
    VLine(hdc, r - 1, t + 1, b - 1, COLOR_WINDOWFRAME);
    RECT inner{int16_t(l + 1), int16_t(t + 1), int16_t(r - 1), int16_t(b - 1)};
    if (is_default) {
        // The default button's border is a second black line.
        RECT frame = inner;
        FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&inner, -1, -1);
    }
    if (pressed) {
        PushedFace(hdc, inner);
    } else {
        RaisedFace(hdc, inner, 2);
    }
    FontScope scope(hdc, font);
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT area = inner;
    if (pressed) OffsetRect(&area, 1, 1);
    RECT covered = DrawLabel(hdc, text ? text : "", area, DT_CENTER | DT_VCENTER);
    if (focus) {
        RECT bounds = inner;
        InflateRect(&bounds, -2, -2);
        FocusAround(hdc, covered, bounds);
    }
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
}

void DrawCheckBox(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, int check, bool pressed, bool focus, bool enabled,
                  bool lefttext) {
    int x = BoxLeft(rect, kCheckBoxSize, lefttext), y = BoxTop(rect, kCheckBoxSize);
    int ink = enabled ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT;
    RECT box{int16_t(x), int16_t(y), int16_t(x + kCheckBoxSize), int16_t(y + kCheckBoxSize)};
    FrameRect(hdc, &box, GetSysColorBrush(ink));
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    if (pressed) {
        // A held box shows a doubled border.
        FrameRect(hdc, &inside, GetSysColorBrush(ink));
        InflateRect(&inside, -1, -1);
    }
    FillRect(hdc, &inside, GetSysColorBrush(check == 2 ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == 1) {
        COLORREF c = GetSysColor(ink);
        for (int i = 2; i < kCheckBoxSize - 2; ++i) {
            SetPixel(hdc, x + i, y + i, c);
            SetPixel(hdc, x + kCheckBoxSize - 1 - i, y + i, c);
        }
    }
    DrawBoxLabel(hdc, rect, text, font, kCheckBoxSize, focus, enabled, lefttext);
}

void DrawRadioButton(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool checked, bool pressed, bool focus,
                     bool enabled, bool lefttext) {
    DrawRadioCircle(hdc, BoxLeft(rect, kRadioSize, lefttext), BoxTop(rect, kRadioSize), checked, pressed, enabled);
    DrawBoxLabel(hdc, rect, text, font, kRadioSize, focus, enabled, lefttext);
}

void DrawGroupBox(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool enabled) {
    FontScope scope(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    bool has_text = text && *text;
    int line_y = rect.top + (has_text ? tm.tmHeight / 2 : 0);
    int l = rect.left, r = rect.right, b = rect.bottom;
    // The text breaks the top line, with a small gap on either side.
    int gap_left = r, gap_right = r;
    RECT label{int16_t(l + 8), rect.top, rect.right, int16_t(rect.top + tm.tmHeight)};
    if (has_text) {
        RECT calc = label;
        DrawText(hdc, text, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        gap_left = label.left - 2;
        gap_right = std::min<int>(calc.right + 2, r - 1);
    }
    // Windows 3.1 draws the group's frame as one line in the window frame colour (black).
    HLine(hdc, l, gap_left, line_y, COLOR_WINDOWFRAME);
    HLine(hdc, gap_right, r, line_y, COLOR_WINDOWFRAME);
    HLine(hdc, l, r, b - 1, COLOR_WINDOWFRAME);
    VLine(hdc, l, line_y, b, COLOR_WINDOWFRAME);
    VLine(hdc, r - 1, line_y, b, COLOR_WINDOWFRAME);
    if (!has_text) return;
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = GetTextColor(hdc);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text, -1, &label, DT_SINGLELINE | DT_LEFT | DT_TOP);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
}

void DrawControlBorder(HDC hdc, const RECT& rect) { FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); }

// ---- Scroll bars ---------------------------------------------------------------------------------------------

int ScrollArrowSize() {
    int size = GetSystemMetrics(SM_CXVSCROLL);
    return size > 0 ? size : 17;
}

namespace {

struct BarGeometry {
    RECT arrow1, arrow2, shaft;
    int length;  // along the bar
};

BarGeometry Geometry(const RECT& rect, bool vertical) {
    BarGeometry g{};
    int along = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    int arrow = std::min(ScrollArrowSize(), along / 2);
    g.arrow1 = g.arrow2 = g.shaft = rect;
    if (vertical) {
        g.arrow1.bottom = int16_t(rect.top + arrow);
        g.arrow2.top = int16_t(rect.bottom - arrow);
        g.shaft.top = g.arrow1.bottom;
        g.shaft.bottom = g.arrow2.top;
    } else {
        g.arrow1.right = int16_t(rect.left + arrow);
        g.arrow2.left = int16_t(rect.right - arrow);
        g.shaft.left = g.arrow1.right;
        g.shaft.right = g.arrow2.left;
    }
    g.length = along;
    return g;
}

// One arrow button: black frame, raised or pushed face, the arrow.
void DrawArrowBox(HDC hdc, const RECT& box, Arrow direction, bool pressed, bool enabled) {
    if (box.right - box.left < 3 || box.bottom - box.top < 3) return;
    FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = box;
    InflateRect(&face, -1, -1);
    if (pressed) {
        PushedFace(hdc, face);
    } else {
        RaisedFace(hdc, face, 1);
    }
    int cx = (box.left + box.right) / 2 + (pressed ? 1 : 0);
    int cy = (box.top + box.bottom) / 2 + (pressed ? 1 : 0);
    int half = std::max(1, std::min(box.right - box.left, box.bottom - box.top) / 5);
    Triangle(hdc, cx, cy, direction, half, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

// The shaft: grey with white dots on every other pixel.
void DrawShaft(HDC hdc, const RECT& r) {
    Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_SCROLLBAR);
    COLORREF dot = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2) SetPixel(hdc, x, y, dot);
}

}  // namespace

RECT ScrollThumbRect(const RECT& rect, bool vertical, int pos, int min, int max) {
    RECT empty{0, 0, 0, 0};
    if (max <= min) return empty;
    BarGeometry g = Geometry(rect, vertical);
    int shaft = vertical ? g.shaft.bottom - g.shaft.top : g.shaft.right - g.shaft.left;
    int thumb = ScrollArrowSize();
    if (shaft < thumb) return empty;
    pos = std::max(min, std::min(max, pos));
    int offset = int((long(shaft - thumb) * (pos - min)) / (max - min));
    RECT r = g.shaft;
    if (vertical) {
        r.top = int16_t(g.shaft.top + offset);
        r.bottom = int16_t(r.top + thumb);
    } else {
        r.left = int16_t(g.shaft.left + offset);
        r.right = int16_t(r.left + thumb);
    }
    return r;
}

// pressed_part: SB_LINEUP or SB_LINEDOWN for a held arrow, SB_PAGEUP or SB_PAGEDOWN for a held page area,
// SB_THUMBTRACK while the thumb is dragged (pos is then where it is dragged to), -1 for none.
void DrawScrollBar(HDC hdc, const RECT& rect, bool vertical, int pos, int min, int max, int pressed_part, bool enabled,
                   HBRUSH shaft_brush) {
    BarGeometry g = Geometry(rect, vertical);
    DrawArrowBox(hdc, g.arrow1, vertical ? Arrow::Up : Arrow::Left, pressed_part == SB_LINEUP, enabled);
    DrawArrowBox(hdc, g.arrow2, vertical ? Arrow::Down : Arrow::Right, pressed_part == SB_LINEDOWN, enabled);
    RECT shaft = g.shaft;
    // The arrows' frames close the shaft's ends; its sides get the bar's outline.
    if (vertical) {
        VLine(hdc, shaft.left, shaft.top, shaft.bottom, COLOR_WINDOWFRAME);
        VLine(hdc, shaft.right - 1, shaft.top, shaft.bottom, COLOR_WINDOWFRAME);
        shaft.left = int16_t(shaft.left + 1);
        shaft.right = int16_t(shaft.right - 1);
    } else {
        HLine(hdc, shaft.left, shaft.right, shaft.top, COLOR_WINDOWFRAME);
        HLine(hdc, shaft.left, shaft.right, shaft.bottom - 1, COLOR_WINDOWFRAME);
        shaft.top = int16_t(shaft.top + 1);
        shaft.bottom = int16_t(shaft.bottom - 1);
    }
    if (shaft_brush) {
        FillRect(hdc, &shaft, shaft_brush);
    } else {
        DrawShaft(hdc, shaft);
    }
    if (!enabled) return;
    RECT thumb = ScrollThumbRect(rect, vertical, pos, min, max);
    if (IsRectEmpty(&thumb)) return;
    if (pressed_part == SB_PAGEUP || pressed_part == SB_PAGEDOWN) {
        // The held page area shows dark between the thumb and the arrow.
        RECT page = shaft;
        if (vertical) {
            if (pressed_part == SB_PAGEUP) page.bottom = thumb.top;
            else page.top = thumb.bottom;
        } else {
            if (pressed_part == SB_PAGEUP) page.right = thumb.left;
            else page.left = thumb.right;
        }
        if (!IsRectEmpty(&page)) InvertRect(hdc, &page);
    }
    FrameRect(hdc, &thumb, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = thumb;
    InflateRect(&face, -1, -1);
    RaisedFace(hdc, face, 1);
}

void DrawComboButton(HDC hdc, const RECT& rect, bool pressed) {
    if (rect.right - rect.left < 4 || rect.bottom - rect.top < 4) return;
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = rect;
    InflateRect(&face, -1, -1);
    if (pressed) {
        PushedFace(hdc, face);
    } else {
        RaisedFace(hdc, face, 2);
    }
    int shift = pressed ? 1 : 0;
    int cx = (rect.left + rect.right) / 2 + shift;
    int cy = (rect.top + rect.bottom) / 2 + shift;
    int half = std::max(2, (rect.right - rect.left) / 5);
    // The down arrow over a line.
    Triangle(hdc, cx, cy - 2, Arrow::Down, half, COLOR_BTNTEXT);
    HLine(hdc, cx - half, cx + half + 1, cy + half - 1, COLOR_BTNTEXT);
}

// ---- List entries --------------------------------------------------------------------------------------------

void DrawListItem(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool selected, bool focus, bool usetabs,
                  const int16_t* tabs, int ntabs) {
    FontScope scope(hdc, font);
    COLORREF old_text = GetTextColor(hdc), old_bk = GetBkColor(hdc);
    if (selected) {
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    int old_mode = SetBkMode(hdc, OPAQUE);
    LPCSTR s = text ? text : "";
    int len = lstrlen(s);
    // The background of the whole entry, then the text clipped to it.
    ExtTextOut(hdc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, "", 0, nullptr);
    SaveDC(hdc);
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    if (usetabs) {
        TabbedTextOut(hdc, rect.left + 2, rect.top, s, len, ntabs, tabs, rect.left + 2);
    } else {
        TextOut(hdc, rect.left + 2, rect.top, s, len);
    }
    RestoreDC(hdc, -1);
    if (focus) DrawFocusRect(hdc, &rect);
    SetBkMode(hdc, old_mode);
    SetTextColor(hdc, old_text);
    SetBkColor(hdc, old_bk);
}

}  // namespace look
