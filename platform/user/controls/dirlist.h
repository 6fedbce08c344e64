// Directory listings in list boxes and combo boxes (LB_DIR, CB_DIR and the DlgDir calls).
#pragma once

#include "win16/user.h"

namespace controls {

// Adds to a list (add_message LB_ADDSTRING or CB_ADDSTRING) the entries of the current directory that
// match pattern and the kinds in attrs (DDL_ flags): files by name, directories as "[NAME]" and drives as
// "[-c-]". Returns the index of the last entry added, or LB_ERR when none was.
int AddDirectoryEntries(HWND list, UINT add_message, UINT attrs, LPCSTR pattern);

}  // namespace controls
