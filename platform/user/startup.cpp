// Starting and ending the platform for a program: the driver, the screen, the system classes.
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "kernel/settings.h"
#include "kernel/time_source.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

namespace {
// Set once open has succeeded, so a Shutdown after a failed first Startup has no driver to close.
display::DisplayDriver* opened = nullptr;

int ScreenSetting(LPCSTR key, int def) { return kernel::PlatformSettingInRange(key, def, 64, 8192); }
}  // namespace

bool Startup(display::DisplayDriver* driver, std::string* error) {
    if (!driver || !driver->open) {
        if (error) *error = "no display driver";
        return false;
    }
    int width = ScreenSetting("width", 1024);
    int height = ScreenSetting("height", 768);
    std::string reason;
    if (!driver->open(width, height, &reason)) {
        if (error) *error = reason.empty() ? "the display could not be opened" : reason;
        return false;
    }
    opened = driver;
    display::Use(driver);
    // The driver's clock is optional; without one the tick source is left as it is.
    if (driver->ticks) kernel::SetTickSource(driver->ticks);
    ScreenResized(width, height);
    LoadSysColorsFromProfile();
    RegisterControlClasses();
    RegisterDialogClass();
    RegisterMenuClasses();
    StartAccessibility(driver);
    return true;
}

void Shutdown() {
    StopAccessibility();
    // Destroy what the program left, owners after the windows they own.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<HWND> tops = TopLevelWindows();
        if (tops.empty()) break;
        for (HWND t : tops) DestroyWindow(t);
    }
    // Queue, timers and the other shared state go after the windows, because code run by
    // DestroyWindow may still use them.
    ClearQueue();
    ClearTimers();
    ClearInput();
    ClearCaret();
    ClearClipboard();
    ForgetPaintState();
    ForgetFocusState();
    ReleaseSysBrushes();
    ReleaseIcons();
    ClearWindows();
    ClearClasses();
    ResetCascade();
    gdi::ReleaseScreen();  // before its frame buffer goes with the display
    if (opened && opened->close) opened->close();
    // Forgetting the driver keeps a second Shutdown from closing it again.
    opened = nullptr;
}

int RunProgram(WINMAINPROC winmain, const RESOURCETABLE* resources, const char* cmdline, display::DisplayDriver* driver,
               void (*start_services)()) {
    std::string error;
    // A null winmain is caught before Startup is called, so the display is not opened for nothing.
    if (!winmain || !Startup(driver, &error)) {
        std::fprintf(stderr, "%s\n", winmain ? error.c_str() : "no program to run");
        return 1;
    }
    // Registered before start_services, so that the windows started there can already find their
    // resources.
    RegisterResources(resources);
    if (start_services) start_services();
    std::string line = cmdline ? cmdline : "";
    // WinMain gets a writable command line, so it is copied. The added zero ends the string and
    // gives a null cmdline a valid empty one; the buffer lives until after Shutdown.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    int result = winmain(GetInstance(), 0, buffer.data(), SW_SHOWNORMAL);
    Shutdown();
    return result;
}

}  // namespace user
