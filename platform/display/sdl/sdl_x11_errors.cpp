#include "display/sdl/sdl_x11_errors.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace display::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// XSetErrorHandler is looked up at run time in the Xlib that SDL loaded, so the platform does not
// link Xlib itself; its types come with SDL_syswm.h.
typedef XErrorHandler (*SetErrorHandler)(XErrorHandler);

XErrorHandler previous = nullptr;
unsigned long watched = 0;
bool gone = false;

constexpr unsigned char kSendEvent = 25;  // X_SendEvent's major opcode

int OnError(Display* display, XErrorEvent* error) {
    const bool no_window = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (watched && error->resourceid == watched && no_window) {
        gone = true;
        return 0;
    }
    // An event sent to a window that is gone by then (SDL wakes its waits and answers other
    // clients' selection requests so) changes nothing for anyone; Xlib's default would end the program.
    if (no_window && error->request_code == kSendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void WatchHostWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    if (!set) return;
    watched = static_cast<unsigned long>(info.info.x11.window);
    gone = false;
    XErrorHandler before = set(OnError);
    if (before != OnError) previous = before;
}

bool HostWindowGone() { return gone; }
#else
void WatchHostWindow(SDL_Window*) {}
bool HostWindowGone() { return false; }
#endif

}  // namespace display::sdl
