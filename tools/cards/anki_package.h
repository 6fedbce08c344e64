// Anki packages (.apkg) read: a zip holding the collection (SQLite; collection.anki2 or .anki21 in
// the older form, zstd-compressed collection.anki21b in the current one), the media list (JSON in the
// older form, a zstd-compressed protobuf in the current one) and the media files named by number.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bounded_zip.h"
#include "input_limits.h"

struct zip;
struct zip_source;
struct zip_error;

namespace cards {

struct AnkiNoteType {
    std::string name;
    std::vector<std::string> fields;  // in their order
    int templates = 0;                // two or more: the note type makes reversed cards too
    bool cloze = false;               // a cloze note type: each cloze number of a note is a card
};

struct AnkiNote {
    int64_t id = 0;
    int64_t type = 0;
    std::vector<std::string> fields;  // HTML
    int64_t deck = 0;                 // the deck of its first card; 0 when the package says none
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
    // The same for the package file at path, read from the file as it is needed, never whole.
    bool OpenFile(const std::string& path, std::string* error);

    const std::map<int64_t, AnkiNoteType>& types() const { return types_; }
    const std::vector<AnkiNote>& notes() const { return notes_; }
    // Deck ids to their names, subdecks as "Parent::Child".
    const std::map<int64_t, std::string>& decks() const { return decks_; }
    // The review log, oldest first; empty for a package without one.
    const std::vector<AnkiReview>& reviews() const { return reviews_; }
    // The bytes of the media file of that name; false with *problem when the package lacks it.
    // Threads may ask at once: each reads through a zip handle of its own.
    bool Media(const std::string& name, std::string* bytes, std::string* problem);

private:
    bool ReadEntry(const std::string& name, std::string* bytes, std::string* problem);
    bool ReadCollection(const std::string& sqlite, std::string* error);
    bool OpenSource(struct zip_source* source, zip_error* ze, std::string* error);
    zip* TakeReader();  // a spare handle on the same package, or a new one; nullptr when none opens
    void GiveBack(zip* reader);

    zip* zip_ = nullptr;
    BoundedZip entries_{kMaxPackageUnpacked};
    std::map<std::string, std::string> refused_;  // zip entries that could not be read, to why
    std::string path_;                            // the package file, or
    const std::string* bytes_ = nullptr;          // its bytes
    std::mutex readers_mutex_;                    // for refused_ and spare_
    std::vector<zip*> spare_;
    bool current_ = false;  // the current form: the media files are zstd-compressed
    std::map<int64_t, AnkiNoteType> types_;
    std::vector<AnkiNote> notes_;
    std::vector<AnkiReview> reviews_;
    std::map<std::string, std::string> media_;  // media names to zip entry names
    std::map<int64_t, std::string> decks_;
};

// zstd-compressed bytes decompressed (any number of frames); false for damaged data or more than
// limit bytes.
bool Unzstd(const std::string& in, size_t limit, std::string* out);

}  // namespace cards
