// A window timer: timer id 1 of one window, stopped when the object is done with it.
#pragma once

#include "win16.h"

class TIMER_CLASS {
public:
    HWND hwnd;
    UINT id;
    HINSTANCE hinstance;
    TIMERPROC proc;  // null: the window receives WM_TIMER

    TIMER_CLASS() : hwnd(0), id(0), hinstance(0), proc(0) {}
    ~TIMER_CLASS() { Kill(); }
    TIMER_CLASS(const TIMER_CLASS&) = delete;
    TIMER_CLASS& operator=(const TIMER_CLASS&) = delete;

    // Stops the timer held, then starts timer 1 on window with the given period; nonzero on success.
    UINT Set(HWND window, UINT period, TIMERPROC procedure) {
        Kill();
        proc = procedure;
        if (!SetTimer(window, 1, period, procedure)) return 0;
        hwnd = window;
        id = 1;
        return id;
    }
    void Kill() {
        if (id) {
            KillTimer(hwnd, id);
            id = 0;
            hwnd = 0;
        }
    }
    void Sethinstance(HINSTANCE instance) { hinstance = instance; }
    HWND Gethwnd() { return hwnd; }
    UINT Getid() { return id; }
};
