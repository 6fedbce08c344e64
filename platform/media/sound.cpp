// sndPlaySound and MessageBeep over the display driver's audio.
#include <string>
#include <vector>

#include "display/driver.h"
#include "kernel/debug_output.h"
#include "media/wave_file.h"
#include "win16/kernel.h"
#include "win16/mmsystem.h"
#include "win16/user.h"

namespace {

// Wave files larger than this are refused rather than read into memory.
constexpr LONG kMaxWaveFile = 64L * 1024 * 1024;

// A name may be an entry of WIN.INI's [sounds] section ("SystemAsterisk=chord.wav,Asterisk"): the file
// is the part before the comma.
std::string SoundFileName(LPCSTR name) {
    char entry[OFS_MAXPATHNAME + 64] = "";
    GetProfileString("sounds", name, "", entry, sizeof entry);
    std::string file = entry;
    file = file.substr(0, file.find(','));
    while (!file.empty() && file.back() == ' ') file.pop_back();
    return file.empty() ? std::string(name) : file;
}

// Reads and decodes the sound's file. A file that is there but cannot be played gives its reason in
// *why; a missing one leaves *why empty (no sound was asked of it).
bool LoadWaveFile(LPCSTR name, display::Wave* wave, std::string* why) {
    std::string file = SoundFileName(name);
    OFSTRUCT of;
    HFILE hf = OpenFile(file.c_str(), &of, OF_READ);
    if (hf == HFILE_ERROR) return false;
    LONG size = _llseek(hf, 0, 2);
    std::vector<uint8_t> bytes;
    if (size <= 0) {
        *why = "an empty file";
    } else if (size > kMaxWaveFile) {
        *why = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(kMaxWaveFile) + ")";
    } else {
        bytes.resize(size_t(size));
        if (_llseek(hf, 0, 0) != 0 || _hread(hf, bytes.data(), size) != size) *why = "cannot be read";
    }
    _lclose(hf);
    if (!why->empty()) return false;
    return media::ReadWave(bytes.data(), bytes.size(), wave, why);
}

bool ReadWaveImage(LPCSTR image, display::Wave* wave, std::string* why) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image);
    size_t size = media::WaveImageSize(bytes);
    if (size == 0) *why = "not a RIFF image";
    return size != 0 && media::ReadWave(bytes, size, wave, why);
}

// A sound refused for what it holds is told on the debug output; the caller plays the default.
void TellRefusal(const std::string& what, const std::string& why) {
    if (!why.empty()) kernel::DebugOutput("wave refused: " + what + ": " + why);
}

bool Play(const display::Wave& wave, bool sync) {
    display::DisplayDriver* driver = display::Current();
    return driver && driver->play_wave && driver->play_wave(wave, sync);
}

// The sound played in place of one that cannot be: WIN.INI's SystemDefault, else a beep.
void PlayDefault(bool sync) {
    display::Wave wave;
    std::string why;
    if (LoadWaveFile("SystemDefault", &wave, &why) && Play(wave, sync)) return;
    TellRefusal("SystemDefault", why);
    MessageBeep(0);
}

}  // namespace

BOOL sndPlaySound(LPCSTR name, UINT flags) {
    display::DisplayDriver* driver = display::Current();
    if (!name) {
        if (driver && driver->stop_wave) driver->stop_wave();
        return TRUE;
    }
    // SND_NOSTOP leaves a sound that is playing alone.
    if ((flags & SND_NOSTOP) && driver && driver->wave_playing && driver->wave_playing()) return FALSE;
    bool sync = (flags & SND_ASYNC) == 0;
    display::Wave wave;
    std::string why;
    bool loaded = (flags & SND_MEMORY) ? ReadWaveImage(name, &wave, &why) : LoadWaveFile(name, &wave, &why);
    if (!loaded) TellRefusal((flags & SND_MEMORY) ? std::string("a wave in memory") : std::string(name), why);
    wave.loop = !sync && (flags & SND_LOOP);
    if (loaded && Play(wave, sync)) return TRUE;
    if (!(flags & SND_NODEFAULT)) PlayDefault(sync);
    return FALSE;
}

void MessageBeep(UINT type) {
    display::DisplayDriver* driver = display::Current();
    if (driver && driver->beep) driver->beep(type);
}
