// Wave output and the beep through SDL audio. Audio that cannot be had is no error: there are then no
// wave devices, plays fail and the beep is silent.
#pragma once

#include "display/driver.h"

namespace display::sdl {

void OpenAudio();
void CloseAudio();
int AudioDevices();
bool PlayAudio(const Wave& wave, bool sync);
void StopAudio();
bool AudioPlaying();
void BeepAudio();

}  // namespace display::sdl
