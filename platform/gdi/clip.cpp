// The application clip area of a DC: IntersectClipRect, ExcludeClipRect, SelectClipRgn, GetClipBox.
#include "gdi/dc.h"

using namespace gdi;

namespace {
// Stands for "no limit" when a DC has no application clip yet.
const Box kEverything{-0x100000, -0x100000, 0x100000, 0x100000};

// Gives device coordinates, without origin_x and origin_y: EffectiveClip adds those each time it
// applies the clip, so a clip set earlier follows a surface DC that SetSurfaceDCArea moves.
Box DeviceBox(const DeviceContext* dc, int left, int top, int right, int bottom) {
    int dx = dc->state.viewport_org_x - dc->state.window_org_x;
    int dy = dc->state.viewport_org_y - dc->state.window_org_y;
    return OrderedBox(Coord16(left) + dx, Coord16(top) + dy, Coord16(right) + dx, Coord16(bottom) + dy);
}

// With no clip set, the huge box gives ExcludeClipRect something to cut from; an empty list here
// would mean that nothing may be drawn.
BoxList CurrentClip(const DeviceContext* dc) { return dc->state.has_clip ? dc->state.clip : BoxList{kEverything}; }

// The clip is stored uncut, but the result describes the area left after EffectiveClip. One
// rectangle wholly off the surface therefore gives NULLREGION.
int SetClip(DeviceContext* dc, BoxList clip) {
    dc->state.has_clip = true;
    dc->state.clip = std::move(clip);
    return ListComplexity(EffectiveClip(dc));
}
}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    Box b = DeviceBox(dc, left, top, right, bottom);
    return SetClip(dc, IntersectLists(CurrentClip(dc), {b}));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    Box b = DeviceBox(dc, left, top, right, bottom);
    return SetClip(dc, SubtractLists(CurrentClip(dc), {b}));
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    // A null handle lifts the limit. A region without boxes does the opposite: it sets has_clip
    // with an empty list, which blocks all drawing.
    if (!rgn) {
        dc->state.has_clip = false;
        dc->state.clip.clear();
        return ListComplexity(EffectiveClip(dc));
    }
    RegionObject* r = FindRegion(rgn);
    if (!r) return ERROR;
    return SetClip(dc, r->boxes);  // the DC keeps a copy; the region stays the caller's
}

int GetClipBox(HDC hdc, RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    BoxList clip = EffectiveClip(dc);
    Box b = BoundsOf(clip);
    // The same sum SurfaceX adds, subtracted below to get back to logical coordinates. With origin
    // 100 and window origin 20, dx is 80 and surface column 130 is reported as 50.
    int dx = dc->origin_x + dc->state.viewport_org_x - dc->state.window_org_x;
    int dy = dc->origin_y + dc->state.viewport_org_y - dc->state.window_org_y;
    if (rect) *rect = clip.empty() ? RECT{0, 0, 0, 0} : RectOfBox(b.Offset(-dx, -dy));
    return ListComplexity(clip);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    return ListContains(EffectiveClip(dc), SurfaceX(dc, x), SurfaceY(dc, y));
}
