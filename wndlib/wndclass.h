// The class library: thin classes over the platform's handles.
#pragma once

#include "win16.h"
#include "wndbitmap.h"
#include "wnddb.h"
#include "wnddc.h"
#include "wndfile.h"
#include "wndfiledb.h"
#include "wndinst.h"
#include "wndmem.h"
#include "wndshell.h"
#include "wndstr.h"
