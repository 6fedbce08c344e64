// The main of a small test program: a window class of its own, one overlapped window of it shown, and
// the message loop until WM_QUIT, whose code it returns.
#pragma once

#include "win16.h"

inline int RunOneWindow(HINSTANCE instance, WNDPROC proc, LPCSTR classname, LPCSTR title, int x, int y, int width,
                        int height, int show) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = classname;
    RegisterClass(&wc);
    HWND hwnd = CreateWindow(classname, title, WS_OVERLAPPEDWINDOW, x, y, width, height, 0, 0, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}
