// Device contexts: what each DC holds and the helpers every drawing call uses to reach its pixels.
#pragma once

#include <vector>

#include "gdi/objects.h"

namespace gdi {

// The part of a DC that SaveDC keeps and RestoreDC brings back.
struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT text_align = TA_LEFT | TA_TOP;
    int window_org_x = 0, window_org_y = 0;
    int viewport_org_x = 0, viewport_org_y = 0;
    int pos_x = 0, pos_y = 0;  // current position, logical
    bool has_clip = false;     // an application clip area is set
    BoxList clip;              // application clip, device coordinates
};

enum class DcKind { Memory, Surface, Display };

struct DeviceContext : Object {
    DeviceContext() : Object(Kind::Dc) {}
    DcKind dc_kind = DcKind::Memory;
    Surface* surface = nullptr;      // Surface DCs; memory DCs draw on their bitmap, display DCs on the screen
    int origin_x = 0, origin_y = 0;  // device (0,0) on the surface
    BoxList area;                    // surface DCs: where they may draw, surface coordinates
    DcState state;
    std::vector<DcState> saved;
};

DeviceContext* FindDc(HDC hdc);
// The surface a DC draws on now (a memory DC's selected bitmap), or nullptr.
Surface* TargetSurface(DeviceContext* dc);
// True when the DC draws on a monochrome bitmap.
bool IsMonoDc(DeviceContext* dc);
// Where the DC may draw, in surface coordinates: its area or the bitmap, the application clip and
// the surface's bounds.
BoxList EffectiveClip(DeviceContext* dc);
// Logical to surface coordinates. Coordinates are 16-bit values to the programs; larger ones are
// held to that range so that no drawing walks millions of pixels off the surface.
inline int Coord16(int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }
inline int SurfaceX(const DeviceContext* dc, int x) {
    return Coord16(x) - dc->state.window_org_x + dc->state.viewport_org_x + dc->origin_x;
}
inline int SurfaceY(const DeviceContext* dc, int y) {
    return Coord16(y) - dc->state.window_org_y + dc->state.viewport_org_y + dc->origin_y;
}
// A DC's colour as its surface stores it (black or white on a monochrome one).
uint32_t DevicePixel(DeviceContext* dc, COLORREF color);

}  // namespace gdi
