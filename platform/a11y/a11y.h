// The accessibility bridge: the platform's windows, controls and menus as objects on the session's
// accessibility bus (AT-SPI), for screen readers. USER alone calls this header: it starts the bridge,
// lends it the event wait and tells it what changed. Everything the bridge reads it reads through the
// public API (win16.h). Every call is cheap and does nothing while the bridge is not running.
#pragma once

#include "win16/types.h"

namespace a11y {

// What USER lends the bridge.
struct Host {
    // Makes USER's wait for input return; called from the bridge's watch thread.
    void (*wake)();
    // Where the screen's picture lies on the host's screen and its scale; false when unknown.
    bool (*host_place)(int* x, int* y, int* scale);
    // A window's children in their tab order: the first capacity of them into out; returns how many
    // there are (more than capacity: ask again with room for them all).
    int (*children)(HWND parent, HWND* out, int capacity);
};

// Starts the bridge when the session has an accessibility bus (org.a11y.Bus on the session bus, or
// AT_SPI_BUS_ADDRESS set); with none it starts nothing and returns false.
bool Start(const Host& host);
// A key as the keyboard gave it, before USER takes it.
struct Key {
    int down;          // 1 pressed, 0 released
    int vk;            // the platform's virtual key (0: a character alone)
    unsigned char ch;  // the character a press types (Windows-1252), 0 none
    int shift, ctrl, alt;
    int scancode;   // the key's place on the keyboard as a USB HID usage, 0 unknown
    unsigned time;  // milliseconds
};
// Offers a key to the screen reader before the program has it; true when the screen reader took it
// (one of its own commands), and then the program never sees it.
bool KeyOffered(const Key& key);

// Ends the bridge (before the display closes).
void Stop();
bool Running();

// Around USER's wait for input: BeforeWait returns the wait's time-out (shortened when the bridge has
// a timer due sooner) and watches the bridge's connections meanwhile; AfterWait answers what came.
int BeforeWait(int timeout_ms);
void AfterWait();

// What changed.
void Created(HWND hwnd);    // a window was made (after WM_CREATE)
void Destroyed(HWND hwnd);  // a window is going (before it is freed)
void Shown(HWND hwnd, bool visible);
void Focused(HWND hwnd);              // the keyboard focus moved to hwnd (0: nowhere)
void Activated(HWND hwnd);            // a top-level window became the active one
void HostFocusChanged(bool focused);  // the program's host window gained or lost the host's focus
void TextChanged(HWND hwnd);
void SelectionChanged(HWND hwnd);  // a list box's or combo box's selection
void ItemsChanged(HWND list);      // a list box's items were added, removed or all replaced
void CaretMoved(HWND hwnd);        // the system caret of hwnd moved (an edit's caret or selection)
void StateChanged(HWND hwnd);      // a check box's or radio button's check, enabled/disabled
void AlertShown(HWND hwnd);        // hwnd is a message box, now shown
// The open menu's selection moved to the entry at index of menu, of owner's menu bar; index -1: the
// menus closed.
void MenuSelected(HWND owner, HMENU menu, int index);
// Text a program drew into a window's client area with DrawText (a card face); a paint's first
// drawing replaces what the last paint drew. The bridge offers it as the window's description.
void TextDrawn(HWND hwnd, const char* text, int length);
void PaintBegun(HWND hwnd);

}  // namespace a11y
