// PatBlt, BitBlt and StretchBlt: any ternary raster operation, nearest-neighbour stretching, mirroring
// by negative extents, and the conversions between colour and monochrome.
#include <algorithm>
#include <vector>

#include "gdi/draw.h"

using namespace gdi;

namespace {

// One axis of a blit. A negative extent covers the pixels from start + extent + 1 to start and
// mirrors the image along that axis.
struct Axis {
    int start = 0;  // first surface pixel
    int length = 0;
    bool mirrored = false;
};

Axis MakeAxis(int start, int extent) {
    if (extent >= 0) return {start, extent, false};
    return {start + extent + 1, -extent, true};
}

// Source index (0 .. src.length - 1) shown at destination index i: the destination pixel's share of
// the source, as if unmirrored, then mirrored when exactly one of the two axes is.
std::vector<int> MapAxis(const Axis& dst, const Axis& src) {
    std::vector<int> map(size_t(dst.length));
    bool mirror = dst.mirrored != src.mirrored;
    for (int i = 0; i < dst.length; ++i) {
        int k = mirror ? dst.length - 1 - i : i;
        map[size_t(i)] = int(int64_t(k) * src.length / dst.length);
    }
    return map;
}

// The destination indexes whose source pixel lies on the source surface (the map is monotonic, so
// they form one run).
void ValidRun(const std::vector<int>& map, int src_start, int src_limit, int* first, int* last) {
    *first = 0;
    *last = 0;
    int n = int(map.size());
    int i = 0;
    while (i < n && (src_start + map[size_t(i)] < 0 || src_start + map[size_t(i)] >= src_limit)) ++i;
    int j = i;
    while (j < n && src_start + map[size_t(j)] >= 0 && src_start + map[size_t(j)] < src_limit) ++j;
    *first = i;
    *last = j;
}

// How a source pixel becomes a destination pixel.
struct Conversion {
    enum { Copy, ColorToMono, MonoToColor } kind = Copy;
    uint32_t src_bk = 0;                // ColorToMono: this colour becomes white, the rest black
    uint32_t zero = 0, one = 0xFFFFFF;  // MonoToColor: black and white become these
    uint32_t Apply(uint32_t p) const {
        switch (kind) {
        case ColorToMono: return p == src_bk ? 0xFFFFFFu : 0u;
        case MonoToColor: return p ? one : zero;
        default: return p;
        }
    }
};

Conversion ConversionFor(DeviceContext* src, DeviceContext* dst) {
    Conversion conv;
    bool src_mono = IsMonoDc(src), dst_mono = IsMonoDc(dst);
    if (!src_mono && dst_mono) {
        conv.kind = Conversion::ColorToMono;
        conv.src_bk = PixelFromColorRef(src->state.bk_color);
    } else if (src_mono && !dst_mono) {
        conv.kind = Conversion::MonoToColor;
        conv.zero = PixelFromColorRef(dst->state.text_color);
        conv.one = PixelFromColorRef(dst->state.bk_color);
    }
    return conv;
}

// Copies the part of the source area that lies on the surface and moves the axes onto the copy;
// false when none of it does.
bool CopySourceArea(const Surface& src, Axis* ax, Axis* ay, Surface* copy) {
    Box area = Intersect({ax->start, ay->start, ax->start + ax->length, ay->start + ay->length},
                         {0, 0, src.width, src.height});
    if (area.Empty()) return false;
    copy->Resize(area.right - area.left, area.bottom - area.top);
    for (int row = area.top; row < area.bottom; ++row) {
        std::copy(src.Row(row) + area.left, src.Row(row) + area.right, copy->Row(row - area.top));
    }
    ax->start -= area.left;
    ay->start -= area.top;
    return true;
}

// The rectangle a blit without a source paints: corners (x, y) and (x + w, y + h), in either order.
Box DestBox(DeviceContext* dc, int x, int y, int w, int h) {
    int left = SurfaceX(dc, x), top = SurfaceY(dc, y);
    return OrderedBox(left, top, left + Coord16(w), top + Coord16(h));
}

BOOL FillDest(DeviceContext* dc, const Box& box, uint8_t rop) {
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    Ink ink = RopUsesPattern(rop) ? BrushInk(dc, dc->state.brush, false) : SolidInk(0);
    if (ink.none) return TRUE;  // a null brush paints nothing
    canvas.FillBox(box, ink, rop);
    return TRUE;
}

BOOL Blit(HDC hdest, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop32) {
    DeviceContext* dc = DrawableDc(hdest);
    if (!dc) return FALSE;
    uint8_t rop = uint8_t(rop32 >> 16);
    if (!RopUsesSource(rop)) return FillDest(dc, DestBox(dc, x, y, w, h), rop);
    Axis dx = MakeAxis(SurfaceX(dc, x), Coord16(w)), dy = MakeAxis(SurfaceY(dc, y), Coord16(h));
    DeviceContext* sdc = DrawableDc(hsrc);
    if (!sdc) return FALSE;
    if (dx.length == 0 || dy.length == 0 || sw == 0 || sh == 0) return TRUE;
    Axis ax = MakeAxis(SurfaceX(sdc, sx), Coord16(sw)), ay = MakeAxis(SurfaceY(sdc, sy), Coord16(sh));
    Surface* src = TargetSurface(sdc);

    // Reading and writing one surface: work from a copy of the source area.
    Surface copy;
    if (src == TargetSurface(dc)) {
        if (!CopySourceArea(*src, &ax, &ay, &copy)) return TRUE;
        src = &copy;
    }

    std::vector<int> xmap = MapAxis(dx, ax), ymap = MapAxis(dy, ay);
    int i0, i1, j0, j1;
    ValidRun(xmap, ax.start, src->width, &i0, &i1);
    ValidRun(ymap, ay.start, src->height, &j0, &j1);
    Box dest{dx.start + i0, dy.start + j0, dx.start + i1, dy.start + j1};

    const Conversion conv = ConversionFor(sdc, dc);
    Ink pattern = RopUsesPattern(rop) ? BrushInk(dc, dc->state.brush, false) : SolidInk(0);
    if (pattern.none) pattern = SolidInk(0);

    // Same width, same direction: source columns follow one another.
    const bool one_to_one = dx.length == ax.length && dx.mirrored == ax.mirrored;
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    std::vector<uint32_t> srow, prow;
    for (const Box& c : canvas.clip()) {
        Box r = Intersect(dest, c);
        if (r.Empty()) continue;
        int n = r.right - r.left;
        srow.resize(size_t(n));
        if (!pattern.solid) prow.resize(size_t(n));
        for (int row = r.top; row < r.bottom; ++row) {
            const uint32_t* s = src->Row(ay.start + ymap[size_t(row - dy.start)]) + ax.start;
            const int* m = xmap.data() + (r.left - dx.start);
            const uint32_t* pixels = srow.data();
            if (one_to_one && conv.kind == Conversion::Copy) {
                pixels = s + m[0];  // the source row as it is
            } else if (conv.kind == Conversion::Copy) {
                for (int i = 0; i < n; ++i) srow[size_t(i)] = s[m[i]];
            } else {
                for (int i = 0; i < n; ++i) srow[size_t(i)] = conv.Apply(s[m[i]]);
            }
            if (!pattern.solid) {
                for (int i = 0; i < n; ++i) prow[size_t(i)] = pattern.PatternAt(r.left + i, row);
            }
            CombineRow(rop, canvas.surface()->Row(row) + r.left, pixels, 0, pattern.solid ? nullptr : prow.data(),
                       pattern.color, n);
        }
        canvas.NoteDamage(r);
    }
    return TRUE;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = DrawableDc(hdc);
    uint8_t r = uint8_t(rop >> 16);
    if (!dc || RopUsesSource(r)) return FALSE;
    return FillDest(dc, DestBox(dc, x, y, width, height), r);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return Blit(dest, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
    return Blit(dest, x, y, width, height, src, sx, sy, swidth, sheight, rop);
}
