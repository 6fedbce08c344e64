// Filled shapes: Rectangle, RoundRect, Ellipse, Polygon, and the brush-only rectangle calls.
#include <algorithm>
#include <cmath>

#include "gdi/draw.h"

using namespace gdi;

namespace {

// The box a shape's outline occupies for a pen: inside the bounds for PS_INSIDEFRAME, else centred
// on the one-pixel outline (left, top) .. (right - 1, bottom - 1).
Box OutlineBox(const Box& bounds, const PenInk& pen) {
    if (pen.style == PS_INSIDEFRAME || pen.width == 1) return bounds;
    // An even pen puts its extra pixel to the left and top: width 4 gives before = 2 and after =
    // 1, so edges 10 and 20 become 8 and 21. Width 5 gives 2 on both sides.
    int before = pen.width / 2, after = pen.width - before - 1;
    return {bounds.left - before, bounds.top - before, bounds.right + after, bounds.bottom + after};
}

// Shrinking by more than half a side makes the edges cross; a box 3 wide shrunk by 2 ends up with
// left one past right.
Box Shrink(const Box& b, int by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }

// The pixels of row y inside a rectangle with elliptic corners of ew x eh (an ellipse when they are
// the box's own size), by pixel centres. False when the row is empty.
bool RoundSpan(const Box& box, int ew, int eh, int y, int* x0, int* x1) {
    // The outputs are not set on this path, so callers must not read them after false.
    if (box.Empty() || y < box.top || y >= box.bottom) return false;
    // Corners larger than the box are cut to its size, which turns the shape into an ellipse.
    ew = std::min(ew, box.right - box.left);
    eh = std::min(eh, box.bottom - box.top);
    // Without corners the row is the full width; leaving here also keeps ry from being zero in the
    // division below.
    if (ew <= 0 || eh <= 0) {
        *x0 = box.left;
        *x1 = box.right;
        return true;
    }
    // A 10 x 10 ellipse at 0, 0 has yc = 0.5 in row 0, so dy = 4.5, t = 0.19 and hx is about 2.18.
    // That gives x0 = 3 and x1 = 7, pixels 3 to 6.
    double rx = ew / 2.0, ry = eh / 2.0, yc = y + 0.5;
    // Between the two centres dy stays 0 and the row reaches both sides of the box.
    double top_centre = box.top + ry, bottom_centre = box.bottom - ry, dy = 0;
    if (yc < top_centre) dy = top_centre - yc;
    else if (yc > bottom_centre) dy = yc - bottom_centre;
    double t = 1.0 - (dy / ry) * (dy / ry);
    double hx = t > 0 ? rx * std::sqrt(t) : 0;
    *x0 = int(std::ceil(box.left + rx - hx - 0.5));
    *x1 = int(std::floor(box.right - rx + hx - 0.5)) + 1;
    return *x0 < *x1;
}

// Ellipses and round rectangles: the pen's ring (the outline box's shape less the shape shrunk by
// the pen's width) and the brush inside it, row by row.
BOOL DrawRoundShape(HDC hdc, int left, int top, int right, int bottom, int ew, int eh, bool ellipse) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    Box bounds = OrderedBox(SurfaceX(dc, left), SurfaceY(dc, top), SurfaceX(dc, right), SurfaceY(dc, bottom));
    PenInk pen = CurrentPen(dc);
    Ink brush = BrushInk(dc, dc->state.brush, true);
    uint8_t rop = DrawRop(dc);
    if (pen.ink.none) {
        // With no pen, the right column and bottom row that a one-pixel outline would take stay
        // unpainted.
        Box fill{bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1};
        // An ellipse takes its corner size from the box actually drawn, replacing whatever the
        // caller passed.
        if (ellipse) ew = fill.right - fill.left, eh = fill.bottom - fill.top;
        // Rows outside the clip are skipped before any curve is computed; FillSpan does the exact
        // clipping.
        for (int y = std::max(fill.top, canvas.FirstRow()); y < std::min(fill.bottom, canvas.EndRow()); ++y) {
            int x0, x1;
            if (RoundSpan(fill, ew, eh, y, &x0, &x1)) canvas.FillSpan(y, x0, x1, brush, rop);
        }
        return TRUE;
    }
    Box outer = OutlineBox(bounds, pen), inner = Shrink(outer, pen.width);
    if (ellipse) ew = outer.right - outer.left, eh = outer.bottom - outer.top;
    // Corners lose a pen width at each side: ew = 20 with a pen of 3 leaves 14. At 0 the inner
    // shape has square corners.
    int iw = std::max(ew - 2 * pen.width, 0), ih = std::max(eh - 2 * pen.width, 0);
    for (int y = std::max(outer.top, canvas.FirstRow()); y < std::min(outer.bottom, canvas.EndRow()); ++y) {
        int o0, o1, i0, i1;
        if (!RoundSpan(outer, ew, eh, y, &o0, &o1)) continue;
        // No interior in this row, as at the top and bottom of the ring, so the pen covers the
        // whole span.
        if (!RoundSpan(inner, iw, ih, y, &i0, &i1)) {
            canvas.FillSpan(y, o0, o1, pen.ink, rop);
            continue;
        }
        // The three spans meet without overlapping, so each pixel is combined once, which matters
        // when the raster operation depends on the destination.
        canvas.FillSpan(y, o0, i0, pen.ink, rop);
        canvas.FillSpan(y, i0, i1, brush, rop);
        canvas.FillSpan(y, i1, o1, pen.ink, rop);
    }
    return TRUE;
}

