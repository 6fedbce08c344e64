// What the text code (fonts, TextOut, DrawText) needs of the DC code, and the reverse.
#pragma once

#include <vector>

#include "gdi/surface.h"

namespace gdi {

// ---- Provided by the DC code ---------------------------------------------------------------------
// Everything text drawing reads from a DC. clip holds surface rectangles (the DC's clip region with
// its clip box and any IntersectClipRect applied); origin maps DC coordinates to the surface.
struct TextContext {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    std::vector<RECT> clip;
    LOGFONT font{};  // the selected font's description
    HFONT hfont = 0;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    POINT position{0, 0};     // current position (TA_UPDATECP)
    bool monochrome = false;  // the DC draws on a 1-bit bitmap: colours become black or white
};
bool GetTextContext(HDC hdc, TextContext* context);
void SetCurrentPosition(HDC hdc, POINT position);
// Font objects live in the GDI object table; the text code makes and reads them through these.
HFONT NewFontObject(const LOGFONT& lf);
bool GetFontObject(HFONT font, LOGFONT* lf);
// The DC code marks surface damage for the screen through this after the text code drew.
void NoteDrawn(Surface* surface, const RECT& surface_rect);

// ---- Provided by the text code ---------------------------------------------------------------------
// Called by DeleteObject for a font handle, so cached renderings can be dropped.
void ForgetFont(HFONT font);

}  // namespace gdi
