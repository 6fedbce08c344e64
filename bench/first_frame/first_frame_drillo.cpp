// Drillo on the real sdl driver, ended at its first full frame: the screen has been shown whole and
// Drillo's main window is on it. It says "shown" on stdout then. Everything before (SDL, fonts, the program's start) is
// what a user waits for. It then leaves through exit(), as the bare windows it is measured against do by returning
// from main: the same ending (the C library's, no window closed) for both.
#include <unistd.h>

#include <cstdlib>

#include "display/driver.h"
#include "drillo.h"
#include "gdi/font_match.h"
#include "user/user_internal.h"

namespace {

display::DisplayDriver driver;
void (*real_present)(const gdi::Surface&, const RECT*) = nullptr;
bool shown_whole = false;

void Present(const gdi::Surface& screen, const RECT* dirty) {
    real_present(screen, dirty);
    if (!dirty ||
        (dirty->left <= 0 && dirty->top <= 0 && dirty->right >= screen.width && dirty->bottom >= screen.height))
        shown_whole = true;
    HWND main = FindWindow(nullptr, "Quizzle");
    if (shown_whole && main && IsWindowVisible(main)) {  // the frame is on the X server: said, and done
        static const char kShown[] = "shown\n";
        if (write(1, kShown, sizeof kShown - 1) < 0) std::exit(1);
        std::exit(0);
    }
}

}  // namespace

int main() {
    display::DisplayDriver* sdl = display::SdlDriver();
    if (!sdl) return 1;
    driver = *sdl;
    real_present = sdl->present;
    driver.present = Present;
    gdi::StartFontSetup();  // as the program start does
    return user::RunProgram(WinMain, DrilloResources(), "", &driver);
}
