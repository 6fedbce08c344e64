// One observer of the text DrawText draws (not what it only measures): the accessibility bridge reads
// a window's drawn text through it. Null (the default) costs nothing.
#pragma once

#include "win16/gdi.h"

namespace gdi {

using TextObserver = void (*)(HDC hdc, const char* text, int length);
void SetTextObserver(TextObserver observer);
TextObserver CurrentTextObserver();

}  // namespace gdi
