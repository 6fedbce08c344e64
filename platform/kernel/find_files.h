// The DOS directory search with two choices more than FindDosFirst, so that a directory list does
// not ask the host about every entry of the folder when the listing knows what it needs: directories
// alone, and names and kinds alone (no sizes, no read-only bits).
#pragma once

#include "win16/kernel.h"

namespace kernel {

struct FindChoice {
    bool directories_only = false;
    bool names_and_kinds = false;  // size 0 and no FA_RDONLY, unless the entry had to be looked at
};

int FindDosEntries(LPCSTR pattern, UINT attrib, FindChoice choice, DOSFINDDATA* data);

}  // namespace kernel
