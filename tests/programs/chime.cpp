// A window that plays the wave file named on its command line once, then waits: for tests of the
// sdl driver's sound in a real X display.
#include "win16.h"

namespace {

LRESULT ChimeProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

int ChimeMain(HINSTANCE instance, HINSTANCE, LPSTR cmdline, int show) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = ChimeProc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "chime";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("chime", "Chime", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    if (!sndPlaySound(cmdline, SND_ASYNC | SND_NODEFAULT)) return 3;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) { return RunWin16Program(argc, argv, ChimeMain, nullptr); }
