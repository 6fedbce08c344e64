// The EDIT control: the system caret, horizontal scrolling with ES_AUTOHSCROLL (without it the text
// cannot grow past the field), selection by mouse and keys, the clipboard, one level of undo, case and
// OEM conversion, passwords and read-only fields. ES_MULTILINE fields keep their lines in
// edit_multiline.cpp; this file is the control and its single-line field.
#include <cstring>

#include "a11y/a11y.h"
#include "user/controls/edit_internal.h"

namespace controls {

namespace {

// The x of the first shown character: aligned by ES_CENTER / ES_RIGHT while all of the text fits.
int TextLeft(HWND hwnd, const EditData& d, const MeasureDC& m, const std::string& shown) {
    int left = FormatRect(hwnd, d).left;
    if (d.scroll == 0 && Has(hwnd, ES_CENTER | ES_RIGHT)) {
        int w = m.Width(shown, 0, int(shown.size()));
        int room = TextAreaWidth(hwnd, d) - w;
        if (room > 0) return left + (Has(hwnd, ES_RIGHT) ? room : room / 2);
    }
    return left;
}

// The line's top: in the middle of the field, or at the top of a formatting rectangle set by EM_SETRECT.
int TextTop(HWND hwnd, const EditData& d) {
    RECT f = FormatRect(hwnd, d);
    if (d.has_format) return f.top;
    int top = (f.bottom - f.top - FontHeight(d.font)) / 2;
    return top > 0 ? top : 0;
}

// Scrolls so that the caret is in view, and no more than needed to fill the field.
void KeepCaretVisible(HWND hwnd, EditData* d) {
    if (IsMultiLine(hwnd)) return KeepCaretLineVisible(hwnd, d);
    std::string shown = Shown(hwnd, *d);
    MeasureDC m(hwnd, d->font);
    int width = TextAreaWidth(hwnd, *d);
    int caret = d->buf.Caret();
    int n = int(shown.size());
    if (d->scroll > n) d->scroll = n;
    if (caret < d->scroll) {
        // Jump back a quarter of the field, so that the caret does not sit at the very edge.
        int lo = 0, hi = caret;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (m.Width(shown, mid, caret) <= width / 4) hi = mid;
            else lo = mid + 1;
        }
        d->scroll = lo;
    } else if (m.Width(shown, d->scroll, caret) > width) {
        // Forward until the caret lies three quarters of the way across.
        int lo = d->scroll, hi = caret;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (m.Width(shown, mid, caret) <= width * 3 / 4) hi = mid;
            else lo = mid + 1;
        }
        d->scroll = lo;
    }
    // Text that got shorter: show as much of it as fits.
    if (d->scroll > 0 && m.Width(shown, d->scroll, n) < width) {
        int lo = 0, hi = d->scroll;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (m.Width(shown, mid, n) <= width) hi = mid;
            else lo = mid + 1;
        }
        if (m.Width(shown, lo, caret) <= width) d->scroll = lo;
    }
    d->scroll = CharStartIn(d->buf.Text(), 0, d->scroll);  // never the trail byte of a pair
}

// The character boundary nearest to client x.
int PositionAt(HWND hwnd, EditData* d, int x) {
    std::string shown = Shown(hwnd, *d);
    MeasureDC m(hwnd, d->font);
    int left = TextLeft(hwnd, *d, m, shown);
    int n = int(shown.size());
    if (x < left) return d->scroll > 0 ? d->scroll - 1 : 0;
    int lo = d->scroll, hi = n;  // the last boundary at or left of x
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (left + m.Width(shown, d->scroll, mid) <= x) lo = mid;
        else hi = mid - 1;
    }
    if (lo < n) {
        int a = left + m.Width(shown, d->scroll, lo), b = left + m.Width(shown, d->scroll, lo + 1);
        if (x - a > b - x) ++lo;
    }
    return lo;
}

void Paint(HWND hwnd, HDC hdc, EditData* d) {
    if (IsMultiLine(hwnd)) return PaintLines(hwnd, hdc, d);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &rc, brush);
    HGDIOBJ old = SelectObject(hdc, FontOrSystem(d->font));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    std::string shown = Shown(hwnd, *d);
    int n = int(shown.size());
    int y = TextTop(hwnd, *d);
    MeasureDC m(hwnd, d->font, hdc);
    int left = TextLeft(hwnd, *d, m, shown);
    bool show_sel = d->buf.HasSelection() && (d->focus || Has(hwnd, ES_NOHIDESEL));
    int s0 = show_sel ? d->buf.SelStart() : n, s1 = show_sel ? d->buf.SelEnd() : n;
    if (s0 < d->scroll) s0 = d->scroll;
    if (s1 < d->scroll) s1 = d->scroll;
    auto draw = [&](int from, int to, bool selected) {
        DrawTextRun(hdc, left + m.Width(shown, d->scroll, from), y, shown, from, to, selected);
    };
    draw(d->scroll, s0, false);
    draw(s1, n, false);
    draw(s0, s1, true);
    SelectObject(hdc, old);
}

