// What WinExec does to find a program, for the platform's other users of command lines.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace kernel {

// The words of a command line, split at blanks and tabs.
std::vector<std::string> CommandWords(const std::string& text);
// The host path of a command's program (a DOS path through the drive map, or a bare name along the
// search order; ".EXE" added when it has no extension): 0, or WinExec's error value (2 not found,
// 3 path not found).
UINT FindProgram(const std::string& name, std::string* host);
// Whether the host file may be started (its execute bit).
bool IsHostProgram(const std::string& host);

}  // namespace kernel
