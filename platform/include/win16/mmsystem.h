// MMSYSTEM: wave output.
#pragma once

#include "types.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

UINT waveOutGetNumDevs();
// Plays a PCM wave file found by the file search (or, with SND_MEMORY, a wave image in memory).
// A null name stops what is playing.
BOOL sndPlaySound(LPCSTR name, UINT flags);
