// The sdl driver: one resizable host window showing the screen, its keyboard, mouse and sound.
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <string>

#include "display/driver.h"
#include "display/keymap.h"
#include "display/sdl/host_allocations.h"
#include "display/sdl/sdl_audio.h"
#include "display/sdl/sdl_keys.h"
#include "win16/kernel.h"

namespace display {

namespace {

constexpr int kMaxScale = 8;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int texture_width = 0, texture_height = 0;
int scale = 1;
Uint32 start_ticks = 0;
std::deque<Event> pending;  // events made from one SDL event beyond the first
SDL_Cursor* cursors[9] = {};

constexpr SDL_SystemCursor kCursorShapes[9] = {
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_SIZENWSE,
    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,
};

// Until the program's main window gives the host window its title.
constexpr char kDefaultTitle[] = "Drillo";

void ShowTexture() {
    sdl::HostAllocations host_allocations;  // the first frame shown makes the window's frame buffer
    SDL_RenderClear(renderer);
    if (texture) {
        SDL_Rect dst = {0, 0, texture_width * scale, texture_height * scale};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
}

bool Open(int width, int height, std::string* error) {
    sdl::HostAllocations host_allocations;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    scale = std::clamp(GetPlatformSettingInt("scale", 1), 1, kMaxScale);
    window = SDL_CreateWindow(kDefaultTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                              height * scale, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!window || !renderer) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_StartTextInput();
    sdl::OpenAudio();
    start_ticks = SDL_GetTicks();
    return true;
}

void Close() {
    sdl::CloseAudio();
    for (SDL_Cursor*& cursor : cursors) {
        if (cursor) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    texture_width = texture_height = 0;
    pending.clear();
    SDL_Quit();
}

void Present(const gdi::Surface& screen, const RECT* dirty) {
    if (!renderer || screen.width <= 0 || screen.height <= 0) return;
    if (!texture || texture_width != screen.width || texture_height != screen.height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen.width,
                                    screen.height);
        texture_width = screen.width;
        texture_height = screen.height;
        dirty = nullptr;
        if (!texture) return;
    }
    SDL_Rect area = {0, 0, screen.width, screen.height};
    if (dirty) {
        int left = std::max(0, int(dirty->left)), top = std::max(0, int(dirty->top));
        int right = std::min(screen.width, int(dirty->right)), bottom = std::min(screen.height, int(dirty->bottom));
        if (right <= left || bottom <= top) return;
        area = {left, top, right - left, bottom - top};
    }
    const uint32_t* first = screen.Row(area.y) + area.x;
    SDL_UpdateTexture(texture, &area, first, screen.width * int(sizeof(uint32_t)));
    ShowTexture();
}

// The character a key event types: the text SDL sends right after the key, else what the key types
// by itself. Text beyond the first character becomes key events of its own (vk 0).
unsigned char TypedChar(const SDL_KeyboardEvent& key, int vk, unsigned* mods) {
    SDL_PumpEvents();
    SDL_Event next;
    bool has_text = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                    next.type == SDL_TEXTINPUT;
    // Left Alt makes menu keys and Ctrl control codes, whose text is dropped; AltGr types characters
    // of its own, and they come without the Ctrl and Alt it reports.
    bool altgr = (key.keysym.mod & KMOD_RALT) != 0;
    bool command = (key.keysym.mod & (KMOD_LALT | KMOD_CTRL)) != 0 && !altgr;
    if (has_text) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        if (!command) {
            char ansi[SDL_TEXTINPUTEVENT_TEXT_SIZE] = "";
            if (Utf8ToAnsi(next.text.text, ansi, sizeof ansi) && ansi[0]) {
                if (altgr) *mods &= ~unsigned(kModAlt | kModCtrl);
                for (const char* c = ansi + 1; *c; ++c) {
                    Event extra;
                    extra.kind = EventKind::KeyDown;
                    extra.ch = static_cast<unsigned char>(*c);
                    pending.push_back(extra);
                    extra.kind = EventKind::KeyUp;
                    extra.ch = 0;
                    pending.push_back(extra);
                }
                return static_cast<unsigned char>(ansi[0]);
            }
        }
    }
    return CharForKey(vk, *mods);
}

unsigned ButtonsHeld(Uint32 state) {
    unsigned held = 0;
    if (state & SDL_BUTTON_LMASK) held |= 1;
    if (state & SDL_BUTTON_RMASK) held |= 2;
    if (state & SDL_BUTTON_MMASK) held |= 4;
    return held;
}

int ButtonNumber(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// Turns an SDL event into the platform's events (queued in pending); false when it means nothing here.
bool Translate(const SDL_Event& e) {
    Event out;
    switch (e.type) {
        case SDL_QUIT:
            out.kind = EventKind::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.kind = EventKind::Resize;
                out.width = std::max(1, e.window.data1 / scale);
                out.height = std::max(1, e.window.data2 / scale);
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                ShowTexture();
                out.kind = EventKind::Expose;
            } else {
                return false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            out.vk = sdl::VirtualKey(e.key.keysym);
            out.mods = sdl::Modifiers(e.key.keysym.mod);
            out.repeat = e.key.repeat != 0;
            if (e.type == SDL_KEYDOWN) out.ch = TypedChar(e.key, out.vk, &out.mods);
            if (out.vk == 0 && out.ch == 0) return false;
            pending.push_front(out);
            return true;
        }
        case SDL_TEXTINPUT: {
            // Text with no key before it (an input method): each character as a key of its own.
            char ansi[SDL_TEXTINPUTEVENT_TEXT_SIZE] = "";
            if (!Utf8ToAnsi(e.text.text, ansi, sizeof ansi)) return false;
            for (const char* c = ansi; *c; ++c) {
                Event key;
                key.kind = EventKind::KeyDown;
                key.ch = static_cast<unsigned char>(*c);
                pending.push_back(key);
                key.kind = EventKind::KeyUp;
                key.ch = 0;
                pending.push_back(key);
            }
            return !pending.empty();
        }
        case SDL_MOUSEMOTION:
            out.kind = EventKind::MouseMove;
            out.x = e.motion.x / scale;
            out.y = e.motion.y / scale;
            out.buttons = ButtonsHeld(e.motion.state);
            out.mods = sdl::Modifiers(Uint16(SDL_GetModState()));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
            out.button = ButtonNumber(e.button.button);
            if (out.button == 0) return false;
            out.x = e.button.x / scale;
            out.y = e.button.y / scale;
            out.buttons = ButtonsHeld(SDL_GetMouseState(nullptr, nullptr));
            out.mods = sdl::Modifiers(Uint16(SDL_GetModState()));
            break;
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (y == 0) return false;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            out.kind = EventKind::MouseWheel;
            out.wheel = y > 0 ? 1 : -1;
            out.x = mx / scale;
            out.y = my / scale;
            break;
        }
        default:
            return false;
    }
    pending.push_back(out);
    return true;
}

bool WaitEvent(Event* event, int timeout_ms) {
    Uint32 started = SDL_GetTicks();
    while (pending.empty()) {
        SDL_Event e;
        int got;
        if (timeout_ms < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            int left = timeout_ms - int(SDL_GetTicks() - started);
            got = left > 0 ? SDL_WaitEventTimeout(&e, left) : SDL_PollEvent(&e);
        }
        if (!got) return false;
        Translate(e);
    }
    *event = pending.front();
    pending.pop_front();
    return true;
}

uint32_t Ticks() { return SDL_GetTicks() - start_ticks; }

bool SetClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool GetClipboard(std::string* text) {
    if (!SDL_HasClipboardText()) return false;
    char* host = SDL_GetClipboardText();
    if (!host) return false;
    *text = host;
    SDL_free(host);
    return true;
}

void SetCursorShape(int shape) {
    if (shape < 0 || shape >= int(SDL_arraysize(cursors))) shape = 0;
    if (!cursors[shape]) cursors[shape] = SDL_CreateSystemCursor(kCursorShapes[shape]);
    if (cursors[shape]) SDL_SetCursor(cursors[shape]);
}

void SetTitle(const char* utf8) {
    if (window && utf8 && *utf8) SDL_SetWindowTitle(window, utf8);
}

void Beep(unsigned) { sdl::BeepAudio(); }

DisplayDriver driver = {
    "sdl", Open, Close, Present, WaitEvent, Ticks, sdl::AudioDevices, sdl::PlayAudio, sdl::StopAudio, Beep,
    SetClipboard, GetClipboard, SetCursorShape, SetTitle, sdl::AudioPlaying,
};

}  // namespace

DisplayDriver* SdlDriver() { return &driver; }

}  // namespace display
