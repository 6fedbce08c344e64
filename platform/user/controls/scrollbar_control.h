// The state of a SCROLLBAR control, for SetScrollPos and its kin with SB_CTL.
#pragma once

#include "user/controls/scroll_core.h"

namespace controls {

// The range and position of a scroll bar control; null when hwnd is not one.
ScrollState* ScrollBarControlState(HWND hwnd);
void RedrawScrollBarControl(HWND hwnd);
// Sets a window scroll bar's range without showing or hiding it: an empty range leaves it shown, greyed
// (for controls whose bar stays, as LBS_DISABLENOSCROLL asks).
void SetScrollRangeKeepingBar(HWND hwnd, int bar, int min, int max);

}  // namespace controls
