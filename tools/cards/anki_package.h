// Anki packages (.apkg) read: a zip holding the collection (SQLite; collection.anki2 or .anki21 in
// the older form, zstd-compressed collection.anki21b in the current one), the media list (JSON in the
// older form, a zstd-compressed protobuf in the current one) and the media files named by number.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct zip;

namespace cards {

struct AnkiNoteType {
    std::string name;
    std::vector<std::string> fields;  // in their order
    int templates = 0;                // two or more: the note type makes reversed cards too
};

struct AnkiNote {
    int64_t id = 0;
    int64_t type = 0;
    std::vector<std::string> fields;  // HTML
};

// One review of the package's review log (revlog), with the note and card template it was of.
struct AnkiReview {
    int64_t note = 0;   // the note's id
    int ord = 0;        // the card's template: 0 the note's first card, 1 its reversed one
    int64_t time = 0;   // ms since 1970
    int ease = 0;       // 1 Again .. 4 Easy; 0 for an entry that was no answer (a reschedule)
    int type = 0;       // 0 learning, 1 review, 2 relearning, 3 filtered, 4 manual
    int64_t taken = 0;  // ms the answer took
};

class AnkiPackage {
public:
    AnkiPackage() = default;
    AnkiPackage(const AnkiPackage&) = delete;
    AnkiPackage& operator=(const AnkiPackage&) = delete;
    ~AnkiPackage();

    // Reads the note types, the notes (in the order they were made) and the media list; false with
    // *error when bytes are no package this can read. The bytes must outlive the package.
    bool Open(const std::string& bytes, std::string* error);

    const std::map<int64_t, AnkiNoteType>& types() const { return types_; }
    const std::vector<AnkiNote>& notes() const { return notes_; }
    // The review log, oldest first; empty for a package without one.
    const std::vector<AnkiReview>& reviews() const { return reviews_; }
    // The bytes of the media file of that name; false with *problem when the package lacks it.
    bool Media(const std::string& name, std::string* bytes, std::string* problem);

private:
    bool ReadEntry(const std::string& name, std::string* bytes, std::string* problem);
    bool ReadCollection(const std::string& sqlite, std::string* error);

    zip* zip_ = nullptr;
    bool current_ = false;  // the current form: the media files are zstd-compressed
    std::map<int64_t, AnkiNoteType> types_;
    std::vector<AnkiNote> notes_;
    std::vector<AnkiReview> reviews_;
    std::map<std::string, std::string> media_;  // media names to zip entry names
};

// zstd-compressed bytes decompressed (any number of frames); false for damaged data or more than
// limit bytes.
bool Unzstd(const std::string& in, size_t limit, std::string* out);

}  // namespace cards
