// The Windows 3.1 look of window frames, captions with their boxes, and minimized windows.
#include "user/look/look.h"

#include <cstring>

namespace look {

namespace {
// A captioned frame covers kCaptionBar + 1 rows below the border, since the bottom line is drawn
// separately. The box rectangles use the bar height alone, so the boxes stop above that line.
constexpr int kCaptionBar = 19;  // the caption bar without its bottom line
constexpr int kBoxWidth = 19;    // a caption box with its separating line

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. A plain non-zero
// test would give a caption to a window with just one of them.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Child windows get no minimize or maximize box even when the style asks for them; their
// system-menu box depends on HasCaption instead.
bool HasBoxes(DWORD style) { return HasCaption(style) && !(style & WS_CHILD); }

// Fills a half-open rectangle: right and bottom are not painted. The brush lives for one call and
// is deleted after use, so callers have nothing to free.
void Fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
    // Empty or inverted areas are ignored, so callers may pass zero widths, as Band does for a
    // frame two pixels wide.
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// A band of the given width just inside rect, on all four sides.
void Band(HDC hdc, const RECT& r, int inset, int width, COLORREF color) {
    int l = r.left + inset, t = r.top + inset, rt = r.right - inset, b = r.bottom - inset;
    // Top and bottom run the full width and the sides fill the rows between them, so no corner is
    // painted twice.
    Fill(hdc, l, t, rt, t + width, color);
    Fill(hdc, l, b - width, rt, b, color);
    Fill(hdc, l, t + width, l + width, b - width, color);
    Fill(hdc, rt - width, t + width, rt, b - width, color);
}

// A filled triangle pointing up (dir -1) or down (dir 1) with its tip at x, y.
void Arrow(HDC hdc, int x, int y, int dir, int size) {
    // Row i is 2i + 1 pixels wide and lies i rows from the tip towards dir. Size 4 gives widths 1,
    // 3, 5, 7; with dir -1 the rows widen upwards from the tip, so the triangle points down.
    for (int i = 0; i < size; ++i) Fill(hdc, x - i, y + dir * i, x + i + 1, y + dir * i + 1, RGB(0, 0, 0));
}

// pressed swaps the bevel for a dark top and left edge and moves the glyph. Any glyph value other
// than the two HT codes draws the restore arrows.
void DrawBox(HDC hdc, const RECT& box, bool pressed, int glyph) {
    // Separating line, then a raised (or pressed) button face.
    int l = box.left, t = box.top, r = box.right, b = box.bottom;
    Fill(hdc, l, t, l + 1, b, GetSysColor(COLOR_WINDOWFRAME));
    l += 1;
    Fill(hdc, l, t, r, b, GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        Fill(hdc, l, t, r, t + 1, dark);
        Fill(hdc, l, t, l + 1, b, dark);
    } else {
        Fill(hdc, l, t, r - 1, t + 1, light);
        Fill(hdc, l, t, l + 1, b - 1, light);
        Fill(hdc, l, b - 1, r, b, dark);
        Fill(hdc, r - 1, t, r, b, dark);
        Fill(hdc, l + 1, b - 2, r - 1, b - 1, dark);
        Fill(hdc, r - 2, t + 1, r - 1, b - 1, dark);
    }
    int shift = pressed ? 1 : 0;
    // The raised face has one light column on the left but two dark ones on the right, hence the
    // -1. For a box from 100 to 119, l is 101 and cx is 109, the middle of the flat columns 102 to
    // 116.
    int cx = (l + r) / 2 + shift - 1, cy = (t + b) / 2 + shift;
    switch (glyph) {
    case HTMINBUTTON: Arrow(hdc, cx, cy + 2, -1, 4); break;
    case HTMAXBUTTON: Arrow(hdc, cx, cy - 2, 1, 4); break;
    default:  // restore: both arrows
        Arrow(hdc, cx, cy - 5, 1, 3);
        Arrow(hdc, cx, cy + 5, -1, 3);
        break;
    }
}

void DrawSysMenuBox(HDC hdc, const RECT& box, bool child) {
    // The last column is kept for the line that separates the box from the title.
    int l = box.left, t = box.top, r = box.right - 1, b = box.bottom;
    Fill(hdc, l, t, r, b, GetSysColor(COLOR_BTNFACE));
    Fill(hdc, r, t, r + 1, b, GetSysColor(COLOR_WINDOWFRAME));
    // The bar: a long one for main windows, a short one for child windows.
    int bar_w = child ? 9 : 13;
    int bx = l + (r - l - bar_w) / 2, by = t + (b - t) / 2 - 1;
    // The shadow goes first, one pixel right and down. The bar then covers all of it but the right
    // column and bottom row.
    Fill(hdc, bx + 1, by + 1, bx + bar_w + 1, by + 4, GetSysColor(COLOR_BTNSHADOW));
    Fill(hdc, bx, by, bx + bar_w, by + 3, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(hdc, bx, by, bx + bar_w, by + 1, GetSysColor(COLOR_WINDOWFRAME));
    Fill(hdc, bx, by + 2, bx + bar_w, by + 3, GetSysColor(COLOR_WINDOWFRAME));
    Fill(hdc, bx, by, bx + 1, by + 3, GetSysColor(COLOR_WINDOWFRAME));
    Fill(hdc, bx + bar_w - 1, by, bx + bar_w, by + 3, GetSysColor(COLOR_WINDOWFRAME));
}

bool IsModalFrame(DWORD style, DWORD exstyle) {
    // Without the extended style, the frame is modal only if WS_DLGFRAME stands alone: adding
    // WS_BORDER makes it a caption, and WS_THICKFRAME a sizing frame.
    return (exstyle & WS_EX_DLGMODALFRAME) || (style & (WS_CAPTION | WS_THICKFRAME)) == WS_DLGFRAME;
}
}  // namespace

// The order of the tests decides when styles overlap: minimized windows have no frame, and a modal
// frame wins over a thick one. The box rectangles and DrawWindowFrame both take their inset from
// here, so they stay aligned.
int FrameWidth(DWORD style, DWORD exstyle) {
    if (style & WS_MINIMIZE) return 0;
    if (IsModalFrame(style, exstyle)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int CaptionHeight() { return kCaptionBar; }

RECT SysMenuBoxRect(const RECT& rect, DWORD style, DWORD exstyle) {
    if (!HasCaption(style) || !(style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
    int f = FrameWidth(style, exstyle);
    return RECT{int16_t(rect.left + f), int16_t(rect.top + f), int16_t(rect.left + f + kBoxWidth),
                int16_t(rect.top + f + kCaptionBar)};
}

RECT MaxBoxRect(const RECT& rect, DWORD style, DWORD exstyle) {
    if (!HasBoxes(style) || !(style & WS_MAXIMIZEBOX)) return RECT{0, 0, 0, 0};
    int f = FrameWidth(style, exstyle);
    return RECT{int16_t(rect.right - f - kBoxWidth), int16_t(rect.top + f), int16_t(rect.right - f),
                int16_t(rect.top + f + kCaptionBar)};
}

RECT MinBoxRect(const RECT& rect, DWORD style, DWORD exstyle) {
    if (!HasBoxes(style) || !(style & WS_MINIMIZEBOX)) return RECT{0, 0, 0, 0};
    int f = FrameWidth(style, exstyle);
    // The box moves left only if a maximize box takes the corner. With right 200, a frame of 4 and
    // both boxes, minimize spans 158 to 177 and maximize 177 to 196.
    int right = rect.right - f - ((style & WS_MAXIMIZEBOX) ? kBoxWidth : 0);
    return RECT{int16_t(right - kBoxWidth), int16_t(rect.top + f), int16_t(right), int16_t(rect.top + f + kCaptionBar)};
}

void DrawWindowFrame(HDC hdc, const RECT& rect, DWORD style, DWORD exstyle, bool active, bool maximized, LPCSTR title,
                     int pressed) {
    int f = FrameWidth(style, exstyle);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    if (f == 1) {
        Band(hdc, rect, 0, 1, frame);
    } else if (f > 1) {
        COLORREF fill = IsModalFrame(style, exstyle) ? GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER)
                                                     : GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        Band(hdc, rect, 0, 1, frame);
        // With f = 4 the outer line is at 0, the fill at 1 and 2, and the inner line at 3.
        Band(hdc, rect, 1, f - 2, fill);
        Band(hdc, rect, f - 1, 1, frame);
        if ((style & WS_THICKFRAME) && !IsModalFrame(style, exstyle)) {
            // Marks where the sizing corners end.
            int c = f + GetSystemMetrics(SM_CXSIZE);
            int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
            Fill(hdc, l + c, t, l + c + 1, t + f, frame);
            Fill(hdc, r - c - 1, t, r - c, t + f, frame);
            Fill(hdc, l + c, b - f, l + c + 1, b, frame);
            Fill(hdc, r - c - 1, b - f, r - c, b, frame);
            Fill(hdc, l, t + c, l + f, t + c + 1, frame);
            Fill(hdc, l, b - c - 1, l + f, b - c, frame);
            Fill(hdc, r - f, t + c, r, t + c + 1, frame);
            Fill(hdc, r - f, b - c - 1, r, b - c, frame);
        }
    }
    if (!HasCaption(style)) return;
    int left = rect.left + f, top = rect.top + f, right = rect.right - f;
    Fill(hdc, left, top, right, top + kCaptionBar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    Fill(hdc, left, top + kCaptionBar, right, top + kCaptionBar + 1, frame);
    // Starts as the whole bar and shrinks as each box is drawn, so the title is centred in the
    // room left over.
    RECT text_area{int16_t(left), int16_t(top), int16_t(right), int16_t(top + kCaptionBar)};
    RECT sys = SysMenuBoxRect(rect, style, exstyle);
    if (sys.right > sys.left) {
        DrawSysMenuBox(hdc, sys, (style & WS_CHILD) != 0);
        text_area.left = sys.right;
    }
    RECT maxbox = MaxBoxRect(rect, style, exstyle);
    if (maxbox.right > maxbox.left) {
        // Glyph 0 selects the restore arrows; a held restore box still reports HTMAXBUTTON.
        DrawBox(hdc, maxbox, pressed == HTMAXBUTTON, maximized ? 0 : HTMAXBUTTON);
        text_area.right = maxbox.left;
    }
    // Must follow the maximize box: this one lies further left, so its edge has to be the last to
    // limit the title.
    RECT minbox = MinBoxRect(rect, style, exstyle);
    if (minbox.right > minbox.left) {
        DrawBox(hdc, minbox, pressed == HTMINBUTTON, HTMINBUTTON);
        text_area.right = minbox.left;
    }
    if (title && *title) {
        HFONT old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        int old_mode = SetBkMode(hdc, TRANSPARENT);
        COLORREF old_color = SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX shows an "&" in a title as it is instead of underlining the next character.
        DrawText(hdc, title, -1, &text_area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(hdc, old_color);
        SetBkMode(hdc, old_mode);
        SelectObject(hdc, old);
    }
}

void DrawMinimized(HDC hdc, int x, int y, HICON icon, LPCSTR title, bool active) {
    DrawIcon(hdc, x, y, icon);
    if (!title || !*title) return;
    HFONT old = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    SIZE size{0, 0};
    // Measured after the font is selected, because the extent depends on the DC's current font.
    GetTextExtentPoint(hdc, title, int(std::strlen(title)), &size);
    int cx = x + GetSystemMetrics(SM_CXICON) / 2;
    int top = y + GetSystemMetrics(SM_CYICON) + 2;
    // Centred under the icon with two pixels to spare on each side: for a 32-pixel icon at x = 0
    // and text 40 wide, the label runs from -6 to 38.
    RECT label{int16_t(cx - size.cx / 2 - 2), int16_t(top), int16_t(cx + size.cx / 2 + 2), int16_t(top + size.cy + 2)};
    // An inactive title gets no background of its own and is drawn straight over what is there.
    if (active) Fill(hdc, label.left, label.top, label.right, label.bottom, GetSysColor(COLOR_ACTIVECAPTION));
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = SetTextColor(hdc, active ? GetSysColor(COLOR_CAPTIONTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    DrawText(hdc, title, -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
    SelectObject(hdc, old);
}

}  // namespace look
