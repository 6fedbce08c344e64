// The screen surface and the damage the display driver presents.
#include <algorithm>

#include "gdi/box.h"
#include "gdi/surface.h"

namespace gdi {

namespace {
Box damage;
}

Surface& Screen() {
    static Surface screen(1024, 768, 0);
    return screen;
}

void ResizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Screen().Resize(width, height, 0);
    AddScreenDamage({0, 0, int16_t(std::min(width, 32767)), int16_t(std::min(height, 32767))});
}

void AddScreenDamage(const RECT& r) {
    Box b = Intersect(BoxOfRect(r), {0, 0, Screen().width, Screen().height});
    damage = UnionBox(damage, b);
}

bool TakeScreenDamage(RECT* bounds) {
    if (damage.Empty()) return false;
    if (bounds) *bounds = RectOfBox(damage);
    damage = Box{};
    return true;
}

}  // namespace gdi
