// The templates of the file dialogs, "FILEOPENDB" and "FILESAVEASDB".
#pragma once

#include "win16.h"

extern const DLGTEMPLATEDEF kFileOpenDB;
extern const DLGTEMPLATEDEF kFileSaveasDB;
