// Drawing laid-out text on a DC's surface: background, glyphs blended in the text colour, underline and
// strike-out, clipped to the DC's clip rectangles.
#pragma once

#include <memory>

#include "gdi/box.h"
#include "gdi/font_face.h"
#include "gdi/text_bridge.h"
#include "gdi/text_layout.h"

namespace gdi {

// What every text call starts from: the DC's state and its realized font.
struct TextTarget {
    TextContext context;
    std::shared_ptr<RealizedFont> font;
};
// False for a stale DC or when no font can be had.
bool OpenTextTarget(HDC hdc, TextTarget* target);

struct RunPlacement {
    int x = 0;  // the reference point, DC coordinates
    int y = 0;
    UINT align = TA_LEFT | TA_TOP;  // which point of the run's cell box lies on the reference point
    const RECT* clip = nullptr;     // a further clip rectangle, DC coordinates
    const RECT* opaque = nullptr;   // filled with the background colour before the text, DC coordinates
};

// The cell box of a placed run (its advance wide, the cell height high), DC coordinates.
Box RunBox(const RealizedFont& font, const TextRun& run, const RunPlacement& where);

// Draws the run with the context's colours and background mode, and tells the DC code what changed.
void DrawRun(const TextContext& context, RealizedFont& font, const TextRun& run, const RunPlacement& where);

}  // namespace gdi
