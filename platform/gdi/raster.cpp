// Span painting and raster-operation arithmetic.
#include "gdi/raster.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace gdi {

// Turns raster operation codes into pixel writes on a surface. A Canvas trims its clip list to the
// surface once; FillSpan, FillBox and Plot then cut each shape against that list and hand the
// visible runs to PaintRun. PaintRun resolves the ink into a constant or a row of pattern pixels,
// and CombineRow merges that with the destination, by a direct loop for common codes and through
// EvalRop for the rest. What was painted gathers in damage_, which the destructor reports if the
// surface is the screen.
uint8_t Rop3FromRop2(int rop2) {
    // rop2 - 1 is a truth table over (pen, destination): bit (P * 2 + D).
    int table = (rop2 - 1) & 0x0F;
    uint8_t rop = 0;
    for (int pos = 0; pos < 8; ++pos) {
        // The source bit of pos is ignored, so each binary entry lands in two places. For rop2 =
        // 13 the table is 1100, true wherever P is 1, which sets positions 4 to 7 and gives 0xF0,
        // kRopPatCopy.
        int p = (pos >> 2) & 1, d = pos & 1;
        if ((table >> (p * 2 + d)) & 1) rop |= uint8_t(1 << pos);
    }
    return rop;
}

// Rows are combined four pixels at a time in 16-byte vectors (the compiler's vector extension), so fills
// and blits run at memory speed; the operations below work alike on one pixel and on four.
typedef uint32_t Quad __attribute__((vector_size(16)));

static inline Quad Splat(uint32_t v) { return Quad{v, v, v, v}; }
// Going through memcpy allows any pixel address; a run may start at an x that is not a multiple of
// four.
static inline Quad Load(const uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
static inline void Store(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }

// The general ternary operation: each set bit of rop is one minterm over (P, S, D), bit P*4+S*2+D.
template <typename V>
static inline V EvalRop(uint8_t rop, V p, V s, V d) {
    V r{};
    // For 0xB8, bits 3, 4, 5 and 7 are set: where S is 0 the result is P, and where S is 1 it is
    // D.
    if (rop & 0x01) r |= ~p & ~s & ~d;
    if (rop & 0x02) r |= ~p & ~s & d;
    if (rop & 0x04) r |= ~p & s & ~d;
    if (rop & 0x08) r |= ~p & s & d;
    if (rop & 0x10) r |= p & ~s & ~d;
    if (rop & 0x20) r |= p & ~s & d;
    if (rop & 0x40) r |= p & s & ~d;
    if (rop & 0x80) r |= p & s & d;
    // The complements also set the unused top byte; the mask brings the result back to 0x00RRGGBB.
    return r & 0xFFFFFFu;
}

// Solid fills are most of what the screen is painted with: four vectors a step.
static void FillPixels(uint32_t* dst, uint32_t value, int n) {
    const Quad quad = Splat(value);
    int i = 0;
    // A run of 23 pixels takes one step of 16, one of 4 and three single writes.
    for (; i + 16 <= n; i += 16) {
        Store(dst + i, quad);
        Store(dst + i + 4, quad);
        Store(dst + i + 8, quad);
        Store(dst + i + 12, quad);
    }
    for (; i + 4 <= n; i += 4) Store(dst + i, quad);
    for (; i < n; ++i) dst[i] = value;
}

// dst[i] = op(pattern, source, dst[i]) along the row.
template <typename Op>
static void CombineEach(uint32_t* dst, const uint32_t* src, uint32_t src_const, const uint32_t* pat, uint32_t pat_const,
                        int n, Op op) {
    const Quad src_quad = Splat(src_const), pat_quad = Splat(pat_const);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // A null row is never loaded, since the choice is made before the read. The op has to
        // accept both Quad and uint32_t, because the tail loop passes it single pixels.
        Store(dst + i, op(pat ? Load(pat + i) : pat_quad, src ? Load(src + i) : src_quad, Load(dst + i)));
    }
    for (; i < n; ++i) dst[i] = op(pat ? pat[i] : pat_const, src ? src[i] : src_const, dst[i]);
}

