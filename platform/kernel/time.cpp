// The tick count behind GetTickCount and the timers: the host's monotonic clock since the program
// started, until the window layer points it at the display driver's clock.
#include <chrono>
#include <ctime>

#include "kernel/time_source.h"
#include "win16/kernel.h"

namespace {

// Taken when the program starts.
const std::chrono::steady_clock::time_point start_time = std::chrono::steady_clock::now();

uint32_t HostTicks() {
    auto elapsed = std::chrono::steady_clock::now() - start_time;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint32_t (*tick_source)() = HostTicks;

}  // namespace

namespace kernel {
void SetTickSource(uint32_t (*ticks)()) { tick_source = ticks ? ticks : HostTicks; }
}  // namespace kernel

DWORD GetTickCount() { return tick_source(); }
DWORD GetCurrentTime() { return tick_source(); }
LONG GetCalendarTime() { return LONG(time(nullptr)); }
