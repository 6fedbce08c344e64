// Breaking a multi-line edit's text into lines.
#include "user/controls/edit_lines.h"

#include "user/controls/edit_buffer.h"

namespace controls {

namespace {

// Breaks one paragraph [from, to) into lines that fit width.
void WrapParagraph(const std::string& text, int from, int to, int width, const std::function<int(int, int)>& width_of,
                   std::vector<EditLine>* out) {
    int start = from;
    while (start < to && width_of(start, to) > width) {
        // The longest run from start that fits, one character at least.
        int lo = start + 1, hi = to;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (width_of(start, mid) <= width) lo = mid;
            else hi = mid - 1;
        }
        // Not inside a double-byte character, which goes whole to the next line.
        int fit = CharStartIn(text, start, lo);
        if (fit == start) fit = start + CharLengthAt(text, start);
        // Back to just after the last blank in it, when there is one; the blank stays on this line.
        int brk = fit;
        while (brk > start && text[size_t(brk) - 1] != ' ') --brk;
        if (brk == start) brk = fit;
        out->push_back({start, brk});
        start = brk;
    }
    out->push_back({start, to});
}

}  // namespace

std::vector<EditLine> BreakLines(const std::string& text, bool wrap, int width,
                                 const std::function<int(int, int)>& width_of) {
    std::vector<EditLine> lines;
    int n = int(text.size());
    int start = 0;
    for (;;) {
        int nl = start;
        while (nl < n && text[size_t(nl)] != '\n') ++nl;
        int end = nl;
        if (end > start && text[size_t(end) - 1] == '\r') --end;
        if (wrap && width > 0) {
            WrapParagraph(text, start, end, width, width_of, &lines);
        } else {
            lines.push_back({start, end});
        }
        if (nl >= n) break;
        start = nl + 1;
    }
    return lines;
}

int LineOf(const std::vector<EditLine>& lines, int pos) {
    int lo = 0, hi = int(lines.size()) - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (lines[size_t(mid)].start <= pos) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

}  // namespace controls
