// The STATIC control: texts (left, centred, right, word-wrapped or not, "&" prefixes), frames and filled
// rectangles in the system colours, and icons.
#include "user/controls/control_util.h"

namespace controls {

namespace {

struct StaticData : user::WindowState {
    HFONT font = 0;
    HICON icon = 0;
};

// The low four style bits hold one number, not separate flags, so kinds are compared with == and
// never tested bit by bit.
UINT Kind(HWND hwnd) { return StyleOf(hwnd) & 0x0F; }

// The icon an SS_ICON control names: a resource name, "#12", or a number made with MAKEINTRESOURCE.
HICON IconNamed(HWND hwnd, LPCSTR text) {
    HINSTANCE inst = GetWindowInstance(hwnd);
    // This test has to come before text is read: such a pointer carries a number and points at no
    // string.
    if (text && IS_INTRESOURCE(text)) return LoadIcon(inst, text);
    if (!text || !*text) return 0;
    if (text[0] == '#') {
        int id = 0;
        // The bound on id ends the loop before the number can overflow. "#12" gives 12, "#12ab"
        // also gives 12, and "#70000" stops at 70000 and is refused below.
        for (const char* p = text + 1; *p >= '0' && *p <= '9' && id < 65536; ++p) id = id * 10 + (*p - '0');
        return id > 0 && id < 65536 ? LoadIcon(inst, MAKEINTRESOURCE(id)) : 0;
    }
    return LoadIcon(inst, text);
}

void PaintText(HWND hwnd, HDC hdc, const StaticData& d, const RECT& rc) {
    DWORD style = StyleOf(hwnd);
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_STATIC);
    UINT kind = style & 0x0F;
    // A simple static skips this fill, as its opaque ExtTextOut further down fills the rectangle
    // with the background colour.
    if (kind != SS_SIMPLE) FillRect(hdc, &rc, brush);
    HGDIOBJ old = SelectObject(hdc, FontOrSystem(d.font));
    // Set after ControlColor, so that the grey of a disabled control replaces whatever text colour
    // that call left in the DC.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    // Assigned rather than added, which drops DT_EXPANDTABS for this kind. SS_NOPREFIX is applied
    // after the switch and so still counts.
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    std::string text = WindowTextOf(hwnd);
    // DrawText takes a rectangle it may change, so it gets a copy of rc.
    RECT area = rc;
    if (kind == SS_SIMPLE) {
        // A simple static paints one line with its own background colour behind the text only.
        SetBkMode(hdc, OPAQUE);
        ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
    } else {
        SetBkMode(hdc, TRANSPARENT);
    }
    DrawText(hdc, text.c_str(), int(text.size()), &area, format);
    SelectObject(hdc, old);
}

// The grey kinds use the desktop background colour and the black ones the window frame colour, so
// the real colours follow the system settings.
int RectColor(UINT kind) {
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
    }
}

void Paint(HWND hwnd, HDC hdc, const StaticData& d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT kind = Kind(hwnd);
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(hdc, &rc, GetSysColorBrush(RectColor(kind))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        // The inside shows the parent's background; controls lying on the frame keep their pixels.
        SaveDC(hdc);
        ExcludeOverlappingSiblings(hwnd, hdc);
        FillRect(hdc, &rc, ControlColor(hwnd, hdc, CTLCOLOR_STATIC));
        // Ends the exclusion of siblings before the outline is drawn, so it limits only the fill.
        RestoreDC(hdc, -1);
        FrameRect(hdc, &rc, GetSysColorBrush(RectColor(kind)));
        break;
    }
    case SS_ICON:
        FillRect(hdc, &rc, ControlColor(hwnd, hdc, CTLCOLOR_STATIC));
        if (d.icon) DrawIcon(hdc, 0, 0, d.icon);
        break;
    // Any kind not listed above is painted as text, and PaintText falls back to left-aligned,
    // word-wrapped text.
    default: PaintText(hwnd, hdc, d, rc); break;
    }
}

// An icon resizes the control to the system icon size. A null icon keeps the present size, and the
// repaint then shows only the background. The previous handle is not destroyed here.
void SetIcon(HWND hwnd, StaticData* d, HICON icon) {
    d->icon = icon;
    if (icon)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    StaticData* d = StateOf<StaticData>(hwnd);
    switch (msg) {
    // The state has to exist before WM_CREATE, which finds it through StateOf and loads the icon
    // into it.
    case WM_NCCREATE: Attach<StaticData>(hwnd); break;
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
        // Only SS_ICON takes its window name as an icon name here, and the name may be null.
        if (d && Kind(hwnd) == SS_ICON && cs && cs->lpszName) {
            SetIcon(hwnd, d, IconNamed(hwnd, cs->lpszName));
        }
        return 0;
    }
    case WM_PAINT:
        PaintWindow(hwnd, [&](HDC hdc) {
            if (d) Paint(hwnd, hdc, *d);
        });
        return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole control
    case WM_SETTEXT: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
        if (d && Kind(hwnd) == SS_ICON) {
            SetIcon(hwnd, d, IconNamed(hwnd, text));
            // Returning here keeps the number from DefWindowProc, which would read it as a string
            // address. An icon named by a string goes on and is stored as the window text as well.
            if (text && IS_INTRESOURCE(text)) return TRUE;  // a number names the icon; it is no text
        }
        // The new text is stored before the control is invalidated, because PaintText reads it
        // back from the window.
        LRESULT r = DefWindowProc(hwnd, msg, wparam, lparam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        if (d) d->font = HFONT(wparam);
        // The low word of lParam is the sender's redraw flag.
        if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return d ? d->font : 0;
    case STM_SETICON: {
        if (!d) return 0;
        HICON old = d->icon;
        SetIcon(hwnd, d, HICON(wparam));
        // The caller gets the replaced icon back, or 0 if there was none.
        return old;
    }
    case STM_GETICON: return d ? d->icon : 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        // Clicks fall through to the window below (the dialog), as on a label.
        return HTTRANSPARENT;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