// Even-odd fill by pixel centres.
void FillPolygon(Canvas& canvas, const std::vector<Point>& pts, const Ink& ink, uint8_t rop) {
    if (ink.none || pts.size() < 3) return;
    int top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<double> xs;
    for (int y = std::max(top, canvas.FirstRow()); y < std::min(bottom, canvas.EndRow()); ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            // Takes edges running either way. A horizontal edge satisfies neither half, so the
            // division below never meets a zero height.
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / double(b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit; what lies between one pair and the next is
        // outside.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Rounding both ends alike makes the span half-open. Crossings at 2.3 and 6.5 give x0
            // = 2 and x1 = 6; pixel 6, centred on 6.5, goes to a span starting there, so touching
            // spans share no pixel.
            int x0 = int(std::ceil(xs[i] - 0.5)), x1 = int(std::ceil(xs[i + 1] - 0.5));
            canvas.FillSpan(y, x0, x1, ink, rop);
        }
    }
}

}  // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    Box bounds = OrderedBox(SurfaceX(dc, left), SurfaceY(dc, top), SurfaceX(dc, right), SurfaceY(dc, bottom));
    PenInk pen = CurrentPen(dc);
    Ink brush = BrushInk(dc, dc->state.brush, true);
    uint8_t rop = DrawRop(dc);
    if (pen.ink.none) {
        // Without an outline the interior stops one pixel short of the right and bottom edges.
        canvas.FillBox({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1}, brush, rop);
        return TRUE;
    }
    Box outer = OutlineBox(bounds, pen);
    // Only the area inside the outline is filled, so brush and pen don't both combine with the
    // same pixels.
    canvas.FillBox(Shrink(outer, pen.width), brush, rop);
    // Dash styles apply to one-pixel pens alone; a wider pen is drawn as a solid frame.
    if (pen.width == 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) {
        // The path runs through pixels, so it uses the last column and row inside the exclusive
        // edges.
        int r = bounds.right - 1, b = bounds.bottom - 1;
        StrokePath(canvas, dc, pen,
                   {{bounds.left, bounds.top}, {r, bounds.top}, {r, b}, {bounds.left, b}, {bounds.left, bounds.top}});
    } else {
        FrameBox(canvas, outer, pen.width, pen.ink, rop);
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    // The zero corner sizes are placeholders that DrawRoundShape replaces when ellipse is true.
    return DrawRoundShape(hdc, left, top, right, bottom, 0, 0, true);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    // Negative corner sizes become 0, which draws square corners.
    return DrawRoundShape(hdc, left, top, right, bottom, std::max(width, 0), std::max(height, 0), false);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = DrawableDc(hdc);
    // Two points are accepted: FillPolygon ignores them and only the line is stroked.
    if (!dc || !points || count < 2) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) pts.push_back({SurfaceX(dc, points[i].x), SurfaceY(dc, points[i].y)});
    FillPolygon(canvas, pts, BrushInk(dc, dc->state.brush, true), DrawRop(dc));
    // Closes the outline for StrokePath; FillPolygon joins the last point to the first by itself.
    pts.push_back(pts.front());
    StrokePath(canvas, dc, CurrentPen(dc), pts);
    return TRUE;
}

// Edges keep the order given; unlike Rectangle, this does not swap reversed ones.
static Box SurfaceBox(DeviceContext* dc, const RECT* r) {
    return {SurfaceX(dc, r->left), SurfaceY(dc, r->top), SurfaceX(dc, r->right), SurfaceY(dc, r->bottom)};
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc || !rect || !FindBrush(brush)) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    // Always copies the brush, whatever raster operation the DC has selected.
    canvas.FillBox(SurfaceBox(dc, rect), BrushInk(dc, brush, false), kRopPatCopy);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc || !rect || !FindBrush(brush)) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    FrameBox(canvas, SurfaceBox(dc, rect), 1, BrushInk(dc, brush, false), kRopPatCopy);
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc || !rect) return;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    // This operation depends on the destination alone, so the ink colour has no effect; a second
    // call restores the pixels.
    canvas.FillBox(SurfaceBox(dc, rect), SolidInk(0), kRopDstInvert);
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc || !rect) return;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    // Every other pixel of the frame, on a checkerboard aligned to the device origin, is inverted:
    // drawing the same rectangle twice takes it away again.
    Ink dots;
    // Selects the pattern path in PaintRun, where the partial mask picks out single pixels.
    dots.solid = false;
    dots.mask = 0;
    dots.org_x = dc->origin_x;
    dots.org_y = dc->origin_y;
    for (int i = 0; i < 64; ++i) {
        dots.pattern[i] = 0xFFFFFF;
        // i / 8 is the row and i % 8 the column: cells 0 and 9 are painted, 1 and 8 are not.
        if ((i / 8 + i % 8) % 2 == 0) dots.mask |= uint64_t(1) << i;
    }
    FrameBox(canvas, SurfaceBox(dc, rect), 1, dots, kRopPatInvert);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc) return CLR_INVALID;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    int sx = SurfaceX(dc, x), sy = SurfaceY(dc, y);
    if (!canvas.Visible(sx, sy)) return CLR_INVALID;
    uint32_t p = DevicePixel(dc, color);
    canvas.Plot(sx, sy, SolidInk(p), kRopPatCopy);
    // Returns the colour as converted for the device, which may differ from the one asked for.
    return ColorRefFromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = DrawableDc(hdc);
    if (!dc) return CLR_INVALID;
    int sx = SurfaceX(dc, x), sy = SurfaceY(dc, y);
    if (!ListContains(EffectiveClip(dc), sx, sy)) return CLR_INVALID;
    return ColorRefFromPixel(TargetSurface(dc)->At(sx, sy));
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    // Needs the DC only for its colour conversion; nothing is drawn or read.
    if (!dc) return CLR_INVALID;
    return ColorRefFromPixel(DevicePixel(dc, color));
}
