// What the two parts of the EDIT control share: its state, measuring, and the multi-line field's
// calls (edit_multiline.cpp) that the control (edit.cpp) makes for ES_MULTILINE.
#pragma once

#include <string>
#include <vector>

#include "user/controls/control_util.h"
#include "user/controls/edit_buffer.h"
#include "user/controls/edit_lines.h"

namespace controls {

constexpr int kMargin = 2;  // pixels left and right of the text

constexpr UINT kDragTimer = 0xFF5E;
constexpr UINT kDragRepeatMs = 100;
constexpr char kPasswordChar = '*';

struct EditData : user::WindowState {
    EditBuffer buf;
    HFONT font = 0;
    int scroll = 0;    // single-line: the first character shown
    int top_line = 0;  // multi-line: the first line shown
    int hscroll = 0;   // multi-line without wrap: pixels scrolled to the left
    int goal_x = -1;   // multi-line: the x that Up and Down keep to, -1 for none
    bool focus = false;
    bool captured = false;
    POINT drag{0, 0};         // where the pointer was last seen while dragging
    bool has_format = false;  // EM_SETRECT gave the formatting rectangle
    RECT format{};
    bool modified = false;
};

inline EditData* EditOf(HWND hwnd) { return StateOf<EditData>(hwnd); }
inline bool Has(HWND hwnd, DWORD style) { return (StyleOf(hwnd) & style) != 0; }

// What the field shows: the text, or one password character for each (single-line fields only).
inline std::string Shown(HWND hwnd, const EditData& d) {
    if (Has(hwnd, ES_PASSWORD) && !Has(hwnd, ES_MULTILINE)) return std::string(d.buf.Text().size(), kPasswordChar);
    return d.buf.Text();
}

// A DC of the field with its font, for measuring: its own, or the one being painted with.
class MeasureDC {
public:
    MeasureDC(HWND hwnd, HFONT font, HDC painting = 0)
        : hwnd_(hwnd), hdc_(painting ? painting : GetDC(hwnd)), own_(!painting) {
        old_ = SelectObject(hdc_, FontOrSystem(font));
    }
    ~MeasureDC() {
        SelectObject(hdc_, old_);
        if (own_) ReleaseDC(hwnd_, hdc_);
    }
    int Width(const std::string& s, int from, int to) const {
        if (to <= from) return 0;
        return LOWORD(GetTextExtent(hdc_, s.c_str() + from, to - from));
    }

private:
    HWND hwnd_;
    HDC hdc_;
    bool own_;
    HGDIOBJ old_;
};

// Draws text[from, to) at x, y: selected text in the highlight colours on their background, other text
// in the DC's colours over what is there.
inline void DrawTextRun(HDC hdc, int x, int y, const std::string& text, int from, int to, bool selected) {
    if (to <= from) return;
    COLORREF ink = 0, bk = 0;
    if (selected) {
        ink = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        bk = SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    int mode = SetBkMode(hdc, selected ? OPAQUE : TRANSPARENT);
    TextOut(hdc, x, y, text.c_str() + from, to - from);
    SetBkMode(hdc, mode);
    if (selected) {
        SetTextColor(hdc, ink);
        SetBkColor(hdc, bk);
    }
}

// The formatting rectangle the text lies in: the client area less the margins, or what EM_SETRECT set.
inline RECT FormatRect(HWND hwnd, const EditData& d) {
    if (d.has_format) return d.format;
    RECT rc;
    GetClientRect(hwnd, &rc);
    rc.left = int16_t(rc.left + kMargin);
    rc.right = int16_t(rc.right > rc.left + kMargin ? rc.right - kMargin : rc.left);
    return rc;
}

inline int TextAreaWidth(HWND hwnd, const EditData& d) {
    RECT f = FormatRect(hwnd, d);
    return f.right > f.left ? f.right - f.left : 0;
}

// ---- The clipboard (edit_clipboard.cpp) ----
// Puts text on the clipboard; false when it cannot be had.
bool CopyToClipboard(HWND hwnd, const std::string& text);
// The clipboard's text; one_line: only up to its first line break (for a single-line field).
bool ClipboardText(HWND hwnd, bool one_line, std::string* out);

// ---- The multi-line field (edit_multiline.cpp) ----
bool IsMultiLine(HWND hwnd);
std::vector<EditLine> LinesOf(HWND hwnd, const EditData& d);
void PaintLines(HWND hwnd, HDC hdc, EditData* d);
POINT LineCaretPoint(HWND hwnd, EditData* d);
int LinePositionAt(HWND hwnd, EditData* d, POINT pt);
void KeepCaretLineVisible(HWND hwnd, EditData* d);
// Whether the text still fits: without ES_AUTOVSCROLL its lines may not pass the field's bottom.
bool LinesFit(HWND hwnd, const EditData& d);
// Up, Down, PageUp, PageDown, Home, End (with Ctrl: of the whole text), and Left and Right over a line
// break. False for other keys.
bool LineKey(HWND hwnd, EditData* d, int vk, bool shift, bool ctrl);
// The line messages (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_GETLINE, EM_LINESCROLL) and the
// field's scroll bar (WM_VSCROLL).
LRESULT LineMessage(HWND hwnd, EditData* d, UINT msg, WPARAM wparam, LPARAM lparam);
void ScrollLines(HWND hwnd, EditData* d, int code, int pos);

}  // namespace controls
