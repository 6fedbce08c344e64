// The DC side of the text code's interface.
#include "gdi/dc.h"
#include "gdi/text_bridge.h"

namespace gdi {

bool GetTextContext(HDC hdc, TextContext* context) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !context) return false;
    const DcState& s = dc->state;
    context->surface = TargetSurface(dc);
    // The surface position of logical (0,0), with window, viewport and DC origins already folded
    // in; adding a logical point gives its surface point.
    context->origin = {int16_t(SurfaceX(dc, 0)), int16_t(SurfaceY(dc, 0))};
    context->clip.clear();
    for (const Box& b : EffectiveClip(dc)) context->clip.push_back(RectOfBox(b));
    // If the selected font cannot be read, the system font's description is used, while hfont
    // below still carries the selected handle.
    if (!GetFontObject(s.font, &context->font)) GetFontObject(GetStockObject(SYSTEM_FONT), &context->font);
    context->hfont = s.font;
    context->text_color = s.text_color;
    context->bk_color = s.bk_color;
    context->bk_mode = s.bk_mode;
    context->align = s.text_align;
    context->position = {int16_t(s.pos_x), int16_t(s.pos_y)};
    context->monochrome = IsMonoDc(dc);
    // The other fields are filled in even when there is no surface to draw on.
    return context->surface != nullptr;
}

void SetCurrentPosition(HDC hdc, POINT position) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return;
    dc->state.pos_x = position.x;
    dc->state.pos_y = position.y;
}

void NoteDrawn(Surface* surface, const RECT& surface_rect) {
    // Only drawing on the screen is recorded as damage; for other surfaces the call does nothing.
    if (surface == &Screen()) AddScreenDamage(surface_rect);
}

}  // namespace gdi
