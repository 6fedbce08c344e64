// Pictures of flash-card decks (PNG, JPEG, GIF; BMP kept as it is) made into the 24-bit BMP files a
// card shows, no larger than 640x480, the aspect kept.
#pragma once

#include <string>

namespace cards {

// The BMP file's bytes for the picture in bytes; false with *problem when it is none of the kinds
// above or cannot be decoded.
bool PictureToBmp(const std::string& bytes, std::string* bmp, std::string* problem);

}  // namespace cards
