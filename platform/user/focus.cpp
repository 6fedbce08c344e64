// The keyboard focus, the active window and the mouse capture.
#include "a11y/a11y.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
// Holds the focus, the active window and the mouse capture, and sends the messages that go with
// each change of focus or activation. SetFocus activates the target's top-level window first, and
// LeaveWindow passes on what a departing window held. The state is kept as handles because message
// handlers may destroy windows or move the focus again, so handles are looked up anew after sends.
HWND focus = 0;
HWND active = 0;
HWND capture = 0;
// Set by the first activation, so WM_ACTIVATEAPP goes out once until ForgetFocusState clears it.
bool app_active = false;

bool InTree(HWND root, HWND h) { return h && (h == root || IsChild(root, h)); }

bool CanActivate(Window* w, Window* leaving) {
    return w && w != leaving && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && IsTopLevel(w);
}

void Deactivate(HWND old, HWND next) {
    Window* o = Find(old);
    if (!o) return;
    SendTo(o, WM_NCACTIVATE, FALSE, 0);
    if ((o = Find(old))) SendTo(o, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, (o->style & WS_MINIMIZE) ? 1 : 0));
}

void SendActivateApp(BOOL on) {
    for (HWND t : TopLevelWindows()) {
        if (Window* w = Find(t)) SendTo(w, WM_ACTIVATEAPP, on, 0);
    }
}
}  // namespace

// Takes top-level windows only; one that is already active is just raised. The old window is
// deactivated before active changes, so its handlers still see it as the active one.
void ActivateWindow(HWND hwnd, int how) {
    Window* w = Find(hwnd);
    if (!w || !IsTopLevel(w) || hwnd == active) {
        if (w && hwnd == active) RaiseWindow(w);
        return;
    }
    HWND old = active;
    // Whatever the window losing activation was doing with the mouse ends.
    if (capture && old && InTree(old, capture)) {
        SendTo(Find(capture), WM_CANCELMODE, 0, 0);
        if (!(w = Find(hwnd))) return;
        capture = 0;
    }
    Deactivate(old, hwnd);
    if (!(w = Find(hwnd))) return;
    active = hwnd;
    if (!app_active) {
        app_active = true;
        SendActivateApp(TRUE);
        if (!(w = Find(hwnd))) return;
    }
    RaiseWindow(w);
    SendTo(w, WM_NCACTIVATE, TRUE, 0);
    if (!(w = Find(hwnd))) return;
    SendTo(w, WM_ACTIVATE, WPARAM(how), MAKELPARAM(old, (w->style & WS_MINIMIZE) ? 1 : 0));
    // A handler may have activated another window meanwhile; then this one is not announced.
    if (active == hwnd) a11y::Activated(hwnd);
}

void LeaveWindow(Window* w) {
    HWND h = w->hwnd;
    if (InTree(h, capture)) capture = 0;
    if (InTree(h, focus)) {
        Window* p = (w->style & WS_CHILD) ? Find(w->parent) : nullptr;
        SetFocus(p && !p->destroying && IsShowing(p) ? p->hwnd : 0);
    }
    if (active != h) return;
    // Activation goes to the owner when it can take it, else to the topmost window that can.
    Window* next = Find(w->owner);
    // The fallback also passes over windows owned by the one that is leaving.
    if (!CanActivate(next, w)) {
        next = nullptr;
        for (HWND t : TopLevelWindows()) {
            Window* o = Find(t);
            if (CanActivate(o, w) && o->owner != h) {
                next = o;
                break;
            }
        }
    }
    if (next) {
        ActivateWindow(next->hwnd, WA_ACTIVE);
    } else {
        // Cleared before the messages, so handlers find no active window.
        active = 0;
        Deactivate(h, 0);
        if (InTree(h, focus)) SetFocus(0);
    }
}

void ForgetFocusState() {
    focus = active = capture = 0;
    app_active = false;
}

}  // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
    HWND old = focus;
    if (hwnd == 0) {
        focus = 0;
        if (Window* o = Find(old)) SendTo(o, WM_KILLFOCUS, 0, 0);
        a11y::Focused(0);
        return old;
    }
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return 0;
    if (hwnd == focus) return old;
    // Focusing a window activates its top-level window first.
    Window* top = TopLevelOf(w);
    if (top && top->hwnd != active) {
        ActivateWindow(top->hwnd, WA_ACTIVE);
        if (!(w = Find(hwnd))) return 0;
        // Activation handlers may have set the focus themselves. If it is elsewhere, old is read
        // again so that WM_KILLFOCUS reaches the window that really has it.
        if (focus == hwnd) return old;
        old = focus;
    }
    FollowFocusWithDefaultLook(old, hwnd);
    if (!(w = Find(hwnd))) return 0;
    // Changed before WM_KILLFOCUS, so a handler that asks GetFocus gets the new window. If it
    // moves the focus on, WM_SETFOCUS is skipped here.
    focus = hwnd;
    if (Window* o = Find(old)) SendTo(o, WM_KILLFOCUS, hwnd, 0);
    if (focus == hwnd) {
        if ((w = Find(hwnd))) SendTo(w, WM_SETFOCUS, old, 0);
    }
    if (focus == hwnd) a11y::Focused(hwnd);
    return old;
}

HWND GetFocus() { return Find(focus) ? focus : 0; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = active;
    Window* w = Find(hwnd);
    if (!w) return 0;
    Window* top = TopLevelOf(w);
    if (!top) return 0;
    ActivateWindow(top->hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return Find(active) ? active : 0; }

// An unknown handle releases the capture.
HWND SetCapture(HWND hwnd) {
    HWND old = capture;
    capture = Find(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() { capture = 0; }

HWND GetCapture() { return Find(capture) ? capture : 0; }
