// A bare Xlib window, filled once and ended: the floor under any toolkit. It says "shown" on stdout
// once the frame is on the X server.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1024, height = argc > 2 ? std::atoi(argv[2]) : 768;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width), unsigned(height),
                                        0, BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XEvent event;
    do XNextEvent(display, &event);
    while (event.type != Expose);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, 0x808080);
    XFillRectangle(display, window, gc, 0, 0, unsigned(width), unsigned(height));
    XSync(display, False);
    std::puts("shown");  // the frame is on the X server (time_run notes the moment)
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
