// Keys of SDL as the platform's virtual keys and modifier bits.
#pragma once

#include <SDL.h>

namespace display::sdl {

// The virtual key of an SDL key, 0 when it has none.
int VirtualKey(const SDL_Keysym& key);
// kMod... bits of SDL modifier state.
unsigned Modifiers(Uint16 sdl_mods);

}  // namespace display::sdl
