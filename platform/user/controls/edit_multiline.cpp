// The multi-line field of the EDIT control (ES_MULTILINE): lines broken at line breaks and, without
// ES_AUTOHSCROLL, wrapped at words; each line placed by ES_LEFT, ES_CENTER or ES_RIGHT; vertical
// scrolling (a WS_VSCROLL bar stays shown); without ES_AUTOVSCROLL the text cannot grow past the
// field's last line.
#include <algorithm>
#include <cstring>

#include "user/controls/edit_internal.h"
#include "user/controls/scrollbar_control.h"

namespace controls {

namespace {

// Breaks the buffer's text into lines afresh for each request and works out from them what to
// paint, where the caret stands and which character a point hits. No list of lines is kept, so a
// line index holds only until the text, font or width changes. Painting, caret placement and hit
// testing share Lines and LineLeft, which keeps them in agreement on breaks and alignment.
// EditData carries the view between calls: top_line and hscroll for scrolling, goal_x for runs of
// Up and Down. LineKey moves the caret, and KeepCaretLineVisible then derives the view from where
// the caret is.
int LineHeight(const EditData& d) { return FontHeight(d.font); }

// Counts whole lines only: a rectangle 50 pixels high with lines of 16 gives 3. The minimum of 1
// keeps paging and scrolling moving when the rectangle is lower than a line.
int VisibleLines(HWND hwnd, const EditData& d) {
    RECT f = FormatRect(hwnd, d);
    return std::max(1, (f.bottom - f.top) / LineHeight(d));
}

bool Wraps(HWND hwnd) { return !Has(hwnd, ES_AUTOHSCROLL); }

// Takes the caller's MeasureDC so that breaking and later measuring use the same DC and font. The
// result holds only offsets into the text.
std::vector<EditLine> Lines(HWND hwnd, const EditData& d, const MeasureDC& m) {
    const std::string& t = d.buf.Text();
    return BreakLines(t, Wraps(hwnd), TextAreaWidth(hwnd, d), [&](int a, int b) { return m.Width(t, a, b); });
}

// A position inside the line break is measured as the line's end, and one before the line's start
// gives 0.
int XIn(const MeasureDC& m, const std::string& t, const EditLine& line, int pos) {
    return m.Width(t, line.start, std::min(pos, line.end));
}

// The character boundary of a line nearest to x (pixels from the line's start).
int PositionInLine(const MeasureDC& m, const std::string& t, const EditLine& line, int x) {
    int lo = line.start, hi = line.end;
    // Finds the longest run no wider than x. The midpoint rounds up because lo = mid would
    // otherwise never advance once lo and hi are neighbours.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (m.Width(t, line.start, mid) <= x) lo = mid;
        else hi = mid - 1;
    }
    // Picks the nearer edge of the character under x: with edges at 20 and 30, x = 26 goes to the
    // right one, while a tie at 25 stays left.
    if (lo < line.end && x - m.Width(t, line.start, lo) > m.Width(t, line.start, lo + 1) - x) ++lo;
    return lo;
}

// The range ends at the last full page: 10 lines with 4 visible give 0 to 6.
void UpdateBar(HWND hwnd, const EditData& d, int count) {
    if (!Has(hwnd, WS_VSCROLL)) return;
    int max_top = std::max(0, count - VisibleLines(hwnd, d));
    SetScrollRangeKeepingBar(hwnd, SB_VERT, 0, max_top);
    SetScrollPos(hwnd, SB_VERT, d.top_line, TRUE);
}

// Allows any line up to the last one at the top, a wider limit than ScrollLines uses. count must
// come from the current text, as it also sets the bar's range.
void SetTopLine(HWND hwnd, EditData* d, int top, int count) {
    top = std::max(0, std::min(top, std::max(0, count - 1)));
    if (top == d->top_line) return;
    d->top_line = top;
    UpdateBar(hwnd, *d, count);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The x of a line's first character: ES_CENTER and ES_RIGHT place a line that fits.
int LineLeft(HWND hwnd, const EditData& d, const MeasureDC& m, const EditLine& line) {
    int left = FormatRect(hwnd, d).left - d.hscroll;
    if (!Has(hwnd, ES_CENTER | ES_RIGHT)) return left;
    int room = TextAreaWidth(hwnd, d) - m.Width(d.buf.Text(), line.start, line.end);
    // A line too wide for the field, or a view scrolled sideways, falls back to left placement.
    // Otherwise, with 100 pixels for a line of 60, ES_RIGHT adds 40 and ES_CENTER 20.
    if (room <= 0 || d.hscroll > 0) return left;
    return left + (Has(hwnd, ES_RIGHT) ? room : room / 2);
}

// The bounds are checked here, so LineKey may pass caret - 2 even when that is negative. A lone
// "\n" does not count.
bool IsBreakAt(const std::string& t, int pos) {
    return pos >= 0 && pos + 1 < int(t.size()) && t[size_t(pos)] == '\r' && t[size_t(pos) + 1] == '\n';
}

}  // namespace

bool IsMultiLine(HWND hwnd) { return Has(hwnd, ES_MULTILINE); }

std::vector<EditLine> LinesOf(HWND hwnd, const EditData& d) {
    MeasureDC m(hwnd, d.font);
    return Lines(hwnd, d, m);
}

void PaintLines(HWND hwnd, HDC hdc, EditData* d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, ControlColor(hwnd, hdc, CTLCOLOR_EDIT));
    HGDIOBJ old = SelectObject(hdc, FontOrSystem(d->font));
    // Must follow ControlColor, so that a text colour set there does not replace the grey.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    MeasureDC m(hwnd, d->font, hdc);
    const std::string& t = d->buf.Text();
    std::vector<EditLine> lines = Lines(hwnd, *d, m);
    int lh = LineHeight(*d), top = FormatRect(hwnd, *d).top;
    bool show_sel = d->buf.HasSelection() && (d->focus || Has(hwnd, ES_NOHIDESEL));
    // One line more than fits whole, so that a line cut off by the bottom edge is painted too.
    int last = std::min(int(lines.size()), d->top_line + VisibleLines(hwnd, *d) + 1);
    for (int i = d->top_line; i < last; ++i) {
        const EditLine& line = lines[size_t(i)];
        int y = top + (i - d->top_line) * lh;
        int s0 = line.end, s1 = line.end;
        if (show_sel) {
            s0 = std::max(line.start, std::min(line.end, d->buf.SelStart()));
            s1 = std::max(line.start, std::min(line.end, d->buf.SelEnd()));
        }
        int left = LineLeft(hwnd, *d, m, line);
        auto draw = [&](int from, int to, bool selected) {
            DrawTextRun(hdc, left + XIn(m, t, line, from), y, t, from, to, selected);
        };
        draw(line.start, s0, false);
        draw(s1, line.end, false);
        // The selected run is opaque and goes last; plain runs are transparent and would draw over
        // the highlight.
        draw(s0, s1, true);
    }
    SelectObject(hdc, old);
}

