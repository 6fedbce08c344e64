// The main window's picture: the gradient from the top colour to the bottom colour with the product
// title, painted by the class library's band rule.
#include "drillog.h"
#include "wndgrad.h"

void GLOBAL_CLASS::Paint(HWND hwnd) { PaintGradient(hwnd, first, last, "Quizzle", 0); }
