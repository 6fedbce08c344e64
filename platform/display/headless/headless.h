// The headless driver's controls, for the test harness. The screen lies in memory (gdi::Screen()), input
// comes only from PushEvent or the turn-taking calls, and the clock is virtual: it stands still unless
// the test advances it.
//
// Turn-taking: while turns are on, the program runs on a thread of its own, but only one side runs at a
// time. The program's wait_event, finding no input queued and its time-out not yet reached, hands control
// to the test and blocks; the test's Give/PassTime/Nudge hand control back and block until the program
// waits again (or has ended). Without turns, a wait that no input can ever end stops the process with a
// message instead of hanging.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/driver.h"

namespace display::headless {

// Forgets everything: queued input, the clock (back to 0), what was played, beeps, the clipboard, the
// cursor shape and the title; no wave output devices.
void Reset();
void SetWaveDevices(int count);
void PushEvent(const Event& event);
void AdvanceTime(uint32_t ms);
uint32_t Now();

// What the program did with the driver.
std::vector<Wave> Played();
int Beeps();
int Stops();                    // stop_wave calls
CursorShape LastCursorShape();  // the last set_cursor shape
std::string Title();            // the last set_title text
// The last set_text_input_place: where an input method would show its composition (screen
// coordinates, one pixel wide and the caret's height); left -1 before any.
RECT TextInputPlace();

// ---- Turn-taking ----------------------------------------------------------------------------------------
enum class Turn {
    Waiting,  // the program waits for input again
    Ended,    // the program has ended
    Overdue,  // the program did not come back to wait within the watchdog's real time
};

// The test thread turns turn-taking on before it starts the program's thread and gives the program the
// first turn; Start returns when the program first waits (or ends).
void BeginTurns();
// Called first thing on the program's thread: its waits hand control to the test from now on.
void EnterProgramThread();
// Called last thing on the program's thread.
void LeaveProgramThread();
Turn Start(int watchdog_ms);
// Queues an event and lets the program run until it waits with an empty queue again.
Turn Give(const Event& event, int watchdog_ms);
// Lets virtual time pass: the program runs each time its wait's time-out is reached.
Turn PassTime(uint32_t ms, int watchdog_ms);
// Lets the program look at its message queue again (after the test posted it a message): its wait
// returns as a time-out once.
Turn Nudge(int watchdog_ms);
bool ProgramEnded();
// Turns turn-taking off again (after the program's thread has ended).
void EndTurns();

}  // namespace display::headless
