// SDL audio: one output device, fed the converted samples of the sound playing.
#include "display/sdl/sdl_audio.h"

#include "display/sdl/host_allocations.h"

#include <SDL.h>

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
    std::string padded = wave.data + std::string(size_t(wave.rate / 10 + 4096) * in_frame, wave.bits == 8 ? '\x80' : '\0');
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Feed;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &output, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
    // Some back ends cannot count their devices (-1) yet open the default one.
    int count = SDL_GetNumAudioDevices(0);
    devices = count > 0 ? count : 1;
}

void CloseAudio() {
    if (device) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    devices = 0;
}

int AudioDevices() { return devices; }

bool PlayAudio(const Wave& wave, bool sync) {
    if (!device) return false;
    if (wave.channels < 1 || wave.channels > 2 || (wave.bits != 8 && wave.bits != 16) || wave.rate <= 0) return false;
    std::vector<Uint8> samples;
    if (!wave.data.empty() && !Convert(wave, &samples)) return false;
    // A new sound cuts the one playing short.
    SDL_LockAudioDevice(device);
    sound.swap(samples);
    looping = wave.loop && !sync;
    played = 0;
    calls_after_end = 0;
    SDL_UnlockAudioDevice(device);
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
    }
    return true;
}

void StopAudio() {
    if (!device) return;
    SDL_LockAudioDevice(device);
    sound.clear();
    looping = false;
    played = 0;
    SDL_UnlockAudioDevice(device);
}

bool AudioPlaying() {
    if (!device) return false;
    SDL_LockAudioDevice(device);
    bool playing = calls_after_end == 0 && !sound.empty();
    SDL_UnlockAudioDevice(device);
    return playing;
}

void BeepAudio() {
    if (!device) return;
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
