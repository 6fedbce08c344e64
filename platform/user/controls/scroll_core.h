// What the scroll bar control and the window scroll bars share: the range and position, the parts of
// a bar, and the tracking of a mouse press (arrows with auto-repeat, page areas, thumb drag).
#pragma once

#include <functional>

#include "win16/user.h"

namespace controls {

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool visible = true;
};

// Keeps pos inside the range.
void ClampScroll(ScrollState* s);

// The part of a bar (rect in any coordinates) under pt: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
// SB_THUMBTRACK for the thumb, or -1.
int ScrollHitTest(const RECT& bar, bool vertical, const ScrollState& s, POINT pt);

// The position a thumb dragged to `along` pixels from the shaft's start stands for.
int ScrollPosFromThumb(const RECT& bar, bool vertical, const ScrollState& s, int along);

// A press on a bar to follow until the button is released.
struct ScrollTrack {
    HWND capture;  // the window that takes the mouse while the press lasts
    HWND notify;   // receives WM_VSCROLL / WM_HSCROLL
    bool vertical;
    HWND control;       // the scroll bar control (high word of lParam), 0 for a window bar
    RECT bar;           // the bar in screen coordinates
    ScrollState state;  // the range and position at the press
    // Draws the bar with a part shown held (-1 none) and the thumb at pos.
    std::function<void(int pressed_part, int pos)> redraw;
    // The position now (the receiver may change it while the bar repeats).
    std::function<ScrollState()> current;
};

// Follows a press at screen point pt: sends the scroll codes (repeating while held over an arrow or a
// page area), drags the thumb with SB_THUMBTRACK and ends with SB_THUMBPOSITION, then SB_ENDSCROLL.
// Returns when the button is released.
void TrackScrollPress(const ScrollTrack& track, POINT pt);

// The scroll code of a key on a focused bar (either pair of arrows works on either kind of bar);
// false for keys a bar does not use.
bool ScrollCodeForKey(int vk, int* code);

}  // namespace controls
