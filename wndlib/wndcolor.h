// The 16 colours both programs name: index 0..15, the colour and its name in the same order.
#pragma once

#include "win16.h"

extern const COLORREF cardcolors[16];
extern const char* const colornames[16];
