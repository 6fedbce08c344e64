// The realized fonts of the font objects, so that a font is matched, sized and rendered once.
#pragma once

#include <memory>

#include "gdi/font_face.h"
#include "win16/gdi.h"

namespace gdi {

// The realized font for a DC's selected font (handle and description, as GetTextContext gives them),
// with the platform's anti-aliasing setting. nullptr only when no face can be loaded at all.
std::shared_ptr<RealizedFont> FontFor(HFONT hfont, const LOGFONT& lf);

}  // namespace gdi
