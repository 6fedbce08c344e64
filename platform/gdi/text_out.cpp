// TextOut and its relatives: one line of text at a point.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/text_render.h"

namespace {

// Where the current position goes after a run drawn from it.
POINT AdvancedPosition(POINT from, UINT align, int width) {
    // TA_CENTER shares a bit with TA_RIGHT, so both are masked and compared as one value. Centred
    // text leaves the position alone. The casts keep x in 16 bits: 32760 advanced by 10 wraps to
    // -32766.
    switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_RIGHT: from.x = int16_t(from.x - width); break;
    case TA_CENTER: break;
    default: from.x = int16_t(from.x + width); break;
    }
    return from;
}

// Draws a laid-out run at (x, y), or at the current position with TA_UPDATECP, which it then moves.
void DrawAtReference(HDC hdc, gdi::TextTarget& target, const gdi::TextRun& run, int x, int y, UINT options,
                     const RECT* rect) {
    const gdi::TextContext& context = target.context;
    gdi::RunPlacement where;
    const bool update_cp = context.align & TA_UPDATECP;
    where.x = update_cp ? context.position.x : x;
    where.y = update_cp ? context.position.y : y;
    where.align = context.align;
    // The two options act separately on the same rectangle; with neither set, rect has no effect.
    if (rect && (options & ETO_CLIPPED)) where.clip = rect;
    if (rect && (options & ETO_OPAQUE)) where.opaque = rect;
    gdi::DrawRun(context, *target.font, run, where);
    // The position in context is the one read before drawing, so the new one is worked out from
    // the point the run was placed at.
    if (update_cp) gdi::SetCurrentPosition(hdc, AdvancedPosition(context.position, context.align, run.width));
}

// Without a tab array the count becomes 0, which makes TabStops use default_width throughout:
// eight average character widths, so 56 for an average of 7.
gdi::TabStops TabStopsFor(const gdi::TextTarget& target, int ntabs, const int16_t* tabs, int origin) {
    gdi::TabStops stops;
    stops.origin = origin;
    stops.count = tabs ? ntabs : 0;
    stops.positions = tabs;
    stops.default_width = 8 * target.font->Metrics().tmAveCharWidth;
    return stops;
}

}  // namespace

// Null text is accepted with a count of 0. The run is then empty, but ETO_OPAQUE still fills rect,
// so a call can paint just a rectangle.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int16_t* dx) {
    if (count > 0 && !text) return FALSE;
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target)) return FALSE;
    const gdi::TextRun run = gdi::LayoutRun(*target.font, text, count, dx);
    DrawAtReference(hdc, target, run, x, y, options, rect);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Checked before the conversion to UINT, which would turn -1 into a huge count.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    if (!size || count < 0 || (count > 0 && !text)) return FALSE;
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target)) return FALSE;
    // Capped before narrowing, since a width of 40000 would otherwise come out as -25536.
    size->cx = int16_t(std::min(gdi::RunWidth(*target.font, text, size_t(count)), 0x7FFF));
    size->cy = target.font->Metrics().tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE size{};
    if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
    // Width in the low word, height in the high word. Empty text still reports the font's height,
    // which tells it from the 0 of a failure.
    return DWORD(MAKELONG(size.cx, size.cy));
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int ntabs, const int16_t* tabs, int origin) {
    if (count < 0 || (count > 0 && !text)) return 0;
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target)) return 0;
    // Stops are measured from origin; the run's own coordinates start at its reference point.
    const int start = (target.context.align & TA_UPDATECP) ? target.context.position.x : x;
    // Moves the stops into run coordinates. With left alignment, x 40, origin 0 and stops at 100
    // and 200, the run's origin is -40, so the first stop lies at pen 60, which is x 100 again.
    const gdi::TabStops stops = TabStopsFor(target, ntabs, tabs, origin - start);
    const gdi::TextRun run = gdi::LayoutRun(*target.font, text, size_t(count), nullptr, &stops);
    DrawAtReference(hdc, target, run, x, y, 0, nullptr);
    return MAKELONG(std::min(run.width, 0x7FFF), target.font->Metrics().tmHeight);
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int ntabs, const int16_t* tabs) {
    if (count < 0 || (count > 0 && !text)) return 0;
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target)) return 0;
    // No start point is known here, so the text is measured as if it began at the tab origin. The
    // width agrees with TabbedTextOut's when that call's origin equals its starting x.
    const gdi::TabStops stops = TabStopsFor(target, ntabs, tabs, 0);
    const gdi::TextRun run = gdi::LayoutRun(*target.font, text, size_t(count), nullptr, &stops);
    return DWORD(MAKELONG(std::min(run.width, 0x7FFF), target.font->Metrics().tmHeight));
}
