// Wave output and the beep through SDL audio. Audio that cannot be had is no error: there are then no
// wave devices, plays fail and the beep is silent. The device is open only while a sound plays.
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
// Milliseconds until the sound playing should be over (0: it should be by now), or -1 when nothing
// needs the driver to wake: the event loop waits no longer, then calls AudioIdle.
int AudioWakeMs();
// Closes the device once its sound is over.
void AudioIdle();
// Whether the device is open (it is closed whenever nothing sounds).
bool AudioOpen();

}  // namespace display::sdl
