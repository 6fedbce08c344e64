// Rectangle-list regions.
#include "gdi/draw.h"

using namespace gdi;

// Keeps regions as lists of boxes behind handles. Each call looks its handles up first and fails
// if one is stale, then leaves the geometry to the list helpers; CombineRgn and GetRgnBox report
// the complexity of the resulting list. FillRgn shifts the boxes to surface coordinates and paints
// them through a Canvas.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<RegionObject>();
    Box b = OrderedBox(Coord16(left), Coord16(top), Coord16(right), Coord16(bottom));
    // An empty region is one with no boxes.
    if (!b.Empty()) r->boxes.push_back(b);
    return AddObject(std::move(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = FindRegion(dest);
    RegionObject* a = FindRegion(src1);
    // RGN_COPY ignores src2; reusing a lets the null check below pass.
    RegionObject* b = mode == RGN_COPY ? a : FindRegion(src2);
    if (!d || !a || !b) return ERROR;
    switch (mode) {
    case RGN_AND: d->boxes = IntersectLists(a->boxes, b->boxes); break;
    case RGN_OR: d->boxes = UnionLists(a->boxes, b->boxes); break;
    case RGN_XOR: d->boxes = XorLists(a->boxes, b->boxes); break;
    case RGN_DIFF: d->boxes = SubtractLists(a->boxes, b->boxes); break;
    case RGN_COPY: d->boxes = a->boxes; break;
    // An unknown mode leaves the destination as it was.
    default: return ERROR;
    }
    return ListComplexity(d->boxes);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = FindRegion(rgn);
    return r && ListContains(r->boxes, x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    RegionObject* r = FindRegion(rgn);
    if (!r) return ERROR;
    if (rect) *rect = RectOfBox(BoundsOf(r->boxes));
    return ListComplexity(r->boxes);
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    RegionObject* r = FindRegion(rgn);
    if (!dc || !r || !FindBrush(brush)) return FALSE;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    Ink ink = BrushInk(dc, brush, false);
    // Mapping the point 0, 0 yields the offset from DC to surface coordinates.
    int dx = SurfaceX(dc, 0), dy = SurfaceY(dc, 0);
    for (const Box& b : r->boxes) canvas.FillBox(b.Offset(dx, dy), ink, kRopPatCopy);
    return TRUE;
}
