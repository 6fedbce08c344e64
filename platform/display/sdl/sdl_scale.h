// The integer scale at which the screen is shown in the host window.
#pragma once

#include <string>

namespace display::sdl {

constexpr int kMaxScale = 8;

// The scale for a screen of width x height on a display whose usable area is display_w x display_h
// (0 when unknown). The setting is "auto" (or empty): the largest scale at which the screen fits; or a
// number, which is lowered to what fits. A warning is filled in when the setting is not used as given.
int ScaleFor(const std::string& setting, int width, int height, int display_w, int display_h, std::string* warning);

}  // namespace display::sdl