void CombineRow(uint8_t rop, uint32_t* dst, const uint32_t* src, uint32_t src_const, const uint32_t* pat,
                uint32_t pat_const, int n) {
    switch (rop) {
    case 0x00: FillPixels(dst, 0u, n); return;
    case 0xFF: FillPixels(dst, 0xFFFFFFu, n); return;
    // 0xAA is the destination itself, so there is nothing to write.
    case 0xAA: return;
    case kRopDstInvert:
        CombineEach(dst, src, src_const, pat, pat_const, n, [](auto, auto, auto d) { return d ^ 0xFFFFFFu; });
        return;
    case kRopSrcCopy:
        // With std::copy, dst must not start inside the source row.
        if (src) std::copy(src, src + n, dst);
        else FillPixels(dst, src_const, n);
        return;
    case kRopPatCopy:
        if (pat) std::copy(pat, pat + n, dst);
        else FillPixels(dst, pat_const, n);
        return;
    case 0x88:  // SRCAND
        CombineEach(dst, src, src_const, pat, pat_const, n, [](auto, auto s, auto d) { return d & s; });
        return;
    case 0xEE:  // SRCPAINT
        CombineEach(dst, src, src_const, pat, pat_const, n, [](auto, auto s, auto d) { return d | s; });
        return;
    case 0x66:  // SRCINVERT
        CombineEach(dst, src, src_const, pat, pat_const, n, [](auto, auto s, auto d) { return d ^ s; });
        return;
    case kRopPatInvert:
        CombineEach(dst, src, src_const, pat, pat_const, n, [](auto p, auto, auto d) { return d ^ p; });
        return;
    default:
        CombineEach(dst, src, src_const, pat, pat_const, n,
                    [rop](auto p, auto s, auto d) { return EvalRop(rop, p, s, d); });
        return;
    }
}

Canvas::Canvas(Surface* surface, BoxList clip) : surface_(surface), clip_(std::move(clip)) {
    const Box bounds{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
    size_t kept = 0;
    // Compacts in place: kept never passes the box being read, so no unread box is overwritten.
    // PaintRun does no bounds checks and relies on this trimming.
    for (const Box& b : clip_) {
        Box c = Intersect(b, bounds);
        if (!c.Empty()) clip_[kept++] = c;
    }
    clip_.resize(kept);
    rows_ = BoundsOf(clip_);
}

Canvas::~Canvas() {
    if (surface_ == &Screen() && !damage_.Empty()) AddScreenDamage(RectOfBox(damage_));
}

// One box is kept, not a list, so two distant marks also report the area between them.
void Canvas::NoteDamage(const Box& b) { damage_ = UnionBox(damage_, b); }

// The caller must already have clipped the run and rejected an ink with none set.
void Canvas::PaintRun(int y, int x0, int x1, const Ink& ink, uint8_t rop) {
    uint32_t* row = surface_->Row(y) + x0;
    int n = x1 - x0;
    if (ink.solid) {
        // The ink is the pattern operand; the source is a constant 0 for every operation painted
        // here.
        CombineRow(rop, row, nullptr, 0, nullptr, ink.color, n);
        return;
    }
    // Shared by all canvases and only ever grown, so its contents hold just until the next
    // patterned run.
    static std::vector<uint32_t> pattern_row;
    if (pattern_row.size() < size_t(n)) pattern_row.resize(size_t(n));
    for (int i = 0; i < n; ++i) pattern_row[size_t(i)] = ink.PatternAt(x0 + i, y);
    if (ink.mask == ~uint64_t(0)) {
        CombineRow(rop, row, nullptr, 0, pattern_row.data(), 0, n);
        return;
    }
    // Gaps in the mask must leave the destination untouched, which a whole-row operation can't do,
    // so cells are combined one by one.
    for (int i = 0; i < n; ++i) {
        if (ink.PaintsAt(x0 + i, y)) CombineRow(rop, row + i, nullptr, 0, &pattern_row[size_t(i)], 0, 1);
    }
}

void Canvas::FillSpan(int y, int x0, int x1, const Ink& ink, uint8_t rop) {
    if (ink.none || x0 >= x1) return;
    // Clip boxes must not overlap: a pixel in two of them would be combined twice, and an
    // inverting operation would cancel itself.
    for (const Box& c : clip_) {
        if (y < c.top || y >= c.bottom) continue;
        int a = std::max(x0, c.left), b = std::min(x1, c.right);
        if (a >= b) continue;
        PaintRun(y, a, b, ink, rop);
        NoteDamage({a, y, b, y + 1});
    }
}

void Canvas::FillBox(const Box& box, const Ink& ink, uint8_t rop) {
    if (ink.none) return;
    for (const Box& c : clip_) {
        Box r = Intersect(box, c);
        if (r.Empty()) continue;
        for (int y = r.top; y < r.bottom; ++y) PaintRun(y, r.left, r.right, ink, rop);
        NoteDamage(r);
    }
}

void Canvas::Plot(int x, int y, const Ink& ink, uint8_t rop) {
    if (ink.none || !Visible(x, y)) return;
    PaintRun(y, x, x + 1, ink, rop);
    NoteDamage({x, y, x + 1, y + 1});
}

}  // namespace gdi
