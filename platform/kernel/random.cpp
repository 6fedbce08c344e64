// The one pseudo-random generator of the process: values 0..32767, seeded by SeedRandom. The sequence
// is the classic linear congruential one of the C runtimes of the time.
#include "win16/kernel.h"

namespace {
uint32_t state = 1;
}

void SeedRandom(UINT seed) { state = seed; }

int Random() {
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
}
