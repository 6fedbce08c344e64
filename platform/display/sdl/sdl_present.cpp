// Frames into the host window: our own nearest-neighbour scaling into the window's frame buffer, and
// an SDL renderer for windows that have none.
#include "display/sdl/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/sdl/frame_pages.h"
#include "display/sdl/host_allocations.h"
#include "win16/kernel.h"

namespace display::sdl {

namespace {

enum class Way { None, Surface, Renderer };

SDL_Window* window = nullptr;
Way way = Way::None;
int screen_width = 0, screen_height = 0;  // the screen last shown
int target_width = 0, target_height = 0;  // the frame buffer it was shown in
std::vector<uint32_t> row;                // a scaled row on its way to a frame buffer of another format
uint32_t* frame = nullptr;                // the pixels of the window's frame buffer as last had from SDL
bool in_place = false;                    // the screen last shown was drawn in that frame buffer

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int shown_scale = 1;

// The part of the screen to show, inside the screen and inside what the target holds at this scale.
bool Area(const gdi::Surface& screen, const RECT* dirty, int scale, int target_w, int target_h, SDL_Rect* area) {
    int right = std::min(screen.width, target_w / scale), bottom = std::min(screen.height, target_h / scale);
    int left = 0, top = 0;
    if (dirty) {
        left = std::max(0, int(dirty->left));
        top = std::max(0, int(dirty->top));
        right = std::min(right, int(dirty->right));
        bottom = std::min(bottom, int(dirty->bottom));
    }
    if (right <= left || bottom <= top) return false;
    *area = {left, top, right - left, bottom - top};
    return true;
}

// Copies the area into a 32-bit frame buffer whose pixels are 0x00RRGGBB (alpha, if it has one, set).
void CopyDirect(const gdi::Surface& screen, const SDL_Rect& a, int scale, SDL_Surface* target, uint32_t alpha) {
    const size_t wide = size_t(a.w) * size_t(scale);
    for (int y = a.y; y < a.y + a.h; ++y) {
        const uint32_t* in = screen.Row(y) + a.x;
        auto* first = static_cast<uint8_t*>(target->pixels) + size_t(y) * size_t(scale) * size_t(target->pitch) +
                      size_t(a.x) * size_t(scale) * 4;
        auto* out = reinterpret_cast<uint32_t*>(first);
        if (scale == 1 && alpha == 0) {
            std::memcpy(out, in, wide * 4);
        } else {
            for (int x = 0; x < a.w; ++x) std::fill_n(out + size_t(x) * size_t(scale), scale, in[x] | alpha);
        }
        for (int k = 1; k < scale; ++k) std::memcpy(first + size_t(k) * size_t(target->pitch), first, wide * 4);
    }
}

// Any other frame buffer format: each scaled row converted by SDL.
void CopyConverted(const gdi::Surface& screen, const SDL_Rect& a, int scale, SDL_Surface* target) {
    const int wide = a.w * scale;
    const int bytes = target->format->BytesPerPixel;
    row.resize(size_t(wide));
    for (int y = a.y; y < a.y + a.h; ++y) {
        const uint32_t* in = screen.Row(y) + a.x;
        for (int x = 0; x < a.w; ++x) std::fill_n(row.data() + size_t(x) * size_t(scale), scale, in[x]);
        for (int k = 0; k < scale; ++k) {
            auto* out = static_cast<uint8_t*>(target->pixels) + size_t(y * scale + k) * size_t(target->pitch) +
                        size_t(a.x) * size_t(scale) * size_t(bytes);
            SDL_ConvertPixels(wide, 1, SDL_PIXELFORMAT_RGB888, row.data(), wide * 4, target->format->format, out,
                              target->pitch);
        }
    }
}

// The screen drawn in the frame buffer itself: only shown. (SDL_GetWindowSurface is not called here:
// after a resize it would free the frame buffer the screen is drawn in.)
void ShowInPlace(const gdi::Surface& screen, const RECT* dirty) {
    screen_width = screen_height = 0;  // a copy after this one starts afresh
    SDL_Rect a;
    if (!Area(screen, dirty, 1, screen.width, screen.height, &a)) return;
    if (!dirty) SDL_UpdateWindowSurface(window);
    else SDL_UpdateWindowSurfaceRects(window, &a, 1);
}

void PresentToSurface(const gdi::Surface& screen, const RECT* dirty, int scale) {
    in_place = frame && screen.Row(0) == frame;
    if (in_place) {
        ShowInPlace(screen, dirty);
        return;
    }
    FinishFaultingIn();
    SDL_Surface* target = SDL_GetWindowSurface(window);  // made anew by SDL after the window is resized
    frame = target ? static_cast<uint32_t*>(target->pixels) : nullptr;
    if (!target) return;
    // A screen or frame buffer of a new size is shown whole; what the screen does not cover is black.
    if (screen.width != screen_width || screen.height != screen_height || target->w != target_width ||
        target->h != target_height || scale != shown_scale) {
        dirty = nullptr;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    }
    screen_width = screen.width;
    screen_height = screen.height;
    target_width = target->w;
    target_height = target->h;
    shown_scale = scale;
    SDL_Rect a;
    if (!Area(screen, dirty, scale, target->w, target->h, &a)) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const Uint32 format = target->format->format;
    if (format == SDL_PIXELFORMAT_RGB888) CopyDirect(screen, a, scale, target, 0);
    else if (format == SDL_PIXELFORMAT_ARGB8888) CopyDirect(screen, a, scale, target, 0xFF000000u);
    else CopyConverted(screen, a, scale, target);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!dirty) {
        SDL_UpdateWindowSurface(window);
        return;
    }
    SDL_Rect shown = {a.x * scale, a.y * scale, a.w * scale, a.h * scale};
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
}

void ShowTexture() {
    HostAllocations host_allocations;  // the first frame shown makes the renderer's frame buffer
    SDL_RenderClear(renderer);
    if (texture) {
        SDL_Rect dst = {0, 0, screen_width * shown_scale, screen_height * shown_scale};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
}

void PresentToRenderer(const gdi::Surface& screen, const RECT* dirty, int scale) {
    if (!texture || screen_width != screen.width || screen_height != screen.height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen.width,
                                    screen.height);
        screen_width = screen.width;
        screen_height = screen.height;
        dirty = nullptr;
        if (!texture) return;
    }
    shown_scale = scale;
    SDL_Rect a;
    if (!Area(screen, dirty, 1, screen.width, screen.height, &a)) return;
    SDL_UpdateTexture(texture, &a, screen.Row(a.y) + a.x, screen.width * int(sizeof(uint32_t)));
    ShowTexture();
}

bool OpenRenderer(std::string* error) {
    HostAllocations host_allocations;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        if (error) *error = std::string("cannot show frames in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    way = Way::Renderer;
    return true;
}

}  // namespace

bool OpenPresenter(SDL_Window* host_window, std::string* error) {
    window = host_window;
    screen_width = screen_height = target_width = target_height = 0;
    char wanted[16] = "";
    const char* env = getenv("WIN16_PRESENT");
    if (env && *env) lstrcpyn(wanted, env, sizeof wanted);
    else GetPlatformSetting("present", "auto", wanted, sizeof wanted);
    if (lstrcmpi(wanted, "renderer") != 0) {
        HostAllocations host_allocations;
        // The window's own frame buffer, not one that SDL would emulate through a renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window)) {
            way = Way::Surface;
            return true;
        }
        if (lstrcmpi(wanted, "surface") == 0) {
            if (error) *error = std::string("the window has no frame buffer: ") + SDL_GetError();
            return false;
        }
    }
    return OpenRenderer(error);
}

