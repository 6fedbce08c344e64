// Rectangle helpers.
#include <algorithm>

#include "win16/gdi.h"

// Does the arithmetic of 16-bit rectangles whose right and bottom edges are exclusive. Computed
// edges pass through SetRect, which narrows each int to 16 bits, and IsRectEmpty is the shared
// test for a rectangle without area. Pointers are used unchecked, so none may be null.
void SetRect(RECT* r, int left, int top, int right, int bottom) {
    r->left = int16_t(left);
    r->top = int16_t(top);
    r->right = int16_t(right);
    r->bottom = int16_t(bottom);
}

void SetRectEmpty(RECT* r) { SetRect(r, 0, 0, 0, 0); }

void CopyRect(RECT* dst, const RECT* src) { *dst = *src; }

BOOL IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT pt) {
    return pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

void OffsetRect(RECT* r, int dx, int dy) { SetRect(r, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy); }

// Negative amounts shrink: edges 10 and 20 with dx = -6 become 16 and 14, which IsRectEmpty
// reports as empty.
void InflateRect(RECT* r, int dx, int dy) { SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy); }

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    // Built in a local so that dst may be a or b.
    RECT r;
    SetRect(&r, std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    // An empty operand is left out, so its position can't stretch the result.
    if (IsRectEmpty(a)) {
        *dst = *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        SetRect(dst, std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom));
    }
    return !IsRectEmpty(dst);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
