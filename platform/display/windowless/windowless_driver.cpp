// The windowless driver: for a program that runs with no display at all (an unattended installer on a
// server). Its screen is kept in memory and shown nowhere, no input ever comes, the clock is the
// host's, sound plays nowhere. A program that waits for input with no timer due would wait forever:
// the driver ends it as a closed host window would.
#include <chrono>
#include <thread>

#include "display/driver.h"

namespace display {

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point opened;

bool Open(int, int, std::string*) {
    opened = Clock::now();
    return true;
}

void Close() {}

void Present(const gdi::Surface&, const RECT*) {}

bool WaitEvent(Event* event, int timeout_ms) {
    if (timeout_ms < 0) {
        event->kind = EventKind::Quit;
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return false;
}

uint32_t Ticks() {
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened).count());
}

int WaveDevices() { return 0; }
bool PlayWave(const Wave&, bool) { return false; }
void StopWave() {}
void Beep(unsigned) {}

DisplayDriver driver = {
    .name = "windowless",
    .open = Open,
    .close = Close,
    .present = Present,
    .frame_buffer = nullptr,
    .wait_event = WaitEvent,
    .ticks = Ticks,
    .wave_devices = WaveDevices,
    .play_wave = PlayWave,
    .stop_wave = StopWave,
    .beep = Beep,
    .set_clipboard = nullptr,
    .get_clipboard = nullptr,
    .set_cursor = nullptr,
    .set_title = nullptr,
    .wave_playing = nullptr,
    .wake = nullptr,
    .host_place = nullptr,
    .set_text_input_place = nullptr,
};

}  // namespace

DisplayDriver* WindowlessDriver() { return &driver; }

}  // namespace display
