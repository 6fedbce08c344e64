// Centring a window over its owner.
#include "wnddb.h"

namespace {
// Half a 16-bit extent, truncated toward zero as a 16-bit signed division does.
int16_t Half(int16_t from, int16_t to) { return int16_t(int16_t(to - from) / 2); }
}  // namespace

void MOVEWINDOW_CLASS::Center() {
    HWND owner = GetParent(hwnd);
    // A window without an owner is centred on the screen.
    GetWindowRect(owner ? owner : GetDesktopWindow(), &pxy);
    const int16_t dx = int16_t(pxy.left + Half(pxy.left, pxy.right) - Half(xy.left, xy.right) - xy.left);
    const int16_t dy = int16_t(pxy.top + Half(pxy.top, pxy.bottom) - Half(xy.top, xy.bottom) - xy.top);
    pxy.left = dx;
    pxy.top = dy;
    xy.left = int16_t(xy.left + dx);
    xy.right = int16_t(xy.right + dx);
    xy.top = int16_t(xy.top + dy);
    xy.bottom = int16_t(xy.bottom + dy);
    Move();
}
