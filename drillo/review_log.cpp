// The review log's lines, read and written by hand: a log of 100,000 reviews is read at every drill.
#include "review_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace review {

namespace {

// Keys are hashed eight bytes at a step: they are worked out for every card at every drill.
uint64_t Mix(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

uint32_t Fnv32(const char* bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; i++) hash = (hash ^ uint8_t(bytes[i])) * 16777619u;
    return hash;
}

// A decimal number of the field [at, end): false for anything else, or more than max.
bool Decimal(const char* at, const char* end, int64_t max, int64_t* value) {
    if (at == end || end - at > 18 || (end - at > 1 && *at == '0')) return false;  // one way to write each
    int64_t v = 0;
    for (; at < end; at++) {
        if (*at < '0' || *at > '9') return false;
        v = v * 10 + (*at - '0');
    }
    if (v > max) return false;
    *value = v;
    return true;
}

bool Hex(const char* at, const char* end, size_t digits, uint64_t* value) {
    if (size_t(end - at) != digits) return false;
    uint64_t v = 0;
    for (; at < end; at++) {
        const char c = *at;
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | uint64_t(d);
    }
    *value = v;
    return true;
}

bool ParseLine(const char* line, const char* end, Entry* entry) {
    const char* fields[6];
    int count = 0;
    fields[count++] = line;
    for (const char* c = line; c < end && count < 6; c++)
        if (*c == ',') fields[count++] = c + 1;
    if (count != 5) return false;
    const char* check_at = fields[4];
    uint64_t check = 0, key = 0;
    int64_t time = 0, grade = 0, seconds = 0;
    if (!Hex(check_at, end, 8, &check) || Fnv32(line, size_t(check_at - 1 - line)) != check) return false;
    if (!Decimal(fields[0], fields[1] - 1, int64_t(1) << 40, &time) || !Hex(fields[1], fields[2] - 1, 16, &key) ||
        !Decimal(fields[2], fields[3] - 1, kEasy, &grade) || grade < kAgain ||
        !Decimal(fields[3], fields[4] - 1, 1 << 30, &seconds))
        return false;
    entry->time = time;
    entry->key = key;
    entry->grade = int(grade);
    entry->seconds = int(seconds);
    return true;
}

// A card field's text hashed as its words of eight bytes, the bytes from its terminator on taken as 0,
// and then its length. The words are read whole and masked, with no loop over the bytes: every card
// is keyed at every drill.
uint64_t MixField(uint64_t hash, const char (&field)[kCardTextField]) {
    // Each word loaded straight from the field (the last from its final eight bytes, shifted down to
    // bytes 16..20): a copy to the stack first stalls the loads that follow it.
    uint64_t words[3];
    std::memcpy(&words[0], field, 8);
    std::memcpy(&words[1], field + 8, 8);
    std::memcpy(&words[2], field + kCardTextField - 8, 8);
    words[2] >>= 8 * (24 - kCardTextField);
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    size_t length = kCardTextField;
    for (size_t w = 0; w < 3; w++) {
        const uint64_t word = w == 2 ? words[w] | ~0ull << 40 : words[w];  // past the field: no terminator
        const uint64_t zeros = (word - ones) & ~word & highs;              // its lowest bit: the first 0
        if (zeros) {
            length = w * 8 + size_t(__builtin_ctzll(zeros)) / 8;
            break;
        }
    }
    if (length < kCardTextField) {
        const size_t bytes = length % 8;
        words[length / 8] &= bytes ? ~0ull >> (64 - 8 * bytes) : 0;
    }
    for (size_t i = 0; i < length; i += 8) hash = Mix(hash, words[i / 8]);
    return Mix(hash, length);
}

}  // namespace

uint64_t CardKeyOfFields(const char (&front)[kCardTextField], const char (&back)[kCardTextField]) {
    return MixField(MixField(0x6472696C6C6F6B65ull, front), back);
}

uint64_t CardKey(const char* front, const char* back) {
    char f[kCardTextField] = {}, b[kCardTextField] = {};
    for (size_t i = 0; i < kCardTextField && front[i]; i++) f[i] = front[i];
    for (size_t i = 0; i < kCardTextField && back[i]; i++) b[i] = back[i];
    return CardKeyOfFields(f, b);
}

KeyPlaces::KeyPlaces(const std::vector<uint64_t>& keys) : keys_(keys), first_(keys.size(), false) {
    int bits = 4;
    while ((size_t(1) << bits) < keys.size() * 2) bits++;
    slots_.assign(size_t(1) << bits, -1);
    shift_ = 64 - bits;
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < keys.size(); i++) {
        size_t at = Home(keys[i]);
        while (slots_[at] >= 0 && keys[size_t(slots_[at])] != keys[i]) at = (at + 1) & mask;
        if (slots_[at] >= 0) continue;
        slots_[at] = int32_t(i);
        first_[i] = true;
    }
}

int KeyPlaces::Find(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = Home(key);; at = (at + 1) & mask) {
        if (slots_[at] < 0 || keys_[size_t(slots_[at])] == key) return slots_[at];
    }
}

// A sum of the distinct keys, each mixed first, so that neither their order nor a sort counts.
uint32_t ListKey(const std::vector<uint64_t>& keys) {
    const KeyPlaces places(keys);
    uint64_t sum = 0, distinct = 0;
    for (size_t i = 0; i < keys.size(); i++) {
        if (!places.First(i)) continue;
        sum += Mix(0x6C6973746B657973ull, keys[i]);
        distinct++;
    }
    const uint64_t hash = Mix(sum, distinct);
    return uint32_t(hash ^ (hash >> 32));
}

std::string FormatEntry(const Entry& entry) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%lld,%016llx,%d,%d", static_cast<long long>(entry.time),
                                static_cast<unsigned long long>(entry.key), entry.grade, entry.seconds);
    if (n <= 0 || size_t(n) >= sizeof line - 10) return std::string();
    std::snprintf(line + n, sizeof line - size_t(n), ",%08x\n", unsigned(Fnv32(line, size_t(n))));
    return line;
}

std::vector<Entry> ParseLog(const char* data, size_t size, std::vector<int>* bad) {
    std::vector<Entry> entries;
    entries.reserve(size / 40);
    const char* end = data + size;
    int number = 0;
    for (const char* line = data; line < end;) {
        number++;
        const char* stop = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        const bool whole = stop != nullptr;  // a last line without its newline was cut
        if (!stop) stop = end;
        Entry entry;
        if (whole && ParseLine(line, stop, &entry)) entries.push_back(entry);
        else if (bad) bad->push_back(number);
        line = stop + 1;
    }
    return entries;
}

Histories::const_iterator Histories::find(uint64_t key) const {
    const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                     [](const Item& item, uint64_t k) { return item.first < k; });
    return it != items_.end() && it->first == key ? it : items_.end();
}

History& Histories::operator[](uint64_t key) {
    if (items_.empty() || items_.back().first < key) return items_.emplace_back(key, History()).second;
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, uint64_t k) { return item.first < k; });
    if (it == items_.end() || it->first != key) it = items_.insert(it, Item(key, History()));
    return it->second;
}

Histories Replay(const std::vector<Entry>& entries, const Scheduler& scheduler) {
    Histories histories;
    ReplayOnto(&histories, entries, scheduler);
    return histories;
}

void ReplayOnto(Histories* histories, const std::vector<Entry>& entries, const Scheduler& scheduler) {
    for (const Entry& e : entries) {
        History& h = (*histories)[e.key];
        if (!h.first_review) h.first_review = e.time;
        h.memory = scheduler.Review(h.memory, e.time * 1000, e.grade);
    }
}

}  // namespace review
