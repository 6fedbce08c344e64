// Finding a file by its bare name, as Windows does.
#pragma once

#include <string>

#include "kernel/dos_path.h"

namespace kernel {

// The first existing file (not a directory) of that name along the search order: the current
// directory, the Windows directory, the system directory, the program's directory, PATH.
bool SearchForFile(const std::string& name, DosPath* found, HostEntry* host);

}  // namespace kernel
