// The one header the programs include: the Win16-style API of the platform.
#pragma once

#include "win16/types.h"
#include "win16/kernel.h"
#include "win16/gdi.h"
#include "win16/user.h"
#include "win16/mmsystem.h"
#include "win16/lzexpand.h"
#include "win16/resources.h"
#include "win16/program.h"
#include "win16/dde.h"
