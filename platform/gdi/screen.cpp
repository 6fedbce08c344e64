// The screen surface and the damage the display driver presents.
#include <algorithm>

#include "gdi/box.h"
#include "gdi/surface.h"

namespace gdi {

namespace {
Box damage;

// No pixels until the screen is first used or sized: a display that gives it a frame buffer at start
// saves it a surface of its own.
Surface& ScreenSurface() {
    static Surface screen;
    return screen;
}

void DamageAll(int width, int height) {
    AddScreenDamage({0, 0, int16_t(std::min(width, 32767)), int16_t(std::min(height, 32767))});
}
}  // namespace

Surface& Screen() {
    Surface& screen = ScreenSurface();
    if (screen.width == 0) screen.Resize(1024, 768, 0);
    return screen;
}

void ResizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) return;
    ScreenSurface().Resize(width, height, 0);
    DamageAll(width, height);
}

void ScreenInFrame(uint32_t* frame, int width, int height) {
    if (!frame || width <= 0 || height <= 0) return;
    ScreenSurface().DrawInto(frame, width, height);
    DamageAll(width, height);
}

void ReleaseScreen() {
    if (ScreenSurface().DrawsIntoFrame()) ScreenSurface() = Surface();
}

void AddScreenDamage(const RECT& r) {
    Box b = Intersect(BoxOfRect(r), {0, 0, Screen().width, Screen().height});
    damage = UnionBox(damage, b);
}

bool HasScreenDamage() { return !damage.Empty(); }

bool TakeScreenDamage(RECT* bounds) {
    if (damage.Empty()) return false;
    if (bounds) *bounds = RectOfBox(damage);
    damage = Box{};
    return true;
}

}  // namespace gdi