uint32_t* FrameBufferFor(int width, int height, int scale) {
    if (way != Way::Surface || scale != 1) return nullptr;
    FinishFaultingIn();
    SDL_Surface* target = SDL_GetWindowSurface(window);
    frame = target ? static_cast<uint32_t*>(target->pixels) : nullptr;
    if (!target || target->w != width || target->h != height || SDL_MUSTLOCK(target) ||
        target->format->format != SDL_PIXELFORMAT_RGB888 || target->pitch != width * int(sizeof(uint32_t)))
        return nullptr;
    StartFaultingIn(frame, size_t(target->pitch) * size_t(target->h));  // the screen's first paint comes next
    return frame;
}

void ClosePresenter() {
    FinishFaultingIn();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    way = Way::None;
    frame = nullptr;
    in_place = false;
    row.clear();
    row.shrink_to_fit();
}

void PresentScreen(const gdi::Surface& screen, const RECT* dirty, int scale) {
    if (screen.width <= 0 || screen.height <= 0 || scale < 1) return;
    if (way == Way::Surface) PresentToSurface(screen, dirty, scale);
    else if (way == Way::Renderer) PresentToRenderer(screen, dirty, scale);
}

void ShowAgain() {
    if (way == Way::Surface && !in_place) FinishFaultingIn();
    if (way == Way::Surface && (in_place || SDL_GetWindowSurface(window))) SDL_UpdateWindowSurface(window);
    else if (way == Way::Renderer) ShowTexture();
}

}  // namespace display::sdl
