// Mapping SDL keys to virtual keys.
#include "display/sdl/sdl_keys.h"

#include "display/driver.h"
#include "display/keymap.h"
#include "win16/user.h"

namespace display::sdl {

namespace {

// Turns an SDL keysym into a virtual key, and SDL's modifier state into kMod... bits. VirtualKey
// looks in the keypad table first, by scancode, then works out letters, digits and F1 to F12 by
// their offset within a run, and searches kKeys by keycode last. No state is kept between calls:
// the result depends on the argument alone.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Left and right Shift, Ctrl and Alt share one virtual key, so the side is lost here.
constexpr KeyPair kKeys[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_SEMICOLON, kVkSemicolon},
    {SDLK_EQUALS, kVkEquals},
    {SDLK_COMMA, kVkComma},
    {SDLK_MINUS, kVkMinus},
    {SDLK_PERIOD, kVkPeriod},
    {SDLK_SLASH, kVkSlash},
    {SDLK_BACKQUOTE, kVkBackquote},
    {SDLK_LEFTBRACKET, kVkLeftBracket},
    {SDLK_BACKSLASH, kVkBackslash},
    {SDLK_RIGHTBRACKET, kVkRightBracket},
    {SDLK_QUOTE, kVkQuote},
};

// Keypad keys: with Num Lock on they are the number keys, off the cursor keys they are marked with.
struct KeypadKey {
    SDL_Scancode scancode;
    int number;
    int cursor;
};

// Keys with a single meaning carry the same code in both columns, so Num Lock does not change
// them.
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
};

}  // namespace

int VirtualKey(const SDL_Keysym& key) {
    for (const KeypadKey& k : kKeypad) {
        if (k.scancode == key.scancode) return (key.mod & KMOD_NUM) ? k.number : k.cursor;
    }
    // SDL numbers letters as lower case ASCII, virtual keys as upper case: SDLK_c is 2 past SDLK_a
    // and gives 'A' + 2, 'C'.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
    // Both sides number these keys in sequence: F5 is 4 past F1 and gives VK_F1 + 4. F13 and above
    // fall through and end as 0.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (key.scancode - SDL_SCANCODE_F1);
    for (const KeyPair& k : kKeys) {
        if (k.sdl == key.sym) return k.vk;
    }
    return 0;
}

unsigned Modifiers(Uint16 sdl_mods) {
    unsigned mods = 0;
    // Each KMOD_ mask covers the left and right key, so either one sets the bit.
    if (sdl_mods & KMOD_SHIFT) mods |= kModShift;
    if (sdl_mods & KMOD_CTRL) mods |= kModCtrl;
    if (sdl_mods & KMOD_ALT) mods |= kModAlt;
    return mods;
}

}  // namespace display::sdl
