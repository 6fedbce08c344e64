// DrawText: formatted text in a rectangle.
#include <algorithm>
#include <cstring>

#include "gdi/text_lines.h"
#include "gdi/text_observer.h"
#include "gdi/text_render.h"

namespace {

// A measured edge, held within the 16-bit range of a RECT.
int16_t Coordinate(int value) { return int16_t(std::clamp(value, -0x8000, 0x7FFF)); }

// A single observer for the whole process; null means none.
gdi::TextObserver observer = nullptr;

}  // namespace

void gdi::SetTextObserver(TextObserver o) { observer = o; }
gdi::TextObserver gdi::CurrentTextObserver() { return observer; }

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    // A count of -1 means NUL-terminated text, and a null text is accepted only with a count of 0.
    if (!rect || count < -1 || (count != 0 && !text)) return 0;
    const size_t length = count == -1 ? std::strlen(text) : size_t(count);
    // Runs before the target is opened, so the observer hears of the text even if that fails. It
    // gets the text as passed in, and measuring calls are not reported.
    if (observer && !(format & DT_CALCRECT) && length > 0) observer(hdc, text, int(length));
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target)) return 0;
    const TEXTMETRIC& tm = target.font->Metrics();

    // With DT_TABSTOP the high byte is the number of characters per tab stop, not flags.
    int tab_chars = 8;
    if (format & DT_TABSTOP) {
        tab_chars = std::max(1, (format >> 8) & 0xFF);
        // The flags held in the high byte, DT_NOCLIP, DT_EXTERNALLEADING and DT_CALCRECT, count as
        // off from here on.
        format &= 0x00FF;
    }
    gdi::TabStops tabs;
    tabs.default_width = std::max(1, tab_chars * tm.tmAveCharWidth);
    const gdi::TabStops* expand = (format & DT_EXPANDTABS) ? &tabs : nullptr;

    const int width = rect->right - rect->left;
    const std::vector<gdi::DrawTextLine> lines = gdi::BreakDrawTextLines(*target.font, text, length, format, width,
                                                                         expand);
    const int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int total_height = line_height * int(lines.size());

    std::vector<gdi::TextRun> runs;
    runs.reserve(lines.size());
    int widest = 0;
    // Every line is laid out before any is drawn, because measuring needs the widest one.
    for (const gdi::DrawTextLine& line : lines) {
        runs.push_back(
            gdi::LayoutRun(*target.font, line.bytes.data(), line.bytes.size(), nullptr, expand, &line.marks));
        widest = std::max(widest, runs.back().width);
    }

    if (format & DT_CALCRECT) {
        // A wrapped text keeps the rectangle's width; otherwise the rectangle fits the widest line.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) rect->right = Coordinate(rect->left + widest);
        rect->bottom = Coordinate(rect->top + total_height);
        return total_height;
    }

    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only. With top 10, bottom 50 and a line
        // height of 16, y is 10 + 24 / 2 = 22; a line taller than the rectangle starts above it.
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - line_height;
    }
    for (const gdi::TextRun& run : runs) {
        gdi::RunPlacement where;
        where.x = rect->left;
        // Uses each run's own width, so lines are centred or right-aligned one by one.
        if (format & DT_CENTER) where.x = rect->left + (width - run.width) / 2;
        else if (format & DT_RIGHT) where.x = rect->right - run.width;
        where.y = y;
        where.align = TA_LEFT | TA_TOP;
        if (!(format & DT_NOCLIP)) where.clip = rect;
        gdi::DrawRun(target.context, *target.font, run, where);
        y += line_height;
    }
    // The height of the lines alone, without the offset that DT_VCENTER or DT_BOTTOM added.
    return total_height;
}
