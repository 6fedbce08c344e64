// The host window destroyed from outside (another X client, a window manager's "destroy"): Xlib's
// default would end the process on the next request for it. Instead the error is noted, and the
// driver tells the program to close as the window's close button would.
#pragma once

#include <SDL.h>

namespace display::sdl {

// Takes over X errors about the window (nothing happens under another video driver).
void WatchHostWindow(SDL_Window* window);
// Whether X has said the window no longer exists.
bool HostWindowGone();

}  // namespace display::sdl