POINT LineCaretPoint(HWND hwnd, EditData* d) {
    MeasureDC m(hwnd, d->font);
    std::vector<EditLine> lines = Lines(hwnd, *d, m);
    int c = LineOf(lines, d->buf.Caret());
    // BreakLines gives at least one line even for empty text, so this index is valid.
    const EditLine& line = lines[size_t(c)];
    int x = LineLeft(hwnd, *d, m, line) + XIn(m, d->buf.Text(), line, d->buf.Caret());
    return POINT{int16_t(x), int16_t(FormatRect(hwnd, *d).top + (c - d->top_line) * LineHeight(*d))};
}

int LinePositionAt(HWND hwnd, EditData* d, POINT pt) {
    MeasureDC m(hwnd, d->font);
    std::vector<EditLine> lines = Lines(hwnd, *d, m);
    int lh = LineHeight(*d), y = pt.y - FormatRect(hwnd, *d).top;
    // Negative y needs its own case because division rounds toward zero: -5 / 16 is 0, which would
    // name the top line instead of the one above it.
    int i = y < 0 ? d->top_line - 1 : d->top_line + y / lh;
    i = std::max(0, std::min(i, int(lines.size()) - 1));
    const EditLine& line = lines[size_t(i)];
    return PositionInLine(m, d->buf.Text(), line, pt.x - LineLeft(hwnd, *d, m, line));
}

void KeepCaretLineVisible(HWND hwnd, EditData* d) {
    MeasureDC m(hwnd, d->font);
    std::vector<EditLine> lines = Lines(hwnd, *d, m);
    int count = int(lines.size());
    int c = LineOf(lines, d->buf.Caret());
    int vis = VisibleLines(hwnd, *d);
    // The text may have shrunk since top_line was set, so it is first brought back within the
    // lines.
    int top = std::min(d->top_line, std::max(0, count - 1));
    if (c < top) top = c;
    if (c >= top + vis) top = c - vis + 1;
    d->top_line = top;
    if (!Wraps(hwnd)) {
        // Sideways the same way as a single-line field: a quarter back, or three quarters across.
        int width = TextAreaWidth(hwnd, *d);
        int x = XIn(m, d->buf.Text(), lines[size_t(c)], d->buf.Caret());
        // For a width of 100 and hscroll 200, a caret at x = 150 gives 125, and one at x = 350
        // gives 275, leaving it 75 pixels across.
        if (x < d->hscroll) d->hscroll = std::max(0, x - width / 4);
        if (x - d->hscroll > width) d->hscroll = x - width * 3 / 4;
    } else {
        d->hscroll = 0;
    }
    UpdateBar(hwnd, *d, count);
}

bool LinesFit(HWND hwnd, const EditData& d) {
    if (Has(hwnd, ES_AUTOVSCROLL)) return true;
    return int(LinesOf(hwnd, d).size()) <= VisibleLines(hwnd, d);
}

