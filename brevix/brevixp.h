// Profile entries and programs, the last step of scripts of format above 1.10.
#pragma once

#include "win16.h"

// Reads the profile and program sections; 0, or the error code 1, 5 or 6 of the first failure.
int16_t ProfilesAndPrograms();
// Reads the next profile line and writes its entry; 0, 1 (the script has ended) or 5.
int16_t WriteProfileLine();
// Reads the next program line and starts its program; 0, 1 (the script has ended) or 6.
int16_t RunProgramLine();
