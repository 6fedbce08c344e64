// Starting a program with the shell's services: the platform's windows that live in every program's
// process (the Program Manager stand-in) come up before WinMain runs.
#pragma once

#include "display/driver.h"
#include "win16/program.h"

namespace shell {

// user::RunProgram with the shell's services started before WinMain.
int RunProgram(WINMAINPROC winmain, const RESOURCETABLE* resources, const char* cmdline,
               display::DisplayDriver* driver);

}  // namespace shell
