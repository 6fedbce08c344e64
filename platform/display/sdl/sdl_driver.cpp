// The sdl driver: one resizable host window showing the screen, its keyboard, mouse and sound.
#include <SDL.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "display/driver.h"
#include "display/keymap.h"
#include "display/sdl/host_allocations.h"
#include "display/sdl/sdl_audio.h"
#include "display/sdl/sdl_keys.h"
#include "display/sdl/sdl_present.h"
#include "display/sdl/sdl_scale.h"
#include "display/sdl/sdl_x11_errors.h"
#include "display/text_input.h"
#include "win16/kernel.h"

namespace display {

namespace {

SDL_Window* window = nullptr;
int scale = 1;
Uint32 start_ticks = 0;
Uint32 wake_event = 0;      // the event type Wake pushes (0: none could be registered)
std::deque<Event> pending;  // events made from one SDL event beyond the first
SDL_Cursor* cursors[9] = {};

constexpr SDL_SystemCursor kCursorShapes[9] = {
    SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_IBEAM,   SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_SIZENWSE,
    SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_SIZEWE,  SDL_SYSTEM_CURSOR_SIZENS,
};

// Until the program's main window gives the host window its title: the program's host file name.
std::string ProgramName() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    const char* name = strrchr(path, '/');
    return name ? name + 1 : path;
}

// The scale the screen is shown at: the setting, as far as the display lets it.
int ChooseScale(int width, int height) {
    char setting[16] = "";
    GetPlatformSetting("scale", "auto", setting, sizeof setting);
    SDL_Rect usable = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    std::string warning;
    int chosen = sdl::ScaleFor(setting, width, height, usable.w, usable.h, &warning);
    if (!warning.empty()) fprintf(stderr, "win16: %s\n", warning.c_str());
    return chosen;
}

bool Open(int width, int height, std::string* error) {
    sdl::HostAllocations host_allocations;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // An input method (IBus, Fcitx) shows its composition in a window of its own, which
    // set_text_input_place puts at the caret; the text composed comes as SDL_TEXTINPUT.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    scale = ChooseScale(width, height);
    window = SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                              height * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    if (!sdl::OpenPresenter(window, error)) {
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        return false;
    }
    sdl::WatchHostWindow(window);
    SDL_StartTextInput();
    wake_event = SDL_RegisterEvents(1);
    if (wake_event == Uint32(-1)) wake_event = 0;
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
    sdl::ClosePresenter();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    pending.clear();
    SDL_Quit();
}

void Present(const gdi::Surface& screen, const RECT* dirty) {
    if (window) sdl::PresentScreen(screen, dirty, scale);
}

uint32_t* FrameBuffer(int width, int height) { return window ? sdl::FrameBufferFor(width, height, scale) : nullptr; }

// The character a key event types: the text SDL sends right after the key, else what the key types
// by itself. The text's further bytes (more characters, a double-byte character's trail byte) become
// key events of their own (vk 0). Text with a character the code page lacks is refused with a beep:
// the key then types nothing, rather than the letter printed on it.
unsigned char TypedChar(const SDL_KeyboardEvent& key, int vk, unsigned* mods) {
    SDL_PumpEvents();
    // The accessibility bridge's wake, pushed from its thread, may have come in between.
    SDL_Event ahead[8];
    int count = SDL_PeepEvents(ahead, 8, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    int first = 0;
    while (first < count && wake_event != 0 && ahead[first].type == wake_event) ++first;
    SDL_Event next;
    bool has_text = first < count && ahead[first].type == SDL_TEXTINPUT;
    // Left Alt makes menu keys and Ctrl control codes, whose text is dropped; AltGr types characters
    // of its own, and they come without the Ctrl and Alt it reports.
    bool altgr = (key.keysym.mod & KMOD_RALT) != 0;
    bool command = (key.keysym.mod & (KMOD_LALT | KMOD_CTRL)) != 0 && !altgr;
    if (has_text) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        if (!command) {
            std::vector<Event> typed;
            if (display::TextInputEvents(next.text.text, 0, &typed) > 0) sdl::BeepAudio();
            if (typed.empty()) return 0;
            if (altgr) *mods &= ~unsigned(kModAlt | kModCtrl);
            // The first byte is this key's; the key up after it is the key's own.
            pending.insert(pending.end(), typed.begin() + 2, typed.end());
            return typed.front().ch;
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

MouseButton ButtonOf(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

// Turns an SDL event into the platform's events (queued in pending); false when it means nothing here.
bool Translate(const SDL_Event& e) {
    // SDL quits after the close box of its last window, and on SIGTERM or SIGINT, which is how the
    // host ends a session's programs; only the close box comes with a window event first.
    static bool window_closed = false;
    Event out;
    switch (e.type) {
    case SDL_QUIT:
        out.kind = window_closed ? EventKind::Quit : EventKind::EndSession;
        window_closed = false;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            window_closed = true;
            return false;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            out.kind = EventKind::Resize;
            out.width = std::max(1, e.window.data1 / scale);
            out.height = std::max(1, e.window.data2 / scale);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out.kind = EventKind::HostFocus;
            out.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            sdl::ShowAgain();  // the frame buffer still holds the screen: nothing to draw again
            return false;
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
        out.scancode = int(e.key.keysym.scancode);
        if (e.type == SDL_KEYDOWN) out.ch = TypedChar(e.key, out.vk, &out.mods);
        if (out.vk == 0 && out.ch == 0) return false;
        pending.push_front(out);
        return true;
    }
    case SDL_TEXTINPUT: {
        // Text with no key before it (an input method): each byte as a key of its own.
        std::vector<Event> typed;
        if (display::TextInputEvents(e.text.text, 0, &typed) > 0) sdl::BeepAudio();
        pending.insert(pending.end(), typed.begin(), typed.end());
        return !typed.empty();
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
        out.button = ButtonOf(e.button.button);
        if (out.button == MouseButton::None) return false;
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
        if (e.type != wake_event || wake_event == 0) return false;
        break;  // a wake-up: returned as an event of no kind
    }
    pending.push_back(out);
    return true;
}

// Sleeps in SDL until an event comes or the time is up; a sound that ends meanwhile wakes it just
// long enough to close the audio device.
bool WaitEvent(Event* event, int timeout_ms) {
    static bool told_gone = false;
    if (sdl::HostWindowGone() && pending.empty()) {
        // Destroyed from outside: the program closes as after the close button. Once told, a wait
        // that only input could end would last for ever, so the program ends there.
        if (!told_gone) {
            told_gone = true;
            event->kind = EventKind::Quit;
            return true;
        }
        if (timeout_ms < 0) {
            fprintf(stderr, "win16: the host window was destroyed; the program ends\n");
            exit(0);
        }
    }
    Uint32 started = SDL_GetTicks();
    while (pending.empty()) {
        SDL_Event e;
        int left = timeout_ms < 0 ? -1 : std::max(0, timeout_ms - int(SDL_GetTicks() - started));
        int audio = sdl::AudioWakeMs();
        int wait = audio < 0 ? left : left < 0 ? audio : std::min(left, audio);
        int got = wait < 0 ? SDL_WaitEvent(&e) : wait > 0 ? SDL_WaitEventTimeout(&e, wait) : SDL_PollEvent(&e);
        if (!got) {
            sdl::AudioIdle();
            if (left >= 0 && int(SDL_GetTicks() - started) >= timeout_ms) return false;
            if (audio < 0 || wait == left) return false;
            continue;
        }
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

void SetCursorShape(CursorShape cursor_shape) {
    int shape = int(cursor_shape);
    if (shape < 0 || shape >= int(SDL_arraysize(cursors))) shape = 0;
    if (!cursors[shape]) cursors[shape] = SDL_CreateSystemCursor(kCursorShapes[shape]);
    if (cursors[shape]) SDL_SetCursor(cursors[shape]);
}

void SetTitle(const char* utf8) {
    if (window && utf8 && *utf8) SDL_SetWindowTitle(window, utf8);
}

void Beep(unsigned) { sdl::BeepAudio(); }

void Wake() {
    if (wake_event == 0) return;
    SDL_Event e{};
    e.type = wake_event;
    SDL_PushEvent(&e);
}

bool HostPlace(int* x, int* y, int* shown_scale) {
    if (!window) return false;
    SDL_GetWindowPosition(window, x, y);
    *shown_scale = scale;
    return true;
}

void SetTextInputPlace(int x, int y, int height) {
    SDL_Rect place{x * scale, y * scale, scale, std::max(1, height) * scale};
    SDL_SetTextInputRect(&place);
}

DisplayDriver driver = {
    .name = "sdl",
    .open = Open,
    .close = Close,
    .present = Present,
    .frame_buffer = FrameBuffer,
    .wait_event = WaitEvent,
    .ticks = Ticks,
    .wave_devices = sdl::AudioDevices,
    .play_wave = sdl::PlayAudio,
    .stop_wave = sdl::StopAudio,
    .beep = Beep,
    .set_clipboard = SetClipboard,
    .get_clipboard = GetClipboard,
    .set_cursor = SetCursorShape,
    .set_title = SetTitle,
    .wave_playing = sdl::AudioPlaying,
    .wake = Wake,
    .host_place = HostPlace,
    .set_text_input_place = SetTextInputPlace,
};

}  // namespace

DisplayDriver* SdlDriver() { return &driver; }

}  // namespace display
