// What the tests read of the help viewer beyond what WinHelp shows: the topic view, its jumps and the
// history. Only tests and the two files that answer it include it (scripts/check-layers.sh keeps it so).
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace help {

HWND TopicView();       // the child window the topic is drawn in; its text is the title
int SelectedHotspot();  // the jump chosen with Tab, or -1
int HotspotCount();
// Where the first piece of a jump lies on the screen; false when that jump is not in view.
bool HotspotScreenRect(int hotspot, RECT* rect);
std::vector<std::string> HistoryTitles();  // most recent first

}  // namespace help
