// A bare SDL window shown once and ended: through an SDL renderer (argument "renderer") or through the
// window's own frame buffer ("surface", with SDL's framebuffer acceleration off). It says "shown" on
// stdout once the frame is on the X server.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool renderer = argc > 1 && std::strcmp(argv[1], "renderer") == 0;
    const int width = argc > 3 ? std::atoi(argv[2]) : 1024, height = argc > 3 ? std::atoi(argv[3]) : 768;
    if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    if (renderer) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
        if (!r) return 1;
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        void* pixels;
        int pitch;
        SDL_LockTexture(t, nullptr, &pixels, &pitch);
        std::memset(pixels, 0x80, size_t(pitch) * size_t(height));
        SDL_UnlockTexture(t);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return 1;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 128, 128, 128));
        SDL_UpdateWindowSurface(window);
    }
    std::puts("shown");  // the frame is on the X server (time_run notes the moment)
    std::fflush(stdout);
    return 0;
}
