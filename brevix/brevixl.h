// The log of an unattended run (/LOG=): one line per step, each written out at once, so a run that
// ends early still leaves what it did.
#pragma once

#include <string>

#include "win16.h"

// Creates the log at path (a DOS path), replacing an older one; FALSE when it cannot be made.
BOOL OpenLog(LPCSTR path);
// Appends one line (without its line break); nothing when no log is open.
void Log(const std::string& line);
void CloseLog();
