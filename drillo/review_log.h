// The review log of a card list: one line a review, "time,key,grade,seconds,check" (time in seconds
// since 1970, the card's key in 16 hex digits, grade 1..4, the seconds the card took, and 8 hex
// digits that check the rest of the line). Lines are only ever added; a damaged or cut line is
// skipped. A card is known by its texts, so the same card in a moved or copied list keeps its
// history and an edited one starts afresh.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "review_fsrs.h"

namespace review {

struct Entry {
    int64_t time = 0;  // seconds since 1970
    uint64_t key = 0;
    int grade = 0;
    int seconds = 0;
};

// A card's key: a 64-bit hash of its front and back texts (each up to its terminator, at most 21 bytes).
uint64_t CardKey(const char* front, const char* back);
// The same of a card's two text fields, each read whole.
const size_t kCardTextField = 21;
uint64_t CardKeyOfFields(const char (&front)[kCardTextField], const char (&back)[kCardTextField]);
// A list's key: a 32-bit hash of its cards' keys, whatever their order or repeats.
uint32_t ListKey(const std::vector<uint64_t>& keys);

// Where each of a list's keys first stands, found in constant time (open addressing over places in
// the list): a drill looks up every card of the list, and a sort of them would cost more than the
// rest of the choice. The keys must outlive it.
class KeyPlaces {
public:
    explicit KeyPlaces(const std::vector<uint64_t>& keys);
    // The first place of key in the list; -1 when it is not there.
    int Find(uint64_t key) const;
    // Whether place i holds the first of its key (false for a repeat).
    bool First(size_t i) const { return first_[i]; }

private:
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    const std::vector<uint64_t>& keys_;
    std::vector<int32_t> slots_;  // a place in keys_, -1 for none
    std::vector<bool> first_;
    int shift_ = 0;
};

// The line of one review, its newline included.
std::string FormatEntry(const Entry& entry);
// The entries of a log's bytes in their order; each line that is not one (damaged, cut, of another
// form) is skipped, its number added to *bad when bad is given.
std::vector<Entry> ParseLog(const char* data, size_t size, std::vector<int>* bad = nullptr);

// What the log says of one card: its memory after every review replayed, and its first review.
struct History {
    Memory memory;
    int64_t first_review = 0;  // seconds; 0 for a new card
};
// The histories of a list's cards by key, kept sorted in one block: a list's few hundred cards are
// looked up at every drill, and loaded in order from the log's cache.
class Histories {
public:
    using Item = std::pair<uint64_t, History>;
    using const_iterator = std::vector<Item>::const_iterator;
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_iterator find(uint64_t key) const;
    size_t count(uint64_t key) const { return find(key) != end(); }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    void reserve(size_t n) { items_.reserve(n); }
    // The card's history, made new (and empty) when it has none.
    History& operator[](uint64_t key);

private:
    std::vector<Item> items_;
};
// Replays the entries through the scheduler, in their order, into each card's history.
Histories Replay(const std::vector<Entry>& entries, const Scheduler& scheduler);
// The same onto histories replayed before.
void ReplayOnto(Histories* histories, const std::vector<Entry>& entries, const Scheduler& scheduler);

}  // namespace review
