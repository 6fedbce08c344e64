// Options > Review schedule: the option, the drill of the cards that are due, and the grades of the
// flash card dialog that feed it.
#pragma once

#include <cstdint>
#include <vector>

#include "win16.h"

// At window creation: the option's state from .\drillo.ini, shown in the menu.
void ReviewStart(HWND hwnd);
// The menu command: toggles the option and keeps its state in .\drillo.ini.
void ToggleReviewSchedule(HWND hwnd);
BOOL ReviewScheduleOn();
// The Run command while the option is on: drills the cards that are due.
void CommandRunScheduled(HWND hwnd);
// The keys of the card list's cards, in order.
std::vector<uint64_t> CardKeysOfList();

// For the flash card dialog during a scheduled drill. An answer button grades the card (right Good,
// wrong Again); a card with no answer is graded on its back, where ReviewGradesBack is TRUE, by
// ReviewGrade (1 Again, 2 Hard, 3 Good, 4 Easy).
void ReviewAnswer(BOOL right);
BOOL ReviewGradesBack();
void ReviewGrade(int grade);
