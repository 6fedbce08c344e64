// The host's display and sound libraries keep some of what they allocate while they start up until the
// process ends (and some are unloaded before the leak checker could name them). HostAllocations, held
// around their start-up calls, keeps that out of the leak checker's report; it does nothing in a build
// without the address sanitizer.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WIN16_SDL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WIN16_SDL_LEAK_CHECKED 1
#endif

#ifdef WIN16_SDL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
namespace display::sdl {
using HostAllocations = __lsan::ScopedDisabler;
}
#else
namespace display::sdl {
struct HostAllocations {
    HostAllocations() {}
    ~HostAllocations() {}
};
}  // namespace display::sdl
#endif
