// What the drawing calls share: a DC's pen and brush turned into inks for its surface.
#pragma once

#include "gdi/dc.h"
#include "gdi/raster.h"

namespace gdi {

// A brush as the DC paints it. Monochrome patterns take the DC's text colour for 0 and background
// colour for 1. For shape interiors (shape_fill) a hatch leaves its gaps alone in TRANSPARENT mode.
Ink BrushInk(DeviceContext* dc, HBRUSH brush, bool shape_fill);

struct PenInk {
    Ink ink;
    int style = PS_SOLID;
    int width = 1;  // at least 1
};
PenInk CurrentPen(DeviceContext* dc);

// Whether hatch style `hatch` marks cell (x, y) of its 8x8 pattern.
bool HatchMarks(int hatch, int x, int y);

// The ternary operation of the DC's binary drawing mode.
inline uint8_t DrawRop(const DeviceContext* dc) { return Rop3FromRop2(dc->state.rop2); }

}  // namespace gdi

namespace gdi {

struct Point {
    int x, y;
};

// Strokes a path of surface points with a pen: one-pixel pens leave out the path's last point (as
// LineTo does) and follow the dash style, gaps painted with the background colour in OPAQUE mode;
// wider pens cover every point with a round tip of their width.
void StrokePath(Canvas& canvas, DeviceContext* dc, const PenInk& pen, const std::vector<Point>& path);

// Paints the frame of `outer`, `thickness` pixels wide, as non-overlapping strips.
void FrameBox(Canvas& canvas, const Box& outer, int thickness, const Ink& ink, uint8_t rop);

// The DC of a drawing call: nullptr when the handle is stale or the DC has no surface.
DeviceContext* DrawableDc(HDC hdc);

}  // namespace gdi
