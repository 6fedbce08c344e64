// Fuzzes the RIFF/WAVE reader that sndPlaySound runs over every sound file. Seeds: corpus/fuzz_wave_file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::Wave wave;
    std::string error;
    if (media::ReadWave(data, size, &wave, &error)) {
        // What was read must be whole frames of the format it claims.
        size_t frame = size_t(wave.channels) * size_t(wave.bits / 8);
        if (frame == 0 || wave.data.size() % frame != 0 || wave.data.size() > size) __builtin_trap();
    }
    return 0;
}
