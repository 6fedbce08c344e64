// Device contexts: creation, binding to surfaces, selection of objects and saved states.
#include "gdi/dc.h"

#include <strings.h>

namespace gdi {

DeviceContext* FindDc(HDC hdc) { return Find<DeviceContext>(hdc, Kind::Dc); }

Surface* TargetSurface(DeviceContext* dc) {
    switch (dc->dc_kind) {
    case DcKind::Memory: {
        // The returned pointer leads into the BitmapObject itself, so it is good only while that
        // bitmap exists. Ask again after a selection rather than keeping it.
        auto* bm = FindHeldAs<BitmapObject>(dc->state.bitmap, Kind::Bitmap);
        return bm ? &bm->pixels : nullptr;
    }
    case DcKind::Surface: return dc->surface;
    case DcKind::Display: return &Screen();
    }
    return nullptr;
}

bool IsMonoDc(DeviceContext* dc) {
    if (dc->dc_kind != DcKind::Memory) return false;
    auto* bm = FindHeldAs<BitmapObject>(dc->state.bitmap, Kind::Bitmap);
    // A memory DC whose bitmap cannot be found counts as monochrome.
    return !bm || bm->mono;
}

uint32_t DevicePixel(DeviceContext* dc, COLORREF color) {
    uint32_t p = PixelFromColorRef(color);
    return IsMonoDc(dc) ? MonoPixel(p) : p;
}

BoxList EffectiveClip(DeviceContext* dc) {
    Surface* s = TargetSurface(dc);
    if (!s) return {};
    const Box bounds{0, 0, s->width, s->height};
    BoxList clip;
    // A surface DC may draw only in its listed area, so an empty area list yields an empty clip,
    // not an unlimited one. Other kinds start from the whole surface.
    if (dc->dc_kind == DcKind::Surface) {
        clip.reserve(dc->area.size());
        for (const Box& b : dc->area) {
            Box c = Intersect(b, bounds);
            if (!c.Empty()) clip.push_back(c);
        }
    } else {
        clip.push_back(bounds);
    }
    // The application clip is kept in device coordinates and must be shifted by the DC's origin
    // before it can meet boxes in surface coordinates.
    if (dc->state.has_clip) clip = IntersectLists(clip, OffsetList(dc->state.clip, dc->origin_x, dc->origin_y));
    return clip;
}

// Each DcState, current or saved, holds its own reference to each of its four objects. Any copy of
// a state that is kept needs this call, and any state dropped needs ReleaseState.
static void RetainState(const DcState& s) {
    Retain(s.pen);
    Retain(s.brush);
    Retain(s.font);
    Retain(s.bitmap);
}

static void ReleaseState(const DcState& s) {
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
}

static HDC NewDc(DcKind kind, Surface* surface, POINT origin, const std::vector<RECT>& area) {
    EnsureStockObjects();
    auto dc = std::make_unique<DeviceContext>();
    dc->dc_kind = kind;
    dc->surface = surface;
    dc->origin_x = origin.x;
    dc->origin_y = origin.y;
    for (const RECT& r : area) {
        if (!IsRectEmpty(&r)) dc->area.push_back(BoxOfRect(r));
    }
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    dc->state.font = GetStockObject(SYSTEM_FONT);
    if (kind == DcKind::Memory) dc->state.bitmap = DefaultBitmap();
    RetainState(dc->state);
    // The DC is moved into AddObject, so its handles are copied first; without the copy the
    // references just taken could not be given back when no handle is returned.
    DcState state = dc->state;
    HDC h = AddObject(std::move(dc));
    if (!h) ReleaseState(state);
    return h;
}

HDC CreateSurfaceDC(Surface* surface, POINT origin, const std::vector<RECT>& clip) {
    if (!surface) return 0;
    return NewDc(DcKind::Surface, surface, origin, clip);
}

void SetSurfaceDCArea(HDC hdc, POINT origin, const std::vector<RECT>& clip) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || dc->dc_kind != DcKind::Surface) return;
    dc->origin_x = origin.x;
    dc->origin_y = origin.y;
    dc->area.clear();
    for (const RECT& r : clip) {
        if (!IsRectEmpty(&r)) dc->area.push_back(BoxOfRect(r));
    }
}

Surface* SurfaceOf(HDC hdc, POINT* origin) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return nullptr;
    if (origin) *origin = {int16_t(dc->origin_x), int16_t(dc->origin_y)};
    return TargetSurface(dc);
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted, but any other must name a DC. It serves only as this check:
    // nothing is copied from it, and the new DC starts with the default bitmap and stock objects.
    if (hdc && !FindDc(hdc)) return 0;
    return NewDc(DcKind::Memory, nullptr, {0, 0}, {});
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0) return 0;
    return NewDc(DcKind::Display, nullptr, {0, 0}, {});
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    // Saved states hold references of their own, so they are released as well as the current one,
    // and before FreeObject, while the DC can still be read.
    for (const DcState& s : dc->saved) ReleaseState(s);
    ReleaseState(dc->state);
    FreeObject(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The pushed copy and the current state now name the same objects, hence a second set of
    // references. The result is the new level counted from 1, as RestoreDC expects it.
    RetainState(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    int count = int(dc->saved.size());
    // Negative values count back from the newest state: with three saved, -1 gives level 3 and -3
    // gives level 1. Zero stays 0 and is refused below.
    int level = saved < 0 ? count + 1 + saved : saved;
    if (level < 1 || level > count) return FALSE;
    // Newer saved states than the one restored are dropped.
    while (int(dc->saved.size()) > level) {
        ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    // The current objects are released before the overwrite, which would lose their handles. The
    // restored level is popped too, so its number cannot be used again until another SaveDC
    // reaches it.
    ReleaseState(dc->state);
    dc->state = dc->saved.back();  // the saved state's references pass to the current one
    dc->saved.pop_back();
    return TRUE;
}

static HGDIOBJ Swap(HANDLE* slot, HANDLE obj) {
    HANDLE old = *slot;
    // Retaining the new object before releasing the old one keeps the count from falling to zero
    // in between when the object already selected is selected again.
    Retain(obj);
    *slot = obj;
    Release(old);
    return old;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = FindDc(hdc);
    Object* o = FindObject(obj);
    if (!dc || !o) return 0;
    switch (o->kind) {
    case Kind::Pen: return Swap(&dc->state.pen, obj);
    case Kind::Brush: return Swap(&dc->state.brush, obj);
    case Kind::Font: return Swap(&dc->state.font, obj);
    // A region is not held like the other objects: SelectClipRgn copies its boxes, and the result
    // is the clip's complexity, not a previous handle.
    case Kind::Region: return HGDIOBJ(SelectClipRgn(hdc, obj));
    case Kind::Bitmap: {
        auto* bm = static_cast<BitmapObject*>(o);
        if (dc->dc_kind != DcKind::Memory) return 0;
        // A bitmap lives in one memory DC at a time (the shared default bitmap excepted).
        if (!bm->stock && bm->owner && bm->owner != hdc) return 0;
        if (!bm->stock) bm->owner = hdc;
        return Swap(&dc->state.bitmap, obj);
    }
    default: return 0;
    }
}
