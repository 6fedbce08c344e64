// Pens and brushes realised for a DC.
#include "gdi/draw.h"

namespace gdi {

// Tells whether a hatch covers pixel (x, y) of its 8x8 tile, both 0 to 7. The backward diagonal
// runs from (7, 0) to (0, 7), where x + y is 7.
bool HatchMarks(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

Ink BrushInk(DeviceContext* dc, HBRUSH brush, bool shape_fill) {
    Ink ink;
    // The held lookup also finds a brush whose deletion waits for a DC to let go of it.
    auto* b = FindHeldAs<BrushObject>(brush, Kind::Brush);
    if (!b || b->brush.lbStyle == BS_NULL) {
        ink.none = true;
        return ink;
    }
    if (b->brush.lbStyle == BS_SOLID) return SolidInk(DevicePixel(dc, b->brush.lbColor));
    ink.solid = false;
    ink.org_x = dc->origin_x;
    ink.org_y = dc->origin_y;
    if (b->brush.lbStyle == BS_HATCHED) {
        uint32_t line = DevicePixel(dc, b->brush.lbColor), gap = DevicePixel(dc, dc->state.bk_color);
        bool clear_gaps = shape_fill && dc->state.bk_mode == TRANSPARENT;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool marked = HatchMarks(b->brush.lbHatch, x, y);
                ink.pattern[y * 8 + x] = marked ? line : gap;
                // Bit y * 8 + x stands for pixel (x, y): a horizontal hatch clears bits 0 to 55
                // and keeps 56 to 63, its marked row 7.
                if (clear_gaps && !marked) ink.mask &= ~(uint64_t(1) << (y * 8 + x));
            }
        }
        return ink;
    }
    uint32_t zero = DevicePixel(dc, dc->state.text_color), one = DevicePixel(dc, dc->state.bk_color);
    for (int i = 0; i < 64; ++i) {
        uint32_t p = b->pattern[i];
        // A monochrome pattern takes its colours from the DC at drawing time: zero pixels become
        // the text colour and the others the background colour. A colour pattern is reduced to
        // black and white only for a monochrome DC.
        if (b->pattern_mono) ink.pattern[i] = p ? one : zero;
        else ink.pattern[i] = IsMonoDc(dc) ? MonoPixel(p) : p;
    }
    return ink;
}

PenInk CurrentPen(DeviceContext* dc) {
    PenInk pen;
    auto* p = FindHeldAs<PenObject>(dc->state.pen, Kind::Pen);
    if (!p || p->pen.lopnStyle == PS_NULL) {
        pen.ink.none = true;
        pen.style = PS_NULL;
        return pen;
    }
    pen.ink = SolidInk(DevicePixel(dc, p->pen.lopnColor));
    pen.style = int(p->pen.lopnStyle);
    // Widths 0 and 1 both mean one pixel.
    pen.width = p->pen.lopnWidth.x > 1 ? p->pen.lopnWidth.x : 1;
    // Styled pens are one pixel wide; a wider one draws solid.
    if (pen.width > 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) pen.style = PS_SOLID;
    return pen;
}

}  // namespace gdi
