// automation::headless: the headless driver's controls for tests that run without a Session.
#include "automation/harness.h"
#include "display/headless/headless.h"

namespace automation::headless {

void SetWaveDevices(int count) { display::headless::SetWaveDevices(count); }

void PushEvent(const display::Event& event) { display::headless::PushEvent(event); }

void AdvanceTime(uint32_t ms) { display::headless::AdvanceTime(ms); }

const std::vector<display::Wave>& Played() {
    static std::vector<display::Wave> played;
    played = display::headless::Played();
    return played;
}

int Beeps() { return display::headless::Beeps(); }

int CursorShape() { return display::headless::CursorShape(); }

}  // namespace automation::headless
