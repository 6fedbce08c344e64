// GrayString: text (or whatever a callback draws) shown greyed.
#include <cstring>
#include <vector>

#include "gdi/text_render.h"

namespace {

// Greying keeps every other pixel of the area as it was before the drawing, in a checkerboard, as a
// 50% grey brush over the text would on a 16-colour screen.
class GreyedArea {
public:
    // The area is clipped to the surface first, so the row ranges stay inside its pixels. The copy
    // is packed row after row, and Restore finds a row by the clipped width alone.
    GreyedArea(gdi::Surface* surface, const gdi::Box& area) : surface_(surface) {
        area_ = gdi::Intersect(area, gdi::Box{0, 0, surface->width, surface->height});
        if (area_.Empty()) return;
        for (int y = area_.top; y < area_.bottom; ++y)
            before_.insert(before_.end(), surface->Row(y) + area_.left, surface->Row(y) + area_.right);
    }
    // With every_pixel the whole area returns to its saved state; without it only pixels whose
    // surface x + y is odd do. At (3, 4) the sum 7 brings the old pixel back, while at (4, 4) the
    // drawn one stays.
    void Restore(bool every_pixel) {
        if (area_.Empty()) return;
        const int width = area_.right - area_.left;
        for (int y = area_.top; y < area_.bottom; ++y) {
            const uint32_t* saved = before_.data() + size_t(y - area_.top) * size_t(width);
            uint32_t* row = surface_->Row(y);
            for (int x = area_.left; x < area_.right; ++x)
                if (every_pixel || ((x + y) & 1)) row[x] = saved[x - area_.left];
        }
        gdi::NoteDrawn(surface_, gdi::RectOfBox(area_));
    }

private:
    gdi::Surface* surface_;
    gdi::Box area_;
    std::vector<uint32_t> before_;
};

}  // namespace

BOOL GrayString(HDC hdc, HBRUSH, FARPROC proc, LPARAM data, int count, int x, int y, int width, int height) {
    gdi::TextTarget target;
    if (!gdi::OpenTextTarget(hdc, &target) || !target.context.surface) return FALSE;
    const char* text = proc ? nullptr : reinterpret_cast<const char*>(data);
    if (!proc && !text) return FALSE;
    // Only a string can be measured; a callback gets a count of 0 unchanged.
    if (!proc && count == 0) count = int(std::strlen(text));
    if (count < 0) return FALSE;

    gdi::TextRun run;
    if (text) {
        run = gdi::LayoutRun(*target.font, text, size_t(count));
        // Zero sizes are filled in for a string only. A callback given a zero width or height
        // leaves the area empty, so its drawing is neither greyed nor undone.
        if (width == 0) width = run.width;
        if (height == 0) height = target.font->Metrics().tmHeight;
    }
    const POINT origin = target.context.origin;
    const gdi::Box area{x + origin.x, y + origin.y, x + origin.x + width, y + origin.y + height};
    // Must be built before anything is drawn, because the constructor takes the pixels that
    // Restore puts back.
    GreyedArea greyed(target.context.surface, area);

    if (proc) {
        auto draw = reinterpret_cast<GRAYSTRINGPROC>(proc);
        if (!draw(hdc, data, count)) {
            greyed.Restore(true);
            return FALSE;
        }
    } else {
        gdi::TextContext transparent = target.context;
        transparent.bk_mode = TRANSPARENT;
        RECT clip;
        SetRect(&clip, x, y, x + width, y + height);
        // align keeps its default whatever the DC's alignment is, so the cell's top left corner
        // lands on (x, y) and the drawing matches the saved area.
        gdi::RunPlacement where;
        where.x = x;
        where.y = y;
        where.clip = &clip;
        gdi::DrawRun(transparent, *target.font, run, where);
    }
    greyed.Restore(false);
    return TRUE;
}
