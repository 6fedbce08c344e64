// Choosing the scale: what the setting asks, as far as the display has room.
#include "display/sdl/sdl_scale.h"

#include <algorithm>
#include <cstdlib>

namespace display::sdl {

namespace {

// The largest scale at which the screen fits the display; 1 when even that does not, or the display
// is unknown.
int Fitting(int width, int height, int display_w, int display_h) {
    if (display_w <= 0 || display_h <= 0 || width <= 0 || height <= 0) return 1;
    return std::clamp(std::min(display_w / width, display_h / height), 1, kMaxScale);
}

}  // namespace

int ScaleFor(const std::string& setting, int width, int height, int display_w, int display_h, std::string* warning) {
    const int fits = Fitting(width, height, display_w, display_h);
    if (setting.empty() || setting == "auto") return fits;
    char* end = nullptr;
    long asked = std::strtol(setting.c_str(), &end, 10);
    if (end == setting.c_str() || *end != '\0' || asked < 1) {
        if (warning) *warning = "scale=" + setting + " is neither a whole number from 1 nor auto; using auto";
        return fits;
    }
    const bool unknown = display_w <= 0 || display_h <= 0;
    const int most = unknown ? kMaxScale : fits;
    if (asked <= most) return int(asked);
    if (warning) {
        *warning = "scale=" + setting +
                   (unknown ? " is above the largest scale"
                            : " does not fit the " + std::to_string(display_w) + "x" + std::to_string(display_h) +
                                  " display") +
                   "; using " + std::to_string(most);
    }
    return most;
}

}  // namespace display::sdl