// Where the caret stands in the client area.
POINT CaretPoint(HWND hwnd, EditData* d) {
    if (IsMultiLine(hwnd)) return LineCaretPoint(hwnd, d);
    std::string shown = Shown(hwnd, *d);
    MeasureDC m(hwnd, d->font);
    int x = TextLeft(hwnd, *d, m, shown) + m.Width(shown, d->scroll, d->buf.Caret());
    return POINT{int16_t(x), int16_t(TextTop(hwnd, *d))};
}

// The field with the focus has the system's caret, moved along with every change.
void RestartCaret(HWND hwnd, EditData* d) {
    if (!d->focus) return;
    POINT pt = CaretPoint(hwnd, d);
    SetCaretPos(pt.x, pt.y);
}

void TakeCaret(HWND hwnd, EditData* d) {
    CreateCaret(hwnd, 0, 1, FontHeight(d->font));
    RestartCaret(hwnd, d);
    ShowCaret(hwnd);
}

void Refresh(HWND hwnd, EditData* d) {
    KeepCaretVisible(hwnd, d);
    RestartCaret(hwnd, d);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// After a change of the text: EN_UPDATE before it is shown, EN_CHANGE after.
void Changed(HWND hwnd, EditData* d) {
    d->modified = true;
    KeepCaretVisible(hwnd, d);
    RestartCaret(hwnd, d);
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    a11y::TextChanged(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

void Refuse(HWND hwnd) {
    MessageBeep(0);
    NotifyParent(hwnd, EN_MAXTEXT);
}

// Typed and pasted text takes the field's case and character set.
std::string Converted(HWND hwnd, std::string s) {
    if (s.empty()) return s;
    if (Has(hwnd, ES_UPPERCASE)) AnsiUpperBuff(&s[0], UINT(s.size()));
    if (Has(hwnd, ES_LOWERCASE)) AnsiLowerBuff(&s[0], UINT(s.size()));
    if (Has(hwnd, ES_OEMCONVERT)) {
        std::string oem(s.size(), '\0');
        AnsiToOemBuff(s.c_str(), &oem[0], UINT(s.size()));
        OemToAnsiBuff(oem.c_str(), &s[0], UINT(s.size()));
    }
    return s;
}

// Without ES_AUTOHSCROLL the whole text must fit in the field.
bool Fits(HWND hwnd, const EditData& d) {
    if (IsMultiLine(hwnd)) return LinesFit(hwnd, d);
    if (Has(hwnd, ES_AUTOHSCROLL)) return true;
    std::string shown = Shown(hwnd, d);
    MeasureDC m(hwnd, d.font);
    return m.Width(shown, 0, int(shown.size())) <= TextAreaWidth(hwnd, d);
}

// Inserts text in place of the selection, as much of it as the limit and the field's width allow.
// Returns false when nothing went in.
bool Insert(HWND hwnd, EditData* d, const std::string& raw, bool typed) {
    std::string text = Converted(hwnd, raw);
    EditBuffer before = d->buf;
    bool cut = false;
    if (typed && text.size() == 1) {
        cut = !d->buf.Type(text[0]);
    } else {
        d->buf.ReplaceSelection(text, &cut);
    }
    if (!Fits(hwnd, *d) && typed && text.size() == 1) {
        // A typed character (or a double-byte one, completed by this trail byte) goes in whole or not.
        cut = true;
        d->buf = before;
        d->buf.Select(d->buf.Anchor(), d->buf.Caret());
    } else if (!Fits(hwnd, *d)) {
        // The most of the insertion that still fits the field.
        cut = true;
        size_t lo = 0, hi = text.size();
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            d->buf = before;
            d->buf.ReplaceSelection(text.substr(0, mid), nullptr);
            if (Fits(hwnd, *d)) lo = mid;
            else hi = mid - 1;
        }
        d->buf = before;
        if (lo > 0) d->buf.ReplaceSelection(text.substr(0, lo), nullptr);
    }
    bool changed = d->buf.Text() != before.Text();
    if (cut) Refuse(hwnd);
    if (!IsWindow(hwnd)) return changed;
    if (changed) Changed(hwnd, d);
    return changed;
}

// ---- Cut, copy, paste, clear, undo ------------------------------------------------------------------------

bool ReadOnly(HWND hwnd) { return Has(hwnd, ES_READONLY); }

void DoCopy(HWND hwnd, EditData* d) {
    if (d->buf.HasSelection() && !Has(hwnd, ES_PASSWORD)) CopyToClipboard(hwnd, d->buf.Selected());
}

void DoClear(HWND hwnd, EditData* d) {
    if (ReadOnly(hwnd) || !d->buf.HasSelection()) return;
    d->buf.DeleteForward();
    Changed(hwnd, d);
}

void DoCut(HWND hwnd, EditData* d) {
    if (ReadOnly(hwnd) || Has(hwnd, ES_PASSWORD)) return;
    DoCopy(hwnd, d);
    DoClear(hwnd, d);
}

void DoPaste(HWND hwnd, EditData* d) {
    std::string text;
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (ClipboardText(hwnd, !IsMultiLine(hwnd), &text) && (!text.empty() || d->buf.HasSelection()))
        Insert(hwnd, d, text, false);
}

void DoUndo(HWND hwnd, EditData* d) {
    if (ReadOnly(hwnd) || !d->buf.Undo()) return;
    Changed(hwnd, d);
}

// ---- Keys and characters ------------------------------------------------------------------------------------

// A line break, "\r\n", goes as one character.
void WidenOverLineBreak(EditData* d, bool forward) {
    EditBuffer& b = d->buf;
    const std::string& t = b.Text();
    int c = b.Caret();
    if (b.HasSelection()) return;
    if (!forward && c >= 2 && t.compare(size_t(c) - 2, 2, "\r\n") == 0) b.Select(c - 2, c);
    if (forward && t.compare(size_t(c), 2, "\r\n") == 0) b.Select(c, c + 2);
}

void OnKey(HWND hwnd, EditData* d, int vk) {
    bool shift = ShiftDown(), ctrl = CtrlDown();
    EditBuffer& b = d->buf;
    if (IsMultiLine(hwnd)) {
        if (LineKey(hwnd, d, vk, shift, ctrl)) {
            Refresh(hwnd, d);
            return;
        }
        d->goal_x = -1;
        if (vk == VK_DELETE && !shift) WidenOverLineBreak(d, true);
    }
    switch (vk) {
    case VK_LEFT:
        if (ctrl) {
            b.MoveCaret(b.PrevWord(b.Caret()), shift);
        } else if (b.HasSelection() && !shift) {
            b.MoveCaret(b.SelStart(), false);
        } else {
            b.MoveCaret(b.PrevChar(b.Caret()), shift);
        }
        break;
    case VK_RIGHT:
        if (ctrl) {
            b.MoveCaret(b.NextWord(b.Caret()), shift);
        } else if (b.HasSelection() && !shift) {
            b.MoveCaret(b.SelEnd(), false);
        } else {
            b.MoveCaret(b.NextChar(b.Caret()), shift);
        }
        break;
    case VK_HOME: b.MoveCaret(0, shift); break;
    case VK_END: b.MoveCaret(b.Length(), shift); break;
    case VK_DELETE:
        if (shift) {
            DoCut(hwnd, d);
        } else if (ReadOnly(hwnd)) {
            MessageBeep(0);
        } else if (b.DeleteForward()) {
            Changed(hwnd, d);
        }
        return;
    case VK_INSERT:
        if (ctrl) DoCopy(hwnd, d);
        else if (shift) DoPaste(hwnd, d);
        return;
    default: return;
    }
    Refresh(hwnd, d);
}

void OnChar(HWND hwnd, EditData* d, unsigned char ch) {
    switch (ch) {
    case 0x03: DoCopy(hwnd, d); return;   // Ctrl+C
    case 0x16: DoPaste(hwnd, d); return;  // Ctrl+V
    case 0x18: DoCut(hwnd, d); return;    // Ctrl+X
    case 0x1A: DoUndo(hwnd, d); return;   // Ctrl+Z
    case 0x08:
        if (ReadOnly(hwnd)) {
            MessageBeep(0);
            return;
        }
        if (IsMultiLine(hwnd)) WidenOverLineBreak(d, false);
        if (d->buf.DeleteBack()) Changed(hwnd, d);
        return;
    default: break;
    }
    // A multi-line field takes Enter as a line break and Tab as a tab; a single-line one neither.
    bool line_char = IsMultiLine(hwnd) && (ch == '\r' || ch == '\t');
    if ((ch < 0x20 && !line_char) || ch == 0x7F) return;
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (IsMultiLine(hwnd)) d->goal_x = -1;
    Insert(hwnd, d, ch == '\r' ? std::string("\r\n") : std::string(1, char(ch)), ch != '\r');
}

// ---- Mouse ---------------------------------------------------------------------------------------------------

void OnPress(HWND hwnd, EditData* d, POINT pt, bool dblclk) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!(d = EditOf(hwnd))) return;
    int pos = IsMultiLine(hwnd) ? LinePositionAt(hwnd, d, pt) : PositionAt(hwnd, d, pt.x);
    d->goal_x = -1;
    if (dblclk) {
        d->buf.Select(d->buf.WordStart(pos), d->buf.WordEnd(pos));
    } else {
        d->buf.MoveCaret(pos, ShiftDown());
        SetCapture(hwnd);
        d->captured = true;
    }
    Refresh(hwnd, d);
}

