// The registered resources' lookups, for USER's own use (LoadMenu, DialogBox, LoadIcon, ...): null when
// there is no such resource.
#pragma once

#include "win16/resources.h"

const MENURESDEF* FindMenuResource(LPCSTR name);
const ACCELRESDEF* FindAcceleratorResource(LPCSTR name);
const DLGTEMPLATEDEF* FindDialogResource(LPCSTR name);
const IMAGERESDEF* FindBitmapResource(LPCSTR name);
const IMAGERESDEF* FindIconResource(LPCSTR name);
LPCSTR FindStringResource(UINT id);
// Compares a resource name with a wanted one: numbers with numbers, strings without regard to case.
bool ResourceNameMatches(LPCSTR have, LPCSTR want);
