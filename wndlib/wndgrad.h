// The picture of a program's main window: a vertical colour gradient in bands of a fiftieth of the
// client height, with a title written large in white over a black shadow.
#pragma once

#include "win16.h"

// Bits of the title's style.
enum {
    GRADIENT_ITALIC = 1,
    GRADIENT_UNDERLINE = 2,
};

// Paints hwnd's client area between BeginPaint and EndPaint. The band starting at y has the colour
// first + (y / band height) * (last - first) / 50, each component held within 0..255, so a window
// with room for more than 50 bands carries the ramp on past last. A client area less than 49 pixels
// high is filled with first and shows no title.
void PaintGradient(HWND hwnd, COLORREF first, COLORREF last, LPCSTR title, BYTE titlestyle);