void OnDrag(HWND hwnd, EditData* d, POINT pt) {
    if (!d->captured) return;
    d->drag = pt;
    // Held beyond an edge, the selection scrolls on a character (or a line) at a time, also while the
    // mouse stands still.
    bool right = pt.x > FormatRect(hwnd, *d).right;
    bool outside = right || pt.x < 0;
    int pos;
    if (IsMultiLine(hwnd)) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT at = pt;
        if (pt.y >= rc.bottom) at.y = int16_t(rc.bottom + FontHeight(d->font) - 1);  // the line below
        outside = outside || pt.y < 0 || pt.y >= rc.bottom;
        pos = LinePositionAt(hwnd, d, at);
    } else {
        pos = PositionAt(hwnd, d, pt.x);
        if (right && pos < d->buf.Length()) ++pos;
    }
    if (outside) SetTimer(hwnd, kDragTimer, kDragRepeatMs, nullptr);
    else KillTimer(hwnd, kDragTimer);
    if (pos == d->buf.Caret()) return;
    d->buf.MoveCaret(pos, true);
    Refresh(hwnd, d);
}

void EndDrag(HWND hwnd, EditData* d) {
    if (!d->captured) return;
    d->captured = false;
    KillTimer(hwnd, kDragTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

// ---- Messages with numbers: selection, limit, lines ---------------------------------------------------------

bool IsLineMessage(UINT msg) {
    return msg == EM_GETLINECOUNT || msg == EM_LINEINDEX || msg == EM_LINELENGTH || msg == EM_GETLINE ||
           msg == EM_LINESCROLL;
}

LRESULT OnEditMessage(HWND hwnd, EditData* d, UINT msg, WPARAM wparam, LPARAM lparam) {
    EditBuffer& b = d->buf;
    if (IsMultiLine(hwnd) && IsLineMessage(msg)) {
        LRESULT r = LineMessage(hwnd, d, msg, wparam, lparam);
        if (msg == EM_LINESCROLL) RestartCaret(hwnd, d);  // the caret moves with the lines
        return r;
    }
    switch (msg) {
    case EM_GETSEL: return MAKELRESULT(b.SelStart(), b.SelEnd());
    case EM_SETSEL: {
        int start = int16_t(LOWORD(lparam)), end = int16_t(HIWORD(lparam));
        if (start == -1) {
            b.MoveCaret(b.Caret(), false);  // -1 takes the selection away
        } else {
            if (end == -1 || end > b.Length()) end = b.Length();
            if (start > b.Length()) start = b.Length();
            b.Select(start, end);
        }
        Refresh(hwnd, d);
        return 0;
    }
    case EM_REPLACESEL: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
        bool cut = false;
        b.ReplaceSelection(text ? text : "", &cut);
        if (cut) NotifyParent(hwnd, EN_MAXTEXT);
        if (IsWindow(hwnd)) Changed(hwnd, d);
        return 0;
    }
    case EM_LIMITTEXT: b.SetLimit(int(wparam)); return 0;
    case EM_GETMODIFY: return d->modified ? 1 : 0;
    case EM_SETMODIFY: d->modified = wparam != 0; return 0;
    case EM_CANUNDO: return b.CanUndo() ? 1 : 0;
    case EM_UNDO: DoUndo(hwnd, d); return b.CanUndo() ? 1 : 0;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        SetWindowLong(hwnd, GWL_STYLE, LONG(wparam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return 1;
    }
    case EM_GETRECT: {
        RECT* r = reinterpret_cast<RECT*>(lparam);
        if (r) *r = FormatRect(hwnd, *d);
        return 0;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
        // The text's rectangle (client coordinates); a null one gives back the whole client area.
        const RECT* r = reinterpret_cast<const RECT*>(lparam);
        d->has_format = r != nullptr && r->right > r->left && r->bottom > r->top;
        if (d->has_format) d->format = *r;
        KeepCaretVisible(hwnd, d);
        RestartCaret(hwnd, d);
        if (msg == EM_SETRECT) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case EM_LINESCROLL:
        d->scroll += int16_t(HIWORD(lparam));
        if (d->scroll < 0) d->scroll = 0;
        if (d->scroll > b.Length()) d->scroll = b.Length();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 1;
    case EM_GETLINECOUNT: return 1;
    case EM_LINEINDEX: return (int16_t(wparam) == -1 || wparam == 0) ? 0 : -1;
    case EM_LINELENGTH: return b.Length();
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is copied without a NUL.
        char* buffer = reinterpret_cast<char*>(lparam);
        if (!buffer || wparam != 0) return 0;
        WORD size;
        std::memcpy(&size, buffer, sizeof size);
        size_t n = b.Text().size() < size ? b.Text().size() : size;
        std::memcpy(buffer, b.Text().data(), n);
        return LRESULT(n);
    }
    default: return 0;
    }
}

bool IsEditMessage(UINT msg) { return msg >= EM_GETSEL && msg <= EM_SETREADONLY; }

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    EditData* d = EditOf(hwnd);
    if (!d && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wparam, lparam);
    if (IsEditMessage(msg)) return OnEditMessage(hwnd, d, msg, wparam, lparam);
    switch (msg) {
    case WM_NCCREATE: Attach<EditData>(hwnd); break;
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) d->buf.SetText(cs->lpszName);
        return 0;
    }
    case WM_PAINT: PaintWindow(hwnd, [&](HDC hdc) { Paint(hwnd, hdc, d); }); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
        d->buf.SetText(text && !IS_INTRESOURCE(text) ? text : "");
        d->scroll = 0;
        Changed(hwnd, d);
        if ((d = EditOf(hwnd))) d->modified = false;
        return 1;
    }
    case WM_GETTEXT: return CopyOut(d->buf.Text(), reinterpret_cast<LPSTR>(lparam), int(wparam));
    case WM_GETTEXTLENGTH: return d->buf.Length();
    case WM_SETFONT:
        d->font = HFONT(wparam);
        KeepCaretVisible(hwnd, d);
        if (d->focus) TakeCaret(hwnd, d);  // a caret as high as the new font's lines
        if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return d->font;
    case WM_SIZE:
        KeepCaretVisible(hwnd, d);
        RestartCaret(hwnd, d);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        d->focus = true;
        TakeCaret(hwnd, d);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        d->focus = false;
        DestroyCaret();
        EndDrag(hwnd, d);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wparam == kDragTimer) {
            OnDrag(hwnd, d, d->drag);
            return 0;
        }
        break;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnPress(hwnd, d, MousePoint(lparam), msg == WM_LBUTTONDBLCLK); return 0;
    case WM_MOUSEMOVE: OnDrag(hwnd, d, MousePoint(lparam)); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndDrag(hwnd, d); return 0;
    case WM_KEYDOWN: OnKey(hwnd, d, wparam); return 0;
    case WM_CHAR: OnChar(hwnd, d, static_cast<unsigned char>(wparam)); return 0;
    case WM_SYSKEYDOWN:
        if (wparam == VK_BACK) {  // Alt+Backspace undoes
            DoUndo(hwnd, d);
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wparam == 8) return 0;
        break;
    case WM_CUT: DoCut(hwnd, d); return 0;
    case WM_COPY: DoCopy(hwnd, d); return 0;
    case WM_PASTE: DoPaste(hwnd, d); return 0;
    case WM_CLEAR: DoClear(hwnd, d); return 0;
    case WM_UNDO: DoUndo(hwnd, d); return d->buf.CanUndo() ? 1 : 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // With ES_WANTRETURN a multi-line field keeps Enter from the dialog.
        const MSG* m = reinterpret_cast<const MSG*>(lparam);
        bool enter = m && ((m->message == WM_KEYDOWN && m->wParam == VK_RETURN) ||
                           (m->message == WM_CHAR && m->wParam == '\r'));
        if (enter && IsMultiLine(hwnd) && Has(hwnd, ES_WANTRETURN)) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_VSCROLL:
        if (IsMultiLine(hwnd)) {
            ScrollLines(hwnd, d, wparam, int16_t(LOWORD(lparam)));
            if ((d = EditOf(hwnd))) RestartCaret(hwnd, d);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
