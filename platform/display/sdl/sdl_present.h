// Showing the screen in the host window. The platform draws every pixel itself, so frames go straight
// into the window's frame buffer (shared memory under X11, no GPU). Only where a window has no frame
// buffer does an SDL renderer take its place. The setting `present` (auto, surface or renderer; or the
// environment variable WIN16_PRESENT) can choose one.
#pragma once

#include <SDL.h>

#include <string>

#include "gdi/surface.h"

namespace display::sdl {

// Prepares presenting into this window; false with a reason when neither way works.
bool OpenPresenter(SDL_Window* window, std::string* error);
void ClosePresenter();
// The window's frame buffer, for a screen of this size to be drawn in, when it can be: frames through
// the window's frame buffer at scale 1, in the screen's own pixel format. Null otherwise. The last one
// handed out stays until the next call or ClosePresenter. A screen drawn in it is only shown, never
// copied.
uint32_t* FrameBufferFor(int width, int height, int scale);
// Shows the part of the screen in dirty (all of it when dirty is null) at an integer scale.
void PresentScreen(const gdi::Surface& screen, const RECT* dirty, int scale);
// The host window was uncovered: shows again what was presented last, without copying the screen.
void ShowAgain();

}  // namespace display::sdl
