// Anki packages (.apkg) written in the older form, which every Anki imports: a zip holding an SQLite
// collection.anki2 (one note type with the fields Front and Back, one deck), the JSON media list and
// the media files by number.
#pragma once

#include <string>
#include <vector>

namespace cards {

struct PackageNote {
    std::string front, back;  // HTML
};

struct PackageMedia {
    std::string name;  // as the notes name it
    std::string bytes;
};

// The package's bytes; false with *error when SQLite or the zip cannot be made.
bool WriteAnkiPackage(const std::string& deck, const std::vector<PackageNote>& notes,
                      const std::vector<PackageMedia>& media, std::string* package, std::string* error);

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace cards