bool LineKey(HWND hwnd, EditData* d, int vk, bool shift, bool ctrl) {
    EditBuffer& b = d->buf;
    const std::string& t = b.Text();
    int caret = b.Caret();
    if (vk == VK_LEFT || vk == VK_RIGHT) {
        // A line break is one step.
        if (ctrl || (b.HasSelection() && !shift)) return false;
        // In "ab\r\ncd", Left from 4 goes to 2 and Right from 2 goes to 4, so the caret does not
        // stop between the two characters.
        if (vk == VK_LEFT && IsBreakAt(t, caret - 2)) {
            b.MoveCaret(caret - 2, shift);
        } else if (vk == VK_RIGHT && IsBreakAt(t, caret)) {
            b.MoveCaret(caret + 2, shift);
        } else {
            return false;
        }
        d->goal_x = -1;
        return true;
    }
    MeasureDC m(hwnd, d->font);
    std::vector<EditLine> lines = Lines(hwnd, *d, m);
    int count = int(lines.size());
    int c = LineOf(lines, caret);
    // Paging keeps one line of the previous view in sight.
    int page = std::max(1, VisibleLines(hwnd, *d) - 1);
    int target;
    switch (vk) {
    case VK_UP: target = c - 1; break;
    case VK_DOWN: target = c + 1; break;
    case VK_PRIOR: target = c - page; break;
    case VK_NEXT: target = c + page; break;
    case VK_HOME:
        b.MoveCaret(ctrl ? 0 : lines[size_t(c)].start, shift);
        d->goal_x = -1;
        return true;
    case VK_END:
        b.MoveCaret(ctrl ? b.Length() : lines[size_t(c)].end, shift);
        d->goal_x = -1;
        return true;
    default: return false;
    }
    target = std::max(0, std::min(target, count - 1));
    if (d->goal_x < 0) d->goal_x = XIn(m, t, lines[size_t(c)], caret);
    int goal = d->goal_x;
    b.MoveCaret(PositionInLine(m, t, lines[size_t(target)], goal), shift);
    d->goal_x = goal;
    // A page moves the view with the caret.
    if (vk == VK_PRIOR || vk == VK_NEXT) SetTopLine(hwnd, d, d->top_line + (target - c), count);
    return true;
}

void ScrollLines(HWND hwnd, EditData* d, int code, int pos) {
    int count = int(LinesOf(hwnd, *d).size());
    int page = std::max(1, VisibleLines(hwnd, *d) - 1);
    int top = d->top_line;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = pos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count - VisibleLines(hwnd, *d); break;
    default: return;
    }
    // Stops at the last full page; SetTopLine takes care of negative values.
    SetTopLine(hwnd, d, std::min(top, std::max(0, count - VisibleLines(hwnd, *d))), count);
    NotifyParent(hwnd, EN_VSCROLL);
}

LRESULT LineMessage(HWND hwnd, EditData* d, UINT msg, WPARAM wparam, LPARAM lparam) {
    std::vector<EditLine> lines = LinesOf(hwnd, *d);
    int count = int(lines.size());
    int index = int16_t(wparam);
    const std::string& t = d->buf.Text();
    switch (msg) {
    case EM_GETLINECOUNT: return count;
    case EM_LINEINDEX:
        if (index == -1) index = LineOf(lines, d->buf.Caret());
        return index >= 0 && index < count ? lines[size_t(index)].start : -1;
    case EM_LINELENGTH: {
        // This message's wParam is a character position, not a line index; -1 stands for the
        // caret.
        int pos = index == -1 ? d->buf.Caret() : index;
        if (pos < 0 || pos > d->buf.Length()) return 0;
        const EditLine& line = lines[size_t(LineOf(lines, pos))];
        return line.end - line.start;
    }
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is copied without a NUL.
        char* buffer = reinterpret_cast<char*>(lparam);
        if (!buffer || index < 0 || index >= count) return 0;
        WORD size;
        // Read before the text is copied over it, and by memcpy since the caller's buffer need not
        // be aligned for a WORD.
        std::memcpy(&size, buffer, sizeof size);
        const EditLine& line = lines[size_t(index)];
        size_t n = std::min<size_t>(size_t(line.end - line.start), size);
        std::memcpy(buffer, t.data() + line.start, n);
        return LRESULT(n);
    }
    case EM_LINESCROLL: {
        SetTopLine(hwnd, d, d->top_line + int16_t(LOWORD(lparam)), count);
        if (!Wraps(hwnd)) {
            // The high word counts columns of average character width: 3 columns of 8 pixels
            // scroll by 24. It is signed and relative, like the line count in the low word.
            d->hscroll = std::max(0, d->hscroll + int16_t(HIWORD(lparam)) * FontAveWidth(d->font));
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 1;
    }
    default: return 0;
    }
}

}  // namespace controls
