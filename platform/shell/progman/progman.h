// The Program Manager stand-in: a hidden top-level window in every program's process that answers DDE
// initiates for service and topic "PROGMAN" and carries out CreateGroup, ShowGroup and AddItem. Its
// groups are group files in the Windows directory, listed in PROGMAN.INI's [Groups]; every item also
// becomes a freedesktop menu entry (see menu_entries.h). The setting progman=0 turns it off.
#pragma once

#include "win16/types.h"

namespace progman {

// The server's answer to an execute: DDE_FACK with kDone, else bAppReturnCode one of these.
enum Status : BYTE {
    kDone = 0,
    kBadSyntax = 1,          // the text is not a list of [Command(arguments)]
    kUnknownCommand = 2,     // a command the stand-in does not carry out
    kBadArguments = 3,       // too few or too many arguments, a number that is none, a text too long
    kBadGroupName = 4,       // empty, too long, or holding path or control characters or ".."
    kNoSuchGroup = 5,        // ShowGroup of a group that does not exist; AddItem with no group at all
    kProgramNotFound = 6,    // AddItem's program does not exist or is not a program
    kDirectoryNotFound = 7,  // AddItem's default directory does not exist
    kWriteFailed = 8,        // a group file, PROGMAN.INI or a menu entry could not be written
};

// Creates the stand-in's window unless the platform's setting progman is 0. Called at program start,
// before WinMain; the window goes with the others when the platform shuts down.
void Start();

// The stand-in's window; 0 when it does not run.
HWND ServerWindow();

}  // namespace progman
