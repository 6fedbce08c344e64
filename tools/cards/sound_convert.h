// Sounds of flash-card decks (MP3, Ogg Vorbis, WAV) made into the 16-bit PCM wave files a card plays.
#pragma once

#include <string>

namespace cards {

// The WAV file's bytes for the sound in bytes; false with *problem when it is none of the kinds above
// or cannot be decoded.
bool SoundToWav(const std::string& bytes, std::string* wav, std::string* problem);

}  // namespace cards
