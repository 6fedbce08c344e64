// Integer rectangles and rectangle lists: the internal form of clip areas and regions. Coordinates are
// 32-bit so that offsets added to 16-bit values never wrap; right and bottom are exclusive.
#pragma once

#include <vector>

#include "win16/gdi.h"

namespace gdi {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Box Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// A rectangle with its corners put in order (left <= right, top <= bottom).
Box OrderedBox(int x1, int y1, int x2, int y2);
Box Intersect(const Box& a, const Box& b);
// The smallest box holding both (an empty one counts as nothing).
Box UnionBox(const Box& a, const Box& b);
Box BoxOfRect(const RECT& r);
RECT RectOfBox(const Box& b);  // limited to the 16-bit range

// A list of non-overlapping, non-empty boxes.
using BoxList = std::vector<Box>;

Box BoundsOf(const BoxList& list);
BoxList IntersectLists(const BoxList& a, const BoxList& b);
BoxList SubtractLists(const BoxList& a, const BoxList& b);
BoxList UnionLists(const BoxList& a, const BoxList& b);
BoxList XorLists(const BoxList& a, const BoxList& b);
BoxList OffsetList(const BoxList& list, int dx, int dy);
bool ListContains(const BoxList& list, int x, int y);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int ListComplexity(const BoxList& list);

}  // namespace gdi
