// The software rasterizer under every drawing call: spans and boxes painted with a solid colour or an
// 8x8 pattern through a ternary raster operation, clipped to a list of surface rectangles.
#pragma once

#include <cstdint>

#include "gdi/box.h"
#include "gdi/surface.h"

namespace gdi {

// Ternary raster operation indexes (the third byte of the documented 32-bit codes).
constexpr uint8_t kRopPatCopy = 0xF0;
constexpr uint8_t kRopSrcCopy = 0xCC;
constexpr uint8_t kRopDstInvert = 0x55;
constexpr uint8_t kRopPatInvert = 0x5A;

// The ternary operation that combines a pen or brush with the destination as a binary one does.
uint8_t Rop3FromRop2(int rop2);
// Whether a ternary operation reads the source, the pattern.
inline bool RopUsesSource(uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
inline bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// What paints a pixel: nothing, a solid colour, or a pattern aligned to a surface position.
struct Ink {
    bool none = false;
    bool solid = true;
    uint32_t color = 0;
    uint32_t pattern[64] = {};
    uint64_t mask = ~uint64_t(0);  // pattern cells painted; a transparent hatch leaves its gaps out
    int org_x = 0, org_y = 0;

    uint32_t PatternAt(int x, int y) const { return pattern[((y - org_y) & 7) * 8 + ((x - org_x) & 7)]; }
    bool PaintsAt(int x, int y) const { return (mask >> (((y - org_y) & 7) * 8 + ((x - org_x) & 7))) & 1; }
};

inline Ink SolidInk(uint32_t color) {
    Ink ink;
    ink.color = color;
    return ink;
}

// dst[i] = rop(pattern, source, dst[i]) for n pixels. A null src or pat row stands for the constant
// src_const or pat_const.
void CombineRow(uint8_t rop, uint32_t* dst, const uint32_t* src, uint32_t src_const, const uint32_t* pat,
                uint32_t pat_const, int n);

// One primitive's drawing on a surface: clipping is set once, the bounds of what was painted are
// collected and, on the screen, reported as damage when the canvas goes away.
class Canvas {
public:
    Canvas(Surface* surface, BoxList clip);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void FillSpan(int y, int x0, int x1, const Ink& ink, uint8_t rop);  // x1 exclusive
    void FillBox(const Box& box, const Ink& ink, uint8_t rop);
    void Plot(int x, int y, const Ink& ink, uint8_t rop);
    bool Visible(int x, int y) const { return ListContains(clip_, x, y); }
    const BoxList& clip() const { return clip_; }
    // The rows any clip rectangle reaches: drawing loops need not look beyond them.
    int FirstRow() const { return rows_.top; }
    int EndRow() const { return rows_.bottom; }
    Surface* surface() const { return surface_; }
    void NoteDamage(const Box& b);

private:
    void PaintRun(int y, int x0, int x1, const Ink& ink, uint8_t rop);
    Surface* surface_;
    BoxList clip_;
    Box rows_;
    Box damage_;
};

}  // namespace gdi
