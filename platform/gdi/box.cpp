// Rectangle-list arithmetic for clip areas and regions.
#include "gdi/box.h"

#include <algorithm>

namespace gdi {

Box OrderedBox(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Boxes that only touch share no pixel, because right and bottom are exclusive: {0,0,10,10} and
// {10,0,20,10} give left = right = 10. Such a miss comes back as the all-zero Box, never as one
// with crossed edges.
Box Intersect(const Box& a, const Box& b) {
    Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.Empty()) return Box{};
    return r;
}

Box UnionBox(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Box BoxOfRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Clamps before narrowing, so 40000 becomes 32767 instead of wrapping to -25536.
static int16_t Clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

RECT RectOfBox(const Box& b) { return {Clamp16(b.left), Clamp16(b.top), Clamp16(b.right), Clamp16(b.bottom)}; }

Box BoundsOf(const BoxList& list) {
    // The default box is empty and UnionBox ignores it, so (0,0) is not drawn into the bounds and
    // an empty list gives an empty box.
    Box r;
    for (const Box& b : list) r = UnionBox(r, b);
    return r;
}

BoxList IntersectLists(const BoxList& a, const BoxList& b) {
    BoxList out;
    out.reserve(a.size() * b.size());
    for (const Box& x : a) {
        for (const Box& y : b) {
            Box r = Intersect(x, y);
            if (!r.Empty()) out.push_back(r);
        }
    }
    return out;
}

// The parts of box a outside box b: at most four pieces (a band above, a band below, and the two
// sides of the middle band).
static void SubtractBox(const Box& a, const Box& b, BoxList* out) {
    Box cut = Intersect(a, b);
    if (cut.Empty()) {
        out->push_back(a);
        return;
    }
    // The two bands take the full width and with it the corners, so the side pieces span only
    // cut.top to cut.bottom and no pixel is listed twice. {0,0,10,10} minus {3,3,6,6} gives
    // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (a.top < cut.top) out->push_back({a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out->push_back({a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out->push_back({a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out->push_back({cut.right, cut.top, a.right, cut.bottom});
}

BoxList SubtractLists(const BoxList& a, const BoxList& b) {
    // Each box of b cuts what the boxes before it left over; with an empty b the result is a
    // itself.
    BoxList current = a;
    for (const Box& y : b) {
        BoxList next;
        for (const Box& x : current) SubtractBox(x, y, &next);
        current.swap(next);
    }
    return current;
}

BoxList UnionLists(const BoxList& a, const BoxList& b) {
    // Keeps a whole and adds only what b has outside it, so the result stays free of overlaps.
    // Touching boxes are not merged: {0,0,5,5} and {5,0,10,5} remain two entries.
    BoxList out = a;
    BoxList extra = SubtractLists(b, a);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

BoxList XorLists(const BoxList& a, const BoxList& b) { return UnionLists(SubtractLists(a, b), SubtractLists(b, a)); }

BoxList OffsetList(const BoxList& list, int dx, int dy) {
    BoxList out;
    out.reserve(list.size());
    for (const Box& b : list) out.push_back(b.Offset(dx, dy));
    return out;
}

bool ListContains(const BoxList& list, int x, int y) {
    for (const Box& b : list) {
        if (b.Contains(x, y)) return true;
    }
    return false;
}

int ListComplexity(const BoxList& list) {
    if (list.empty()) return NULLREGION;
    return list.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace gdi
