// The main windows' gradient and title.
#include "wndgrad.h"

#include "wnddc.h"

namespace {

// Divides the client height into bands, gives each a flat colour computed from its top edge, then
// writes the title twice over the finished ramp. PaintGradient works out the change per band for
// each colour component, and Component turns that change and a position into a value.
const int kSteps = 50;

int Component(int first, float step, int y, int band) {
    // Since y is a multiple of band, y / band is the band's index: with first 10, step 2 and band
    // 8, y = 24 gives 10 + 24 * 2 / 8 = 16. The clamp matters because RGB keeps only the low byte,
    // so 260 would come out as 4.
    int value = int(float(first) + float(y) * step / float(band));
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

}  // namespace

void PaintGradient(HWND hwnd, COLORREF first, COLORREF last, LPCSTR title, BYTE titlestyle) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    int16_t band = int16_t((rect.bottom - rect.top + 1) / kSteps);

    BRUSHPEN_CLASS brushpen;
    brushpen.Begin(hwnd);
    // A zero band would divide by zero in Component and keep the loop below from advancing.
    if (band == 0) {
        // Too low for the gradient: the area to paint in the top colour, no title.
        brushpen.CreateSolid(first);
        brushpen.Select();
        brushpen.PAINT_CLASS::Rectangle();
        brushpen.Select();
        brushpen.Delete();
        brushpen.End();
        return;
    }

    float step_r = float(GetRValue(last) - GetRValue(first)) / float(kSteps);
    float step_g = float(GetGValue(last) - GetGValue(first)) / float(kSteps);
    float step_b = float(GetBValue(last) - GetBValue(first)) / float(kSteps);
    for (int16_t y = rect.top; y < rect.bottom; y = int16_t(y + band)) {
        COLORREF color = RGB(Component(GetRValue(first), step_r, y, band), Component(GetGValue(first), step_g, y, band),
                             Component(GetBValue(first), step_b, y, band));
        int bottom = y + band > rect.bottom ? rect.bottom : y + band;
        brushpen.CreateRect(color);
        brushpen.Select();
        brushpen.BASEDC_CLASS::Rectangle(rect.left, y, rect.right, bottom);
        brushpen.Select();
        brushpen.Delete();
    }

    HDC hdc = brushpen.Gethdc();
    FONT_CLASS font;
    font.Sethdc(hdc);
    font.SetlfHeight(70);
    font.SetlfWeight(FW_BOLD);
    font.SetlfItalic((titlestyle & GRADIENT_ITALIC) ? 1 : 0);
    font.SetlfUnderline((titlestyle & GRADIENT_UNDERLINE) ? 1 : 0);
    font.SelectCreate();
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    // The black copy goes first, so the white one, 3 pixels up and left, covers it.
    TextOut(hdc, 33, 33, title, lstrlen(title));
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, 30, 30, title, lstrlen(title));
    font.SelectDelete();

    brushpen.End();
}
