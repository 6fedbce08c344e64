// The display-driver interface: the only door from the platform to the host's display, input and sound.
// A driver fills a DisplayDriver table; USER calls through it. A new driver is one new folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gdi/surface.h"

namespace display {

enum class EventKind {
    None,
    KeyDown,     // vk, ch (the ANSI byte the key types, 0 if none: display/text_input.h), mods, repeat
    KeyUp,       // vk, mods
    MouseMove,   // x, y (screen coordinates), buttons
    MouseDown,   // x, y, button, buttons, mods
    MouseUp,     // x, y, button, buttons, mods
    MouseWheel,  // x, y, wheel (+1 away from the user, -1 towards)
    Resize,      // width, height: the screen is to take this size
    Quit,        // the host window was closed by its user
    EndSession,  // the host asked the program to end (the desktop session ends, a signal to quit)
    HostFocus,   // focused: the host window gained (1) or lost (0) the host's keyboard focus
};

enum class MouseButton { None, Left, Right, Middle };

// The mouse pointer's shapes a driver shows.
enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS };

// Modifier bits of an event
constexpr unsigned kModShift = 1;
constexpr unsigned kModCtrl = 2;
constexpr unsigned kModAlt = 4;

struct Event {
    EventKind kind = EventKind::None;
    int vk = 0;
    unsigned char ch = 0;
    unsigned mods = 0;
    bool repeat = false;
    int scancode = 0;  // keys: the key's place on the keyboard as a USB HID usage (SDL's), 0 unknown
    int x = 0, y = 0;
    MouseButton button = MouseButton::None;
    unsigned buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle held
    int wheel = 0;
    int width = 0, height = 0;
    int focused = 0;
};

// A decoded PCM sound.
struct Wave {
    int rate = 0;       // samples per second
    int channels = 0;   // 1 or 2
    int bits = 0;       // 8 (unsigned) or 16 (signed)
    std::string data;   // the sample bytes
    bool loop = false;  // played again and again until stopped (asynchronous plays only)
};

struct DisplayDriver {
    const char* name;
    // Opens the screen at this size (or the driver's own size when it decides, e.g. a host window
    // already sized). Returns false when it cannot; error gets a one-line reason.
    bool (*open)(int width, int height, std::string* error);
    void (*close)();
    // Shows the screen surface (the part in dirty, or all when dirty is null).
    void (*present)(const gdi::Surface& screen, const RECT* dirty);
    // A frame buffer that a screen of this size can be drawn in directly, so that present has nothing
    // to copy: width x height pixels laid out as a gdi::Surface's. It stays until the next call or
    // close. Null when the driver has none such (then the screen keeps pixels of its own); may be null.
    uint32_t* (*frame_buffer)(int width, int height);
    // Waits at most timeout_ms (negative: no limit) for the next event. Returns false on time-out.
    bool (*wait_event)(Event* event, int timeout_ms);
    // Milliseconds since open; the headless driver may run a virtual clock.
    uint32_t (*ticks)();
    // Sound: number of wave output devices; play (sync: return when it has ended); stop; a short beep.
    int (*wave_devices)();
    bool (*play_wave)(const Wave& wave, bool sync);
    void (*stop_wave)();
    void (*beep)(unsigned type);
    // Host clipboard text (UTF-8); either may be null when the driver has no clipboard.
    bool (*set_clipboard)(const std::string& text);
    bool (*get_clipboard)(std::string* text);
    // The mouse pointer's shape; may be null.
    void (*set_cursor)(CursorShape shape);
    // The host window's title (UTF-8), e.g. the program's main window caption; may be null.
    void (*set_title)(const char* utf8);
    // Whether a sound is playing now; may be null.
    bool (*wave_playing)();
    // Makes a wait_event in progress (or the next one) return at once; safe from any thread. May be null.
    void (*wake)();
    // Where the screen lies on the host's: the top-left corner of its picture in host pixels and the
    // scale it is shown at. May be null (the screen is the host's, at scale 1).
    bool (*host_place)(int* x, int* y, int* scale);
    // Where text is being typed (the caret, screen coordinates), for an input method to show its
    // composition there. May be null.
    void (*set_text_input_place)(int x, int y, int height);
};

// The driver in use (chosen by Select); null before.
DisplayDriver* Current();
// Chooses the driver by name, "headless" or "sdl", from the setting "driver" or the environment variable
// WIN16_DRIVER; otherwise sdl when a display is available. Returns null and fills error when none can
// be had (no display and no headless request). The windowless driver is the program's choice alone
// (RunWin16ProgramWindowless): no name chooses it.
DisplayDriver* Select(std::string* error);
// Makes a driver the current one (tests; the harness).
void Use(DisplayDriver* driver);

DisplayDriver* HeadlessDriver();
// No display at all: the screen shown nowhere, no input, the host's clock (RunWin16ProgramWindowless).
DisplayDriver* WindowlessDriver();
DisplayDriver* SdlDriver();  // null when the platform was built without SDL

}  // namespace display
