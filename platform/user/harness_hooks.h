// What the test harness reads of USER beyond the public calls, to find where a person would click.
// Only the harness (platform/automation), tests and the files that answer these include it
// (scripts/check-layers.sh keeps it so).
#pragma once

#include "win16/user.h"

namespace user {

// The screen rectangle of item pos of a window's menu bar, and of item pos of the popup menu that is
// open now (the innermost); false when there is none.
bool MenuBarItemScreenRect(HWND hwnd, int pos, RECT* rect);
HMENU OpenPopupMenu();
bool OpenPopupItemScreenRect(int pos, RECT* rect);

}  // namespace user
