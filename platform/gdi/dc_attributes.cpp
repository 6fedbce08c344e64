// The attributes of a DC: colours, background mode, drawing mode, text alignment, origins and the
// current position.
#include "gdi/dc.h"

using namespace gdi;

// The colour is stored as given and turned into a pixel only when drawing, so one memory DC can go
// from a monochrome to a colour bitmap without losing it.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.text_color;
    dc->state.text_color = color;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.text_color : CLR_INVALID;
}

// This colour also steers blits: on a colour source it is the one that becomes white on a
// monochrome destination, and on a colour destination it replaces the white of a monochrome
// source.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.bk_color;
    dc->state.bk_color = color;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bk_color : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // OPAQUE and TRANSPARENT are both nonzero, so 0 clearly means that the mode was refused and
    // left unchanged.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->state.bk_mode;
    dc->state.bk_mode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bk_mode : 0;
}

int SetROP2(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->state.rop2;
    dc->state.rop2 = mode;
    return old;
}

int GetROP2(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.rop2 : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    UINT old = dc->state.text_align;
    dc->state.text_align = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.text_align : 0;
}

// Sets one of the three coordinate pairs, chosen by member pointers, and returns the old pair with
// x in the low word and y in the high word: (5, -1) comes back as 0xFFFF0005.
static DWORD SetPoint(HDC hdc, int DcState::*px, int DcState::*py, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    DWORD old = DWORD(MAKELONG(dc->state.*px, dc->state.*py));
    // Keeps the low 16 bits, so 40000 becomes -25536, whereas Coord16 would hold it at 32767. The
    // stored values thus fit the two words of the result.
    dc->state.*px = int16_t(x);
    dc->state.*py = int16_t(y);
    return old;
}

static DWORD GetPoint(HDC hdc, int DcState::*px, int DcState::*py) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? DWORD(MAKELONG(dc->state.*px, dc->state.*py)) : 0;
}

// SurfaceX and SurfaceY subtract this origin and add the viewport's: a window origin of 10 moves
// drawing 10 pixels left, a viewport origin of 10 moves it right.
DWORD SetWindowOrg(HDC hdc, int x, int y) {
    return SetPoint(hdc, &DcState::window_org_x, &DcState::window_org_y, x, y);
}
DWORD GetWindowOrg(HDC hdc) { return GetPoint(hdc, &DcState::window_org_x, &DcState::window_org_y); }
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    return SetPoint(hdc, &DcState::viewport_org_x, &DcState::viewport_org_y, x, y);
}
DWORD GetViewportOrg(HDC hdc) { return GetPoint(hdc, &DcState::viewport_org_x, &DcState::viewport_org_y); }
// The position is stored in logical coordinates, so a later change of origin moves the surface
// point it stands for.
DWORD MoveTo(HDC hdc, int x, int y) { return SetPoint(hdc, &DcState::pos_x, &DcState::pos_y, x, y); }
DWORD GetCurrentPosition(HDC hdc) { return GetPoint(hdc, &DcState::pos_x, &DcState::pos_y); }
