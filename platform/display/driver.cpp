// Choosing the display driver.
#include "display/driver.h"

#include <cstdlib>
#include <cstring>

#include "win16/kernel.h"

namespace display {

namespace {
// Set by Select and Use, which do not open or close the driver they replace.
DisplayDriver* current = nullptr;

// Every driver the platform has. table gives null when the build leaves the driver out; a driver that
// is not named_by_setting is chosen by the program alone.
struct DriverEntry {
    const char* name;
    DisplayDriver* (*table)();
    bool named_by_setting;
};
constexpr DriverEntry kDrivers[] = {
    {.name = "headless", .table = HeadlessDriver, .named_by_setting = true},
    {.name = "sdl", .table = SdlDriver, .named_by_setting = true},
    {.name = "windowless", .table = WindowlessDriver, .named_by_setting = false},
};
constexpr const char* kDefaultDriver = "sdl";

const DriverEntry* Named(const char* name) {
    for (const DriverEntry& entry : kDrivers)
        if (entry.named_by_setting && lstrcmpi(name, entry.name) == 0) return &entry;
    return nullptr;
}

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

DisplayDriver* Current() { return current; }

void Use(DisplayDriver* driver) { current = driver; }

DisplayDriver* Select(std::string* error) {
    char wanted[32] = "";
    const char* env = std::getenv("WIN16_DRIVER");
    if (env && *env) {
        // The environment variable wins over the setting. Names are cut to 31 characters to fit.
        lstrcpyn(wanted, env, sizeof wanted);
    } else {
        GetPlatformSetting("driver", "", wanted, sizeof wanted);
    }
    DisplayDriver* driver = nullptr;
    // Only the default choice needs this test. A driver asked for by name goes on to the lookup,
    // which is how "headless" works without a display.
    if (wanted[0] == 0 && !DisplayAvailable()) {
        if (error) *error = "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    const DriverEntry* entry = Named(wanted[0] ? wanted : kDefaultDriver);
    if (!entry) {
        if (error) *error = std::string("unknown display driver \"") + wanted + "\"";
    } else {
        driver = entry->table();
        if (!driver && error) *error = std::string("this build has no ") + entry->name + " display driver";
    }
    // An unknown name or a driver the build lacks stores null here too.
    current = driver;
    return driver;
}

#ifndef WIN16_WITH_SDL
// Stands in when SDL is left out, so the table above still links and Select can report the driver
// as absent from the build.
DisplayDriver* SdlDriver() { return nullptr; }
#endif

}  // namespace display
