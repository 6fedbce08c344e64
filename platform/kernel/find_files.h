// The DOS directory search with one choice more than FindDosFirst: directories alone, so that a
// directory list does not ask the host about every file of the folder (the listing knows their kind).
#pragma once

#include "win16/kernel.h"

namespace kernel {

int FindDosEntries(LPCSTR pattern, UINT attrib, bool directories_only, DOSFINDDATA* data);

}  // namespace kernel
