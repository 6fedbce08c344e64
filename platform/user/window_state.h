// The state a window of the platform's own classes keeps (a control's, a dialog's, the help viewer's):
// one object a window, owned by the window and destroyed right after its WM_NCDESTROY, so that no
// window procedure frees it by hand.
#pragma once

#include <memory>
#include <utility>

#include "win16/user.h"

namespace user {

struct WindowState {
    virtual ~WindowState() = default;
};

// Gives the window its state, destroying any it had; with no such window the state is destroyed.
void AttachWindowState(HWND hwnd, std::unique_ptr<WindowState> state);
WindowState* WindowStateOf(HWND hwnd);  // null when the window has none

template <class T, class... Args>
T* Attach(HWND hwnd, Args&&... args) {
    auto state = std::make_unique<T>(std::forward<Args>(args)...);
    T* kept = state.get();
    AttachWindowState(hwnd, std::move(state));
    return WindowStateOf(hwnd) == kept ? kept : nullptr;
}

// The window's state when it is a T, else null.
template <class T>
T* StateOf(HWND hwnd) {
    return dynamic_cast<T*>(WindowStateOf(hwnd));
}

}  // namespace user
