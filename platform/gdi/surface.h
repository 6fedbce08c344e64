// Pixel surfaces and the DCs bound to them: what the rest of the platform (USER, the display drivers,
// the test harness) needs of GDI beyond the public calls.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/gdi.h"

namespace gdi {

// 32-bit pixels, 0x00RRGGBB, rows top to bottom.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    void Resize(int w, int h, uint32_t fill = 0) {
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), fill);
    }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
};

inline uint32_t PixelFromColorRef(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
inline COLORREF ColorRefFromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// The screen: the one surface the top-level windows lie on and the display driver shows.
Surface& Screen();
void ResizeScreen(int width, int height);

// A DC that draws on a surface (the screen, or any other the caller keeps alive). Coordinates given to
// the DC are relative to origin (surface coordinates); drawing is clipped to the union of the clip
// rectangles (surface coordinates, non-overlapping). USER makes one for each GetDC and BeginPaint.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const std::vector<RECT>& clip);
// Rebinds an existing surface DC (a window that moved, a class or own DC reused).
void SetSurfaceDCArea(HDC hdc, POINT origin, const std::vector<RECT>& clip);
// The surface and origin of any DC (a memory DC's selected bitmap included); nullptr for a stale one.
Surface* SurfaceOf(HDC hdc, POINT* origin);

// Surface rectangles that a DC drew on since the last call (for the display driver's present).
bool TakeScreenDamage(RECT* bounds);
void AddScreenDamage(const RECT& r);

// Saves a surface, or part of it (area may be null), as a PNG file.
bool SavePng(const Surface& surface, const char* hostpath, const RECT* area);

// The pixels of a bitmap object (32-bit, whatever its format), for icons and the harness.
Surface* BitmapSurface(HBITMAP bitmap);
// Bits per pixel of a bitmap object: 1 for monochrome, 32 for colour; 0 for a stale handle.
int BitmapDepth(HBITMAP bitmap);

}  // namespace gdi
