// sndPlaySound and MessageBeep over the display driver's audio.
#include <string>
#include <vector>

#include "display/driver.h"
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

bool LoadWaveFile(LPCSTR name, display::Wave* wave) {
    std::string file = SoundFileName(name);
    OFSTRUCT of;
    HFILE hf = OpenFile(file.c_str(), &of, OF_READ);
    if (hf == HFILE_ERROR) return false;
    LONG size = _llseek(hf, 0, 2);
    bool ok = size > 0 && size <= kMaxWaveFile && _llseek(hf, 0, 0) == 0;
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(size_t(size));
        ok = _hread(hf, bytes.data(), size) == size;
    }
    _lclose(hf);
    return ok && media::ReadWave(bytes.data(), bytes.size(), wave, nullptr);
}

bool ReadWaveImage(LPCSTR image, display::Wave* wave) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image);
    size_t size = media::WaveImageSize(bytes);
    return size != 0 && media::ReadWave(bytes, size, wave, nullptr);
}

bool Play(const display::Wave& wave, bool sync) {
    display::DisplayDriver* driver = display::Current();
    return driver && driver->play_wave && driver->play_wave(wave, sync);
}

// The sound played in place of one that cannot be: WIN.INI's SystemDefault, else a beep.
void PlayDefault(bool sync) {
    display::Wave wave;
    if (LoadWaveFile("SystemDefault", &wave) && Play(wave, sync)) return;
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
    bool loaded = (flags & SND_MEMORY) ? ReadWaveImage(name, &wave) : LoadWaveFile(name, &wave);
    wave.loop = !sync && (flags & SND_LOOP);
    if (loaded && Play(wave, sync)) return TRUE;
    if (!(flags & SND_NODEFAULT)) PlayDefault(sync);
    return FALSE;
}

void MessageBeep(UINT type) {
    display::DisplayDriver* driver = display::Current();
    if (driver && driver->beep) driver->beep(type);
}
