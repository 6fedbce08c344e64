// automation::headless: the headless driver's controls for tests that run without a Session.
#include "automation/harness.h"
#include "display/headless/headless.h"

namespace automation::headless {

// Passes calls on to the driver's functions of the same names, so that a test needs only
// harness.h. Two do more: PushKeyPress queues a key down and a key up, and Played keeps a copy.
void Reset() { display::headless::Reset(); }

void SetWaveDevices(int count) { display::headless::SetWaveDevices(count); }

void PushEvent(const display::Event& event) { display::headless::PushEvent(event); }

void PushKeyPress(int vk) {
    display::Event key;
    key.kind = display::EventKind::KeyDown;
    key.vk = vk;
    PushEvent(key);
    key.kind = display::EventKind::KeyUp;
    PushEvent(key);
}

void AdvanceTime(uint32_t ms) { display::headless::AdvanceTime(ms); }

uint32_t Now() { return display::headless::Now(); }

const std::vector<display::Wave>& Played() {
    static std::vector<display::Wave> played;
    // The static gives the returned reference something lasting to refer to. Each call overwrites
    // it, so a reference from an earlier call shows the new list.
    played = display::headless::Played();
    return played;
}

int Beeps() { return display::headless::Beeps(); }

int Stops() { return display::headless::Stops(); }

display::CursorShape LastCursorShape() { return display::headless::LastCursorShape(); }

std::string Title() { return display::headless::Title(); }

}  // namespace automation::headless
