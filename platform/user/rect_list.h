// Areas as lists of non-overlapping rectangles: update regions and visible regions.
#pragma once

#include <vector>

#include "win16/types.h"

namespace user {

class RectList {
public:
    RectList() = default;
    explicit RectList(const RECT& r) { Add(r); }

    const std::vector<RECT>& Rects() const { return rects_; }
    bool Empty() const { return rects_.empty(); }
    void Clear() { rects_.clear(); }
    RECT Bounds() const;  // empty rectangle when the area is empty
    bool Contains(int x, int y) const;

    void Add(const RECT& r);  // union
    void Add(const RectList& other);
    void Subtract(const RECT& r);
    void Subtract(const RectList& other);
    void Intersect(const RECT& r);
    void Intersect(const RectList& other);
    void Offset(int dx, int dy);

private:
    std::vector<RECT> rects_;
};

bool RectIsEmpty(const RECT& r);
RECT MakeRect(int left, int top, int right, int bottom);
RECT IntersectionOf(const RECT& a, const RECT& b);
bool RectContains(const RECT& r, int x, int y);
RECT OffsetBy(const RECT& r, int dx, int dy);

}  // namespace user
