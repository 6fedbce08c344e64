// SDL audio: one output device, fed the converted samples of the sound playing.
#include "display/sdl/sdl_audio.h"

#include "display/sdl/host_allocations.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace display::sdl {

namespace {

SDL_AudioDeviceID device = 0;
SDL_AudioSpec output;
int devices = 0;

// The sound being played, in the device's format, and how far the device has taken it. Guarded by
// the device's lock: the callback runs on SDL's audio thread.
std::vector<Uint8> sound;
bool looping = false;
size_t played = 0;
int calls_after_end = 0;  // callbacks since the last bytes were handed over: 1 means they were played

void Feed(void*, Uint8* stream, int length) {
    size_t want = size_t(length);
    size_t given = 0;
    while (given < want && !sound.empty()) {
        if (played == sound.size()) {
            if (!looping) break;
            played = 0;
        }
        size_t part = std::min(want - given, sound.size() - played);
        std::memcpy(stream + given, sound.data() + played, part);
        played += part;
        given += part;
    }
    if (given == 0) ++calls_after_end;
    std::memset(stream + given, output.silence, want - given);
}

constexpr int kBeepHz = 880;
constexpr int kBeepMs = 120;
constexpr int kBeepRate = 22050;

SDL_AudioFormat FormatOf(const Wave& wave) { return wave.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB; }

// The wave's samples in the device's format. The resampler holds back the end of what it is given,
// even when flushed: silence after the sound pushes it all out, and the result is cut back to length.
bool Convert(const Wave& wave, std::vector<Uint8>* out) {
    SDL_AudioStream* stream = SDL_NewAudioStream(FormatOf(wave), Uint8(wave.channels), wave.rate, output.format,
                                                 output.channels, output.freq);
    if (!stream) return false;
    size_t in_frame = size_t(wave.channels) * size_t(wave.bits / 8);
    size_t out_frame = size_t(SDL_AUDIO_BITSIZE(output.format) / 8) * output.channels;
    size_t frames = wave.data.size() / in_frame;
    size_t out_size = size_t(double(frames) * output.freq / wave.rate) * out_frame;
    std::string padded = wave.data +
                         std::string(size_t(wave.rate / 10 + 4096) * in_frame, wave.bits == 8 ? '\x80' : '\0');
    bool ok = SDL_AudioStreamPut(stream, padded.data(), int(padded.size())) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out->resize(size_t(SDL_AudioStreamAvailable(stream)));
        int got = SDL_AudioStreamGet(stream, out->data(), int(out->size()));
        ok = got >= 0;
        if (ok) out->resize(std::min(size_t(got), out_size));
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

// Audio libraries complain on stderr when a machine has no sound card; that is no news to the user of
// a program that plays sounds only now and then. Held around their calls, this sends it nowhere.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(2)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

bool subsystem = false;  // SDL's audio is started: the devices are counted, none need be open
Uint32 ends_at = 0;      // when the sound being played should be over (ticks), for closing the device

// The device is open only while something sounds: an open stream keeps a laptop's audio awake, shows
// the program as playing in the desktop's sound panel, and runs the callback over and over.
bool OpenDevice() {
    if (device) return true;
    if (!subsystem) return false;
    HostAllocations host_allocations;
    QuietStderr quiet;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Feed;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &output, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device) SDL_PauseAudioDevice(device, 0);
    return device != 0;
}

void CloseDevice() {
    if (!device) return;
    QuietStderr quiet;
    SDL_CloseAudioDevice(device);
    device = 0;
    sound.clear();
    looping = false;
    played = 0;
}

bool SoundOver() {
    SDL_LockAudioDevice(device);
    bool over = sound.empty() || (!looping && calls_after_end > 0);
    SDL_UnlockAudioDevice(device);
    return over;
}

// Milliseconds a number of bytes of device samples lasts.
Uint32 DurationMs(size_t bytes) {
    size_t frame = size_t(SDL_AUDIO_BITSIZE(output.format) / 8) * output.channels;
    if (frame == 0 || output.freq <= 0) return 0;
    return Uint32(bytes / frame * 1000 / size_t(output.freq));
}

}  // namespace

void OpenAudio() {
    devices = 0;
    HostAllocations host_allocations;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystem = true;
    int count = SDL_GetNumAudioDevices(0);
    if (count > 0) {
        devices = count;
        return;
    }
    // Some back ends cannot count their devices (-1) yet open the default one: try it once.
    if (count < 0 && OpenDevice()) devices = 1;
    CloseDevice();
}

void CloseAudio() {
    CloseDevice();
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
    devices = 0;
}

int AudioWakeMs() {
    if (!device) return -1;
    if (looping) return -1;  // a loop plays until it is stopped
    // Past the end, the device is asked again every 10 ms until it has taken the last bytes.
    Sint32 left = Sint32(ends_at - SDL_GetTicks());
    return left > 10 ? int(left) : 10;
}

void AudioIdle() {
    if (!device) return;
    // A device that stalls is closed all the same, two seconds after its sound should have ended.
    if (SoundOver() || (!looping && SDL_TICKS_PASSED(SDL_GetTicks(), ends_at + 2000))) CloseDevice();
}

int AudioDevices() { return devices; }

bool PlayAudio(const Wave& wave, bool sync) {
    if (wave.channels < 1 || wave.channels > 2 || (wave.bits != 8 && wave.bits != 16) || wave.rate <= 0) return false;
    if (!OpenDevice()) return false;
    std::vector<Uint8> samples;
    if (!wave.data.empty() && !Convert(wave, &samples)) return false;
    // A new sound cuts the one playing short.
    SDL_LockAudioDevice(device);
    sound.swap(samples);
    looping = wave.loop && !sync;
    played = 0;
    calls_after_end = 0;
    SDL_UnlockAudioDevice(device);
    // The device has taken the last bytes one buffer after they were handed over.
    ends_at = SDL_GetTicks() + DurationMs(sound.size()) + 1000 * Uint32(output.samples) / Uint32(output.freq) + 20;
    if (sync) {
        // Never longer than the sound could last, whatever the device does.
        Uint32 limit = SDL_GetTicks() + DurationMs(sound.size()) + 2000;
        for (;;) {
            SDL_LockAudioDevice(device);
            bool done = calls_after_end > 0;
            SDL_UnlockAudioDevice(device);
            if (done || SDL_TICKS_PASSED(SDL_GetTicks(), limit)) break;
            SDL_Delay(5);
        }
        CloseDevice();
    }
    return true;
}

void StopAudio() { CloseDevice(); }

bool AudioPlaying() {
    if (!device) return false;
    if (!SoundOver()) return true;
    CloseDevice();
    return false;
}

bool AudioOpen() { return device != 0; }

void BeepAudio() {
    if (!subsystem) return;
    Wave tone;
    tone.rate = kBeepRate;
    tone.channels = 1;
    tone.bits = 16;
    int count = kBeepRate * kBeepMs / 1000;
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < count; ++i) {
        // A short fade at both ends keeps the tone from clicking.
        double fade = std::min(1.0, std::min(i, count - 1 - i) / (kBeepRate * 0.005));
        int16_t v = int16_t(std::sin(2 * kPi * kBeepHz * i / kBeepRate) * 8000 * fade);
        tone.data.push_back(char(v & 0xFF));
        tone.data.push_back(char((v >> 8) & 0xFF));
    }
    PlayAudio(tone, false);
}

}  // namespace display::sdl
