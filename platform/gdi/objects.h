// The GDI object table: pens, brushes, fonts, bitmaps, regions and device contexts in one kernel
// handle table, so a stale handle is refused rather than taken for a newer object.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/box.h"
#include "gdi/surface.h"

namespace gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Dc };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    // DeleteObject was called while a DC still held the object: it is freed when the last DC lets go,
    // and refused by every call until then.
    bool delete_pending = false;
    int refs = 0;  // selections in DCs (current and saved states)
};

struct PenObject : Object {
    PenObject() : Object(Kind::Pen) {}
    LOGPEN pen{};
};

struct BrushObject : Object {
    BrushObject() : Object(Kind::Brush) {}
    LOGBRUSH brush{};
    // BS_PATTERN: the top-left 8x8 pixels of the bitmap, copied when the brush is made.
    uint32_t pattern[64] = {};
    bool pattern_mono = false;
};

struct FontObject : Object {
    FontObject() : Object(Kind::Font) {}
    LOGFONT font{};
};

struct BitmapObject : Object {
    BitmapObject() : Object(Kind::Bitmap) {}
    Surface pixels;  // monochrome bitmaps hold only 0x000000 and 0xFFFFFF
    bool mono = false;
    HDC owner = 0;  // the memory DC it is selected into
};

struct RegionObject : Object {
    RegionObject() : Object(Kind::Region) {}
    BoxList boxes;
};

// Stores the object and gives it a fresh handle (0 when all handles are in use).
HANDLE AddObject(std::unique_ptr<Object> object);
// A live object (not awaiting deletion), or nullptr.
Object* FindObject(HANDLE h);
// Any object still in the table, including one awaiting deletion (for the DCs that hold it).
Object* FindHeld(HANDLE h);
// Removes the object now (fonts are forgotten by the text code first).
void FreeObject(HANDLE h);
// Selection counting: a held object awaiting deletion is freed at its last Release.
void Retain(HANDLE h);
void Release(HANDLE h);

template <class T>
T* Find(HANDLE h, Kind kind) {
    Object* o = FindObject(h);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
template <class T>
T* FindHeldAs(HANDLE h, Kind kind) {
    Object* o = FindHeld(h);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

inline BrushObject* FindBrush(HANDLE h) { return Find<BrushObject>(h, Kind::Brush); }
inline BitmapObject* FindBitmap(HANDLE h) { return Find<BitmapObject>(h, Kind::Bitmap); }
inline RegionObject* FindRegion(HANDLE h) { return Find<RegionObject>(h, Kind::Region); }

// Bitmap sizes beyond these are refused, whatever asks for them.
constexpr int kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t(64) * 1024 * 1024;
// A new black bitmap; 0 for a size that is not positive or is too large.
HBITMAP NewBitmap(int width, int height, bool mono);
// Bytes in one row of a bitmap's bits as GetBitmapBits gives them (rows padded to 16 bits).
int BitmapRowBytes(int width, bool mono);

// The 1x1 monochrome bitmap every memory DC starts with (a stock object).
HBITMAP DefaultBitmap();
// Makes the stock objects on first use.
void EnsureStockObjects();

// Colours as a monochrome surface stores them: white when brighter than half, else black.
inline uint32_t MonoPixel(uint32_t pixel) {
    unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 384 ? 0xFFFFFFu : 0u;
}

}  // namespace gdi
