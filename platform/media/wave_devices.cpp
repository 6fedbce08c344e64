// Wave output devices, as the display driver reports them.
#include "display/driver.h"
#include "win16/mmsystem.h"

UINT waveOutGetNumDevs() {
    display::DisplayDriver* driver = display::Current();
    if (!driver || !driver->wave_devices) return 0;
    int count = driver->wave_devices();
    return count > 0 ? UINT(count) : 0;
}
