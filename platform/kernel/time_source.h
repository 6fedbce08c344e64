// The one time source behind GetTickCount and the timers. The window layer points it at the display
// driver's clock (which the headless driver may run virtually); until then it is the host's
// monotonic clock.
#pragma once

#include <cstdint>

namespace kernel {
void SetTickSource(uint32_t (*ticks)());
}
