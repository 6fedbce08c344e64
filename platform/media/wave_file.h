// The RIFF/WAVE reader: PCM sounds, 8-bit unsigned or 16-bit signed, mono or stereo, any rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/driver.h"

namespace media {

// Decodes a whole wave file held in memory. Chunks may come in any order; odd-sized chunks are padded
// to an even length. Fails, with a one-line reason in error, on a damaged file or one that is not PCM;
// never reads outside data[0, size).
bool ReadWave(const uint8_t* data, size_t size, display::Wave* wave, std::string* error);

// The size of the wave image starting at data, as its RIFF header gives it (the header's 8 bytes
// included), for an image in memory whose size no one passed; 0 when it is no RIFF image.
size_t WaveImageSize(const uint8_t* header);

}  // namespace media
