// Pixel surfaces and the DCs bound to them: what the rest of the platform (USER, the display drivers,
// the test harness) needs of GDI beyond the public calls.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/gdi.h"

namespace gdi {

// 32-bit pixels, 0x00RRGGBB, rows top to bottom, one right after another.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // the surface's own pixels; empty while it draws into a frame buffer

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    // A copy has pixels of its own, whatever the original draws into.
    Surface(const Surface& other) : width(other.width), height(other.height), pixels(other.Row(0), other.End()) {}
    Surface& operator=(const Surface& other) {
        if (this != &other) *this = Surface(other);
        return *this;
    }
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    void Resize(int w, int h, uint32_t fill = 0) {
        frame_ = nullptr;
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), fill);
    }
    // Draws straight into memory that someone else keeps (a display's frame buffer of w x h pixels,
    // laid out as ours are) until the next Resize or DrawInto; the surface's own pixels are given back.
    void DrawInto(uint32_t* frame, int w, int h) {
        std::vector<uint32_t>().swap(pixels);
        frame_ = frame;
        width = w;
        height = h;
    }
    bool DrawsIntoFrame() const { return frame_ != nullptr; }

    uint32_t* Row(int y) { return Base() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return Base() + size_t(y) * size_t(width); }
    uint32_t* End() { return Row(height); }
    const uint32_t* End() const { return Row(height); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }

private:
    uint32_t* frame_ = nullptr;
    uint32_t* Base() { return frame_ ? frame_ : pixels.data(); }
    const uint32_t* Base() const { return frame_ ? frame_ : pixels.data(); }
};

inline uint32_t PixelFromColorRef(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
inline COLORREF ColorRefFromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// The screen: the one surface the top-level windows lie on and the display driver shows. Until a
// display gives it a size it is 1024x768.
Surface& Screen();
// A screen of pixels of its own, or one drawn straight into a display's frame buffer (which must stay
// as it is until the next ResizeScreen, ScreenInFrame or ReleaseScreen).
void ResizeScreen(int width, int height);
void ScreenInFrame(uint32_t* frame, int width, int height);
// The display is closing: the screen stops drawing into its frame buffer (and is made anew when used).
void ReleaseScreen();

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
bool HasScreenDamage();
void AddScreenDamage(const RECT& r);

// Saves a surface, or part of it (area may be null), as a PNG file.
bool SavePng(const Surface& surface, const char* hostpath, const RECT* area);

// The pixels of a bitmap object (32-bit, whatever its format), for icons and the harness.
Surface* BitmapSurface(HBITMAP bitmap);
// Bits per pixel of a bitmap object: 1 for monochrome, 32 for colour; 0 for a stale handle.
int BitmapDepth(HBITMAP bitmap);

}  // namespace gdi
