// Choosing the display driver.
#include "display/driver.h"

#include <cstdlib>
#include <cstring>

#include "win16/kernel.h"

namespace display {

namespace {
DisplayDriver* current = nullptr;

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

DisplayDriver* Current() { return current; }

void Use(DisplayDriver* driver) { current = driver; }

DisplayDriver* Select(std::string* error) {
    char wanted[32] = "";
    const char* env = std::getenv("WIN16_DRIVER");
    if (env && *env) {
        lstrcpyn(wanted, env, sizeof wanted);
    } else {
        GetPlatformSetting("driver", "", wanted, sizeof wanted);
    }
    DisplayDriver* driver = nullptr;
    if (lstrcmpi(wanted, "headless") == 0) {
        driver = HeadlessDriver();
    } else if (lstrcmpi(wanted, "sdl") == 0 || wanted[0] == 0) {
        if (wanted[0] == 0 && !DisplayAvailable()) {
            if (error) *error = "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
            return nullptr;
        }
        driver = SdlDriver();
        if (!driver && error) *error = "this build has no sdl display driver";
    } else if (error) {
        *error = std::string("unknown display driver \"") + wanted + "\"";
    }
    current = driver;
    return driver;
}

#ifndef WIN16_WITH_SDL
DisplayDriver* SdlDriver() { return nullptr; }
#endif

}  // namespace display
