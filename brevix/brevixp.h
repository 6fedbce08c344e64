// Profile entries and programs, the last step of scripts of format above 1.10.
#pragma once

#include "win16.h"

// Reads the profile and program sections; 0, or the error code 1, 5 or 6 of the first failure.
int16_t ProfilesAndPrograms();
// Reads the next profile line and writes its entry; 0, 1 (the script has ended) or 5.
int16_t WriteProfileLine();
// The fields of a profile line (each field size bytes): section, key, value (in double quotes it may
// hold commas), file; the number of fields found, 0 to 4.
int SplitProfileLine(LPCSTR line, LPSTR section, LPSTR key, LPSTR value, LPSTR file, int size);
// The command and the show field of a program line (each size bytes).
void SplitProgramLine(LPCSTR line, LPSTR command, LPSTR show, int size);
// Reads the next program line and starts its program; 0, 1 (the script has ended) or 6.
int16_t RunProgramLine();
