// Lines: LineTo, Polyline and the path stroking that shapes use for their outlines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gdi/draw.h"

namespace gdi {

namespace {
// Dash styles as alternating on and off run lengths, starting with "on".
struct DashStyle {
    // Entries of runs in use. It is even, so an even run index still means "on" after wrapping
    // round.
    int count;
    int runs[6];
};
// Indexed by style - PS_DASH, so the rows must stay in the order of the PS_ values.
const DashStyle kDashes[] = {
    {2, {18, 6}},             // PS_DASH
    {2, {3, 3}},              // PS_DOT
    {4, {9, 6, 3, 6}},        // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},  // PS_DASHDOTDOT
};

// Walks the pixels of a line from (x0, y0) towards (x1, y1); the end point itself is left out
// unless include_end.
template <class Plot>
void WalkLine(int x0, int y0, int x1, int y1, bool include_end, Plot plot) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int steps = std::max(dx, dy);
    int x = x0, y = y0;
    if (dx >= dy) {
        // The error starts at half the long side, which centres the steps: from (0, 0) to (4, 2)
        // it goes 2, 0, -2 and back to 2, plotting (0,0), (1,0), (2,1), (3,1).
        int err = dx / 2;
        for (int i = 0; i < steps; ++i) {
            plot(x, y);
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        for (int i = 0; i < steps; ++i) {
            plot(x, y);
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
    // With equal end points the loops do nothing, so this is the one pixel drawn, or none at all.
    if (include_end) plot(x1, y1);
}

// Each segment leaves out its end point, which the next one paints as its start. Joints are thus
// painted once, which matters for raster operations that combine with what is already there.
void StrokeThin(Canvas& canvas, DeviceContext* dc, const PenInk& pen, const std::vector<Point>& path) {
    uint8_t rop = DrawRop(dc);
    const bool styled = pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
    if (!styled) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Point a = path[i], b = path[i + 1];
            if (a.y == b.y) {  // spans are far cheaper than single pixels
                // The span is half open and must leave out b whichever way the line runs: from x
                // 10 to x 4 it covers 5 up to but not including 11, so 10 is painted and 4 is not.
                canvas.FillSpan(a.y, a.x <= b.x ? a.x : b.x + 1, a.x <= b.x ? b.x : a.x + 1, pen.ink, rop);
            } else if (a.x == b.x) {
                canvas.FillBox({a.x, a.y <= b.y ? a.y : b.y + 1, a.x + 1, a.y <= b.y ? b.y : a.y + 1}, pen.ink, rop);
            } else {
                WalkLine(a.x, a.y, b.x, b.y, false, [&](int x, int y) { canvas.Plot(x, y, pen.ink, rop); });
            }
        }
        return;
    }
    const DashStyle& dash = kDashes[pen.style - PS_DASH];
    Ink gap = SolidInk(DevicePixel(dc, dc->state.bk_color));
    const bool paint_gaps = dc->state.bk_mode == OPAQUE;
    // Kept outside the segment loop, so the dashes carry on round the corners of a path instead of
    // starting again at each point.
    int run = 0, left = dash.runs[0];
    auto plot = [&](int x, int y) {
        bool on = run % 2 == 0;
        if (on) canvas.Plot(x, y, pen.ink, rop);
        else if (paint_gaps) canvas.Plot(x, y, gap, rop);
        // Runs are counted in plotted pixels, not in length, so a diagonal dash has as many pixels
        // as a horizontal one.
        if (--left == 0) {
            run = (run + 1) % dash.count;
            left = dash.runs[run];
        }
    };
    for (size_t i = 0; i + 1 < path.size(); ++i)
        WalkLine(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, false, plot);
}

// A wide line: the union of round pen tips of its width centred on its pixels (so its ends are
// round), painted row by row so that no pixel of one segment is painted twice.
void StrokeWideSegment(Canvas& canvas, const Ink& ink, uint8_t rop, int width, Point a, Point b) {
    const int half = width / 2;
    // The tip's chord on each of its rows, by pixel centres, relative to its left edge.
    std::vector<int> tip_lo(static_cast<size_t>(width)), tip_hi(static_cast<size_t>(width));
    const double r = width / 2.0;
    for (int k = 0; k < width; ++k) {
        // Measures from the centre of row k to the centre of the tip. For width 4 the radius is 2:
        // row 0 has dy -1.5 and dx about 1.32, giving columns 1 to 2, and row 1 has dx about 1.94,
        // giving columns 0 to 3.
        double dy = k + 0.5 - r, dx = std::sqrt(std::max(0.0, r * r - dy * dy));
        tip_lo[size_t(k)] = int(std::ceil(r - dx - 0.5));
        tip_hi[size_t(k)] = int(std::floor(r + dx - 0.5)) + 1;
    }
    // Cutting the rows to the canvas first keeps the arrays below no larger than what can be seen,
    // however long the line is.
    const int top = std::max(std::min(a.y, b.y) - half, canvas.FirstRow());
    const int bottom = std::min(std::max(a.y, b.y) - half + width, canvas.EndRow());
    if (top >= bottom) return;
    // These start values leave lo above hi, which marks a row that no tip has touched.
    std::vector<int> lo(size_t(bottom - top), 0x7FFFFFFF), hi(size_t(bottom - top), -0x7FFFFFFF);
    // The end pixel is included here, unlike in thin lines, so that both ends get a full tip.
    WalkLine(a.x, a.y, b.x, b.y, true, [&](int x, int y) {
        for (int row = std::max(y - half, top); row < std::min(y - half + width, bottom); ++row) {
            // k is the row within the tip and i the row within the clipped range; they differ when
            // the top of the line is cut off.
            size_t i = size_t(row - top), k = size_t(row - (y - half));
            lo[i] = std::min(lo[i], x - half + tip_lo[k]);
            hi[i] = std::max(hi[i], x - half + tip_hi[k]);
        }
    });
    for (int row = top; row < bottom; ++row) {
        size_t i = size_t(row - top);
        if (lo[i] < hi[i]) canvas.FillSpan(row, lo[i], hi[i], ink, rop);
    }
}
}  // namespace

void StrokePath(Canvas& canvas, DeviceContext* dc, const PenInk& pen, const std::vector<Point>& path) {
    if (pen.ink.none || path.size() < 2) return;
    if (pen.width <= 1) {
        StrokeThin(canvas, dc, pen, path);
        return;
    }
    // Each segment ends in round tips that overlap at the shared point, so corners come out round
    // without a separate join.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        StrokeWideSegment(canvas, pen.ink, DrawRop(dc), pen.width, path[i], path[i + 1]);
}

void FrameBox(Canvas& canvas, const Box& o, int thickness, const Ink& ink, uint8_t rop) {
    if (o.Empty()) return;
    int inner_top = std::min(o.top + thickness, o.bottom);
    // The clamps keep the bands from overlapping in a small box: with height 4 and thickness 3 the
    // top band takes rows 0 to 2, the bottom one row 3, and the sides are empty.
    int inner_bottom = std::max(o.bottom - thickness, inner_top);
    canvas.FillBox({o.left, o.top, o.right, inner_top}, ink, rop);
    canvas.FillBox({o.left, inner_bottom, o.right, o.bottom}, ink, rop);
    int inner_left = std::min(o.left + thickness, o.right);
    int inner_right = std::max(o.right - thickness, inner_left);
    canvas.FillBox({o.left, inner_top, inner_left, inner_bottom}, ink, rop);
    canvas.FillBox({inner_right, inner_top, o.right, inner_bottom}, ink, rop);
}

// Gives nullptr for a DC without a surface too, so callers need only one test.
DeviceContext* DrawableDc(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc && TargetSurface(dc) ? dc : nullptr;
}

}  // namespace gdi

using namespace gdi;

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    std::vector<Point> path{{SurfaceX(dc, dc->state.pos_x), SurfaceY(dc, dc->state.pos_y)},
                            {SurfaceX(dc, x), SurfaceY(dc, y)}};
    StrokePath(canvas, dc, CurrentPen(dc), path);
    // The position is kept in the DC's own coordinates, not surface ones, and moves even when the
    // pen draws nothing.
    dc->state.pos_x = int16_t(x);
    dc->state.pos_y = int16_t(y);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    std::vector<Point> path;
    // All points go into one path, so a dash pattern runs on through them. The current position is
    // neither used nor moved.
    for (int i = 0; i < count; ++i) path.push_back({SurfaceX(dc, points[i].x), SurfaceY(dc, points[i].y)});
    StrokePath(canvas, dc, CurrentPen(dc), path);
    return TRUE;
}
