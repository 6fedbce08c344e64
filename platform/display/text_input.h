// Text that the host's keyboard or input method sends (UTF-8) as the key events that type it in the
// platform's code page: each byte a key event of its own (vk 0), so a double-byte character reaches
// the focused window as WM_CHAR of its lead byte, then of its trail byte. Shared by the drivers and
// the test harness, so typed text is converted in one place.
#pragma once

#include <vector>

#include "display/driver.h"

namespace display {

// Appends the events (key down with the byte, key up) that type utf8, a character at a time. A
// character the code page lacks types nothing: the number of such characters is returned, for the
// caller to beep.
int TextInputEvents(const char* utf8, unsigned mods, std::vector<Event>* out);

}  // namespace display
