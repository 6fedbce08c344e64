// Telling the bus what changed (the a11y.h calls), and what is told once the program is idle.
#pragma once

#include "win16/types.h"

namespace a11y {

// Tells what piled up while the program was busy (a card drawn anew: the window's description).
void TellIdleChanges();
// Tells the active window and the focus again (for a screen reader that learnt of the program late).
void TellActiveAgain();
// Forgets what was told (the bridge ends).
void ForgetTold();
// A window's node was made: what later changes are told against starts now.
void NodeMade(HWND hwnd);

}  // namespace a11y
