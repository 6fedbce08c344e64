// The class library: thin classes over the platform's handles.
#pragma once

#include "win16.h"
#include "wndbitmap.h"
#include "wndcolor.h"
#include "wnddb.h"
#include "wnddc.h"
#include "wnddde.h"
#include "wndfile.h"
#include "wndfiledb.h"
#include "wndgrad.h"
#include "wndinst.h"
#include "wndmem.h"
#include "wndshell.h"
#include "wndstr.h"
#include "wndtimer.h"
