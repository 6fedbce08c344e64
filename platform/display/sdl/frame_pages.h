// The pages of a new frame buffer, faulted in by a helper thread while the program starts drawing:
// a 1024x768 frame buffer is 768 pages of fresh shared memory, and taking their first faults one by
// one in the first paint costs milliseconds that another core can spend in parallel.
#pragma once

#include <cstddef>

namespace display::sdl {

// Starts faulting in these bytes (after the last job has ended). The memory is not written: pages
// are only made present, so the program may draw in it meanwhile.
void StartFaultingIn(void* pixels, size_t bytes);
// Waits for the job, if any. Called before SDL may free the frame buffer it works on.
void FinishFaultingIn();

}  // namespace display::sdl
