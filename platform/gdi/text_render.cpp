/*
 * Paints a laid-out run onto a DC's surface. OpenTextTarget gathers the DC's state and font,
 * RunBox turns the reference point and alignment into a cell box, and DrawRun paints back to front
 * through a Painter. DC coordinates are shifted by the context's origin before painting, because
 * the Painter works in surface coordinates. The Painter also gathers the changed area, which is
 * reported once at the end.
 */
#include "gdi/text_render.h"

#include <algorithm>
#include <vector>

#include "gdi/font_cache.h"
#include "gdi/objects.h"

namespace gdi {
namespace {

// fg over bg at coverage alpha (0..255), rounded, for red and blue at once and then green: each
// 16-bit lane holds at most 255 * 255, so the lanes never carry into each other.
uint32_t Over(uint32_t fg, uint32_t bg, uint32_t alpha) {
    auto lanes = [alpha](uint32_t f, uint32_t b) {
        const uint32_t t = f * alpha + b * (255 - alpha) + 0x00800080u;
        // Divides each lane by 255 with rounding, without a division. For fg 255, bg 0 and alpha
        // 128, t is 32640 + 128 = 32768 and the result is 128. The inner mask keeps the upper
        // lane's low bits from spilling into the lower lane.
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    const uint32_t red_blue = lanes(fg & 0x00FF00FFu, bg & 0x00FF00FFu);
    const uint32_t green = lanes((fg >> 8) & 0xFFu, (bg >> 8) & 0xFFu);
    return red_blue | (green << 8);
}

// Writes pixels on a surface inside the clip rectangles, and remembers the area it changed.
class Painter {
public:
    // Every box kept in clips_ lies within the surface, and Fill and Blend rely on that when they
    // index rows. The extra clip comes in DC coordinates and is shifted; context.clip is in
    // surface coordinates already. With no surface or no clip left, nothing is painted.
    Painter(const TextContext& context, const RECT* extra_clip) : surface_(context.surface), mono_(context.monochrome) {
        if (!surface_) return;
        const Box bounds{0, 0, surface_->width, surface_->height};
        Box extra = bounds;
        if (extra_clip) extra = Intersect(bounds, BoxOfRect(*extra_clip).Offset(context.origin.x, context.origin.y));
        for (const RECT& r : context.clip) {
            const Box clip = Intersect(extra, BoxOfRect(r));
            if (!clip.Empty()) clips_.push_back(clip);
        }
    }

    uint32_t Pixel(COLORREF color) const {
        const uint32_t pixel = PixelFromColorRef(color);
        return mono_ ? MonoPixel(pixel) : pixel;
    }

    void Fill(const Box& area, COLORREF color) {
        const uint32_t pixel = Pixel(color);
        for (const Box& clip : clips_) {
            const Box part = Intersect(area, clip);
            if (part.Empty()) continue;
            for (int y = part.top; y < part.bottom; ++y)
                std::fill(surface_->Row(y) + part.left, surface_->Row(y) + part.right, pixel);
            // One bounding box for everything painted, so it may take in untouched pixels between
            // two clips.
            touched_ = UnionBox(touched_, part);
        }
    }

    // Coverage below half is left out on monochrome surfaces, whose pixels are black or white.
    void Blend(const GlyphImage& glyph, int left, int top, COLORREF color) {
        const uint32_t pixel = Pixel(color);
        const Box area{left, top, left + glyph.width, top + glyph.rows};
        // A pixel inside two clips would be blended twice and come out too heavy at glyph edges,
        // so the clip rectangles have to be disjoint.
        for (const Box& clip : clips_) {
            const Box part = Intersect(area, clip);
            if (part.Empty()) continue;
            for (int y = part.top; y < part.bottom; ++y) {
                // Coverage is one byte per pixel in rows of glyph.width without padding, so a part
                // starting 3 rows down skips 3 * width bytes.
                const uint8_t* coverage = glyph.coverage.data() + size_t(y - top) * size_t(glyph.width);
                uint32_t* row = surface_->Row(y);
                if (mono_) {
                    for (int x = part.left; x < part.right; ++x)
                        if (coverage[x - left] >= 128) row[x] = pixel;
                    continue;
                }
                for (int x = part.left; x < part.right; ++x) {
                    const uint32_t alpha = coverage[x - left];
                    if (alpha == 255) row[x] = pixel;
                    else if (alpha != 0) row[x] = Over(pixel, row[x], alpha);
                }
            }
            touched_ = UnionBox(touched_, part);
        }
    }

    void Finish() {
        if (!surface_ || touched_.Empty()) return;
        NoteDrawn(surface_, RectOfBox(touched_));
    }

private:
    Surface* surface_;
    bool mono_;
    std::vector<Box> clips_;
    Box touched_;
};

}  // namespace

bool OpenTextTarget(HDC hdc, TextTarget* target) {
    if (!GetTextContext(hdc, &target->context)) return false;
    // The target shares ownership of the font, which keeps it alive for the whole call even if the
    // cache lets go of it.
    target->font = FontFor(target->context.hfont, target->context.font);
    return target->font != nullptr;
}

Box RunBox(const RealizedFont& font, const TextRun& run, const RunPlacement& where) {
    const TEXTMETRIC& tm = font.Metrics();
    Box box;
    switch (where.align & (TA_CENTER | TA_RIGHT)) {
    case TA_RIGHT: box.left = where.x - run.width; break;
    case TA_CENTER: box.left = where.x - run.width / 2; break;
    default: box.left = where.x; break;
    }
    // TA_BASELINE contains TA_BOTTOM's bit, hence the one mask. For y 100, ascent 12 and height
    // 16, the box spans 100 to 116 by default, 88 to 104 on the baseline and 84 to 100 at the
    // bottom.
    switch (where.align & TA_BASELINE) {
    case TA_BASELINE: box.top = where.y - tm.tmAscent; break;
    case TA_BOTTOM: box.top = where.y - tm.tmHeight; break;
    default: box.top = where.y; break;
    }
    box.right = box.left + run.width;
    box.bottom = box.top + tm.tmHeight;
    return box;
}

void DrawRun(const TextContext& context, RealizedFont& font, const TextRun& run, const RunPlacement& where) {
    if (!context.surface) return;
    Painter painter(context, where.clip);
    const int dx = context.origin.x, dy = context.origin.y;
    // Filled whatever the background mode, and first, so that the cell and the glyphs land on top
    // of it.
    if (where.opaque) painter.Fill(BoxOfRect(*where.opaque).Offset(dx, dy), context.bk_color);

    const Box cell = RunBox(font, run, where);
    const Box box = cell.Offset(dx, dy);
    if (context.bk_mode == OPAQUE) painter.Fill(box, context.bk_color);

    const TEXTMETRIC& tm = font.Metrics();
    const int baseline = box.top + tm.tmAscent;
    // pen has one entry per byte, so i serves both arrays; a trail byte's entry is stepped over
    // with its character.
    for (size_t i = 0; i < run.bytes.size();) {
        uint16_t code;
        const size_t length = CharAt(run.bytes.data(), run.bytes.size(), i, &code);
        const GlyphImage& glyph = font.Glyph(code);
        if (glyph.width > 0 && glyph.rows > 0)
            painter.Blend(glyph, box.left + run.pen[i] + glyph.left, baseline - glyph.top, context.text_color);
        i += length;
    }

    // Lines go through Fill, so they are clipped and counted as changed like the rest. The offset
    // counts downward from the baseline.
    auto draw_line = [&](TextLine line, int left, int right) {
        painter.Fill(Box{left, baseline + line.offset, right, baseline + line.offset + line.thickness},
                     context.text_color);
    };
    if (tm.tmUnderlined) draw_line(font.Underline(), box.left, box.right);
    if (tm.tmStruckOut) draw_line(font.StrikeOut(), box.left, box.right);
    for (size_t index : run.underlined) {
        if (index >= run.bytes.size()) continue;
        const int left = box.left + run.pen[index];
        uint16_t code;
        CharAt(run.bytes.data(), run.bytes.size(), index, &code);
        // As wide as the font's own advance, even where dx spaced the run differently.
        draw_line(font.Underline(), left, left + font.Advance(code));
    }
    painter.Finish();
}

}  // namespace gdi
