// The 16 card colours and their names, in the same order (a file of their own, so that a tool can
// have them without the painting).
#include "drillog.h"

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

const COLORREF cardcolors[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};

const char* const colornames[16] = {
    "BLACK", "DARKBLUE", "DARKGREEN", "DARKCYAN", "DARKRED", "DARKMAGENTA", "DARKYELLOW", "DARKGRAY",
    "GRAY",  "BLUE",     "GREEN",     "CYAN",     "RED",     "MAGENTA",     "YELLOW",     "WHITE",
};
// clang-format on
