// Rectangle-list areas: union, difference and intersection that keep the rectangles disjoint.
#include "user/rect_list.h"

#include <algorithm>

namespace user {

// Right and bottom edges are exclusive, so equal edges already mean no area, and inverted edges
// count as empty too.
bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Coordinates are cut to 16 bits, so callers must stay within -32768 to 32767: 40000 would come
// out as -25536.
RECT MakeRect(int left, int top, int right, int bottom) {
    RECT r;
    r.left = int16_t(left);
    r.top = int16_t(top);
    r.right = int16_t(right);
    r.bottom = int16_t(bottom);
    return r;
}

RECT IntersectionOf(const RECT& a, const RECT& b) {
    RECT r = MakeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
    // Rectangles that do not meet give inverted edges here; they are turned into the one zero
    // rectangle.
    if (RectIsEmpty(r)) r = MakeRect(0, 0, 0, 0);
    return r;
}

bool RectContains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT OffsetBy(const RECT& r, int dx, int dy) { return MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }

RECT RectList::Bounds() const {
    if (rects_.empty()) return MakeRect(0, 0, 0, 0);
    // Starts from a real member, since starting from the zero rectangle would stretch the bounds
    // to the origin.
    RECT b = rects_[0];
    for (const RECT& r : rects_) {
        b = MakeRect(std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                     std::max(b.bottom, r.bottom));
    }
    return b;
}

bool RectList::Contains(int x, int y) const {
    for (const RECT& r : rects_) {
        if (RectContains(r, x, y)) return true;
    }
    return false;
}

void RectList::Add(const RECT& r) {
    if (RectIsEmpty(r)) return;
    // Keep the list disjoint: add only the parts of r that no rectangle holds yet.
    RectList fresh;
    // Pushed straight into the vector: the RectList(r) constructor calls Add and would recurse
    // without end.
    fresh.rects_.push_back(r);
    // With (0,0,10,10) in the list, adding (5,0,15,10) appends just (10,0,15,10).
    fresh.Subtract(*this);
    for (const RECT& f : fresh.rects_) rects_.push_back(f);
}

void RectList::Add(const RectList& other) {
    for (const RECT& r : other.rects_) Add(r);
}

void RectList::Subtract(const RECT& cut) {
    if (RectIsEmpty(cut) || rects_.empty()) return;
    std::vector<RECT> out;
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_) {
        RECT in = IntersectionOf(r, cut);
        if (RectIsEmpty(in)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: above, below, left and right of the cut.
        if (r.top < in.top) out.push_back(MakeRect(r.left, r.top, r.right, in.top));
        // The pieces above and below take the full width of r, those at the sides just the height
        // of the cut, so they cannot overlap. Cutting (3,3,6,6) out of (0,0,10,10) leaves
        // (0,0,10,3), (0,6,10,10), (0,3,3,6) and (6,3,10,6).
        if (in.bottom < r.bottom) out.push_back(MakeRect(r.left, in.bottom, r.right, r.bottom));
        if (r.left < in.left) out.push_back(MakeRect(r.left, in.top, in.left, in.bottom));
        if (in.right < r.right) out.push_back(MakeRect(in.right, in.top, r.right, in.bottom));
    }
    rects_.swap(out);
}

void RectList::Subtract(const RectList& other) {
    for (const RECT& r : other.rects_) Subtract(r);
}

void RectList::Intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT in = IntersectionOf(r, clip);
        if (!RectIsEmpty(in)) out.push_back(in);
    }
    rects_.swap(out);
}

// Intersects pair by pair. Both lists are disjoint, so the results are too and can be stored
// without going through Add. An empty other list empties this one.
void RectList::Intersect(const RectList& other) {
    std::vector<RECT> out;
    for (const RECT& a : rects_) {
        for (const RECT& b : other.rects_) {
            RECT in = IntersectionOf(a, b);
            if (!RectIsEmpty(in)) out.push_back(in);
        }
    }
    rects_.swap(out);
}

void RectList::Offset(int dx, int dy) {
    for (RECT& r : rects_) r = OffsetBy(r, dx, dy);
}

}  // namespace user
