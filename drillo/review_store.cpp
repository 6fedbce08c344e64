#include "review_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "win16.h"

namespace review {

namespace {

const char kIni[] = ".\\drillo.ini";
const char kSection[] = "Review";

// The whole file at a DOS path; false when it cannot be opened.
bool ReadWhole(const std::string& path, std::string* data) {
    OFSTRUCT of;
    HFILE hf = OpenFile(path.c_str(), &of, OF_READ);
    if (hf == HFILE_ERROR) return false;
    const LONG size = _llseek(hf, 0, 2);
    bool ok = size >= 0 && _llseek(hf, 0, 0) == 0;
    if (ok) {
        data->resize(size_t(size));
        ok = size == 0 || _hread(hf, data->data(), size) == size;
    }
    _lclose(hf);
    return ok;
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Digits of text at [at, at + n) into *value.
bool Digits(const char* text, size_t at, size_t n, int64_t* value) {
    *value = 0;
    for (size_t i = at; i < at + n; i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

Settings ReadSettings() {
    Settings s;
    s.on = GetPrivateProfileInt(kSection, "schedule", 0, kIni) == 1;
    s.new_limit = int(GetPrivateProfileInt(kSection, "newcards", 20, kIni));
    if (s.new_limit > 9999) s.new_limit = 20;
    char value[21] = {};
    GetPrivateProfileString(kSection, "retention", "0.9", value, sizeof value, kIni);
    char* end = nullptr;
    const double r = std::strtod(value, &end);
    if (end != value && r > 0 && r < 1) s.retention = r;
    return s;
}

bool WriteScheduleOn(bool on) { return WritePrivateProfileString(kSection, "schedule", on ? "1" : "0", kIni); }

bool ParseTestTime(const char* text, int64_t* seconds) {
    const size_t n = std::strlen(text);
    int64_t v = 0;
    if (n > 0 && n <= 12 && Digits(text, 0, n, &v)) {
        *seconds = v;
        return true;
    }
    int64_t y, mo, d, h = 0, mi = 0, s = 0;
    if (n < 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, &y) || !Digits(text, 5, 2, &mo) ||
        !Digits(text, 8, 2, &d) || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    if (n > 10) {
        if ((n != 16 && n != 19) || text[10] != 'T' || text[13] != ':' || !Digits(text, 11, 2, &h) ||
            !Digits(text, 14, 2, &mi) || (n == 19 && (text[16] != ':' || !Digits(text, 17, 2, &s))) || h > 23 ||
            mi > 59 || s > 59)
            return false;
    }
    *seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

int64_t Now() {
    const char* test = std::getenv("DRILLO_TEST_TIME");
    int64_t seconds = 0;
    if (test && test[0]) {
        if (ParseTestTime(test, &seconds)) return seconds;
        OutputDebugString(
            "drillo: DRILLO_TEST_TIME is no time (seconds, or YYYY-MM-DD[THH:MM[:SS]]); the clock is used");
    }
    return GetCalendarTime();
}

bool ListLog::Find(const std::vector<uint64_t>& keys, bool take_over) {
    // The folder is asked for once while the variables that name it stay as they are, and again when
    // the log is not in it (the folder may have gone: it is made again).
    static std::string named_by, folder;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string names = std::string(xdg ? xdg : "") + '\0' + (home ? home : "");
    char name[16];
    wsprintfn(name, sizeof name, "%08lX.LOG", DWORD(ListKey(keys)));
    CloseFound();
    // The log is looked for by opening it, and kept open for the replay that follows.
    OFSTRUCT of;
    if (!folder.empty() && names == named_by) {
        folder_ = folder;
        path_ = folder_ + "\\" + name;
        found_ = OpenFile(path_.c_str(), &of, OF_READ);
        if (found_ != HFILE_ERROR) return true;
    }
    char dos[OFS_MAXPATHNAME];
    if (GetStateFolder("drillo", dos, sizeof dos) != 0) return false;
    folder = dos;
    named_by = names;
    folder_ = folder;
    path_ = folder_ + "\\" + name;
    if (GetDosFileAttributes(path_.c_str()) != 0xFFFFFFFF) return true;  // there, though it cannot be read

    // No log of these very cards: the one that holds most of them, when that is at least half.
    const std::unordered_set<uint64_t> wanted(keys.begin(), keys.end());
    std::string best;
    size_t best_shared = 0;
    DOSFINDDATA found;
    if (FindDosFirst((folder_ + "\\*.LOG").c_str(), 0, &found) == 0) {
        do {
            const std::string candidate = folder_ + "\\" + found.name;
            std::string data;
            if (!ReadWhole(candidate, &data)) continue;
            std::unordered_set<uint64_t> shared;
            for (const Entry& e : ParseLog(data.data(), data.size()))
                if (wanted.count(e.key)) shared.insert(e.key);
            if (shared.size() > best_shared) {
                best_shared = shared.size();
                best = candidate;
            }
        } while (FindDosNext(&found) == 0);
        FindDosClose(&found);
    }
    if (best.empty() || best_shared * 2 < wanted.size()) return true;
    // Kept under its old name when it is only read or cannot be renamed.
    if (!take_over || RenameDosFile(best.c_str(), path_.c_str()) != 0) path_ = best;
    else DeleteDosFile((best.substr(0, best.size() - 4) + ".STA").c_str());  // the old name's cache
    return true;
}

std::vector<Entry> ListLog::Read() const {
    std::string data;
    if (path_.empty() || !ReadWhole(path_, &data)) return {};
    std::vector<int> bad;
    std::vector<Entry> entries = ParseLog(data.data(), data.size(), &bad);
    for (int line : bad) {
        char text[OFS_MAXPATHNAME + 64];
        wsprintfn(text, sizeof text, "drillo: %s: line %d is no review (damaged or cut); skipped", path_.c_str(), line);
        OutputDebugString(text);
    }
    return entries;
}

bool ListLog::Append(const std::vector<Entry>& entries) const {
    if (path_.empty()) return false;
    if (entries.empty()) return true;
    std::string lines;
    for (const Entry& e : entries) lines += FormatEntry(e);
    OFSTRUCT of;
    HFILE hf = OpenFile(path_.c_str(), &of, OF_READWRITE);
    if (hf == HFILE_ERROR) hf = OpenFile(path_.c_str(), &of, OF_CREATE | OF_READWRITE);
    if (hf == HFILE_ERROR) return false;
    const LONG size = _llseek(hf, 0, 2);
    bool ok = size >= 0;
    if (ok && size > 0) {
        // A line cut by a crash ends here: the new lines start on a line of their own.
        char last = '\n';
        ok = _llseek(hf, size - 1, 0) == size - 1 && _lread(hf, &last, 1) == 1 && _llseek(hf, 0, 2) == size;
        if (last != '\n') lines.insert(lines.begin(), '\n');
    }
    ok = ok && _hwrite(hf, lines.data(), LONG(lines.size())) == LONG(lines.size()) && CommitDosFile(hf) == 0;
    return _lclose(hf) == 0 && ok;
}

}  // namespace review

namespace review {

namespace {

// The cache of replayed cards: a header, then a record a card, in the host's own byte order (the
// cache never leaves the machine; another form is simply made again).
struct SnapshotHeader {
    char magic[8];
    uint64_t log_size;   // the log up to the end of a whole line
    uint32_t log_check;  // a hash of the log's first and last 64 bytes before log_size
    uint32_t count;
    double retention;
};
struct SnapshotCard {
    uint64_t key;
    int64_t due, last_review, first_review;
    double stability, difficulty;
    int32_t state, step, scheduled_days, reps, lapses, unused;
};
const char kMagic[8] = {'D', 'R', 'L', 'S', 'T', 'A', '1', '\0'};
// The replayed tail beyond which the cache is made again: each drill replays the tail (about 0.5 us a
// review), and each new cache costs two syncs of the disk.
const uint64_t kLagLimit = 16 * 1024;

uint32_t Fnv32(const std::string& bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Bytes [at, at + count) of an open file; false when they cannot all be read.
bool ReadAt(HFILE hf, LONG at, LONG count, std::string* bytes) {
    bytes->resize(size_t(count));
    return _llseek(hf, at, 0) == at && (count == 0 || _hread(hf, bytes->data(), count) == count);
}

// The check of the log up to size, from the log's first bytes (head, read when it was opened: at
// least the first 64 of size) and its last 64 before size, read here.
uint32_t LogCheck(HFILE hf, const std::string& head, uint64_t size) {
    std::string tail;
    const LONG n = LONG(std::min<uint64_t>(size, 64));
    if (size_t(n) > head.size() || !ReadAt(hf, LONG(size) - n, n, &tail)) return 0;
    return Fnv32(head.substr(0, size_t(n)) + tail);
}

std::string SnapshotPath(const std::string& log_path) { return log_path.substr(0, log_path.size() - 4) + ".STA"; }

// The cache is read by its header and then its cards, one byte more asked for to tell that nothing
// follows them.
bool LoadSnapshot(const std::string& path, double retention, SnapshotHeader* header, Histories* histories) {
    OFSTRUCT of;
    HFILE hf = OpenFile(path.c_str(), &of, OF_READ);
    if (hf == HFILE_ERROR) return false;
    std::unique_ptr<SnapshotCard[]> cards;  // left unset: every byte is read into it
    bool ok = _hread(hf, header, sizeof *header) == LONG(sizeof *header) &&
              std::memcmp(header->magic, kMagic, sizeof kMagic) == 0 && header->retention == retention &&
              header->count <= (1u << 20);
    if (ok) {
        const LONG size = LONG(header->count * sizeof(SnapshotCard));
        cards.reset(new SnapshotCard[header->count + 1]);
        ok = _hread(hf, cards.get(), size + 1) == size;
    }
    _lclose(hf);
    if (!ok) return false;
    histories->reserve(header->count);
    for (uint32_t i = 0; i < header->count; i++) {
        const SnapshotCard& c = cards[i];
        History& h = (*histories)[c.key];
        h.first_review = c.first_review;
        h.memory = {c.state, c.stability,      c.difficulty, c.due,   c.last_review,
                    c.step,  c.scheduled_days, c.reps,       c.lapses};
    }
    return true;
}

void SaveSnapshot(const std::string& path, SnapshotHeader header, const Histories& histories) {
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.count = uint32_t(histories.size());
    std::string data(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& [key, h] : histories) {
        const Memory& m = h.memory;
        const SnapshotCard c = {key,     m.due,  m.last_review,    h.first_review, m.stability, m.difficulty,
                                m.state, m.step, m.scheduled_days, m.reps,         m.lapses,    0};
        data.append(reinterpret_cast<const char*>(&c), sizeof c);
    }
    int error = 0;
    HFILE hf = OpenReplacement(path.c_str(), &error);
    if (hf == HFILE_ERROR) return;
    if (_hwrite(hf, data.data(), LONG(data.size())) == LONG(data.size())) CommitReplacement(hf);
    else DiscardReplacement(hf);
}

void ReportDamage(const std::string& path, const std::vector<int>& bad, uint64_t from) {
    for (int line : bad) {
        char text[OFS_MAXPATHNAME + 96];
        wsprintfn(text, sizeof text, "drillo: %s: line %d after byte %lu is no review (damaged or cut); skipped",
                  path.c_str(), line, DWORD(from));
        OutputDebugString(text);
    }
}

}  // namespace

ListLog::~ListLog() { CloseFound(); }

void ListLog::CloseFound() const {
    if (found_ != HFILE_ERROR) _lclose(found_);
    found_ = HFILE_ERROR;
}

Histories ListLog::Replayed(const Scheduler& scheduler) const {
    Histories histories;
    if (path_.empty()) return histories;
    // The log as Find opened it, once; then by its name, as it is now.
    HFILE hf = found_;
    found_ = HFILE_ERROR;
    OFSTRUCT of;
    if (hf == HFILE_ERROR) hf = OpenFile(path_.c_str(), &of, OF_READ);
    if (hf == HFILE_ERROR) return histories;
    std::string head(64, '\0');
    const LONG head_got = _hread(hf, head.data(), LONG(head.size()));
    head.resize(head_got > 0 ? size_t(head_got) : 0);
    const LONG size = _llseek(hf, 0, 2);
    SnapshotHeader header = {};
    const std::string snapshot = SnapshotPath(path_);
    uint64_t from = 0;
    if (size > 0 && LoadSnapshot(snapshot, scheduler.retention(), &header, &histories) &&
        header.log_size <= uint64_t(size) && header.log_check == LogCheck(hf, head, header.log_size)) {
        from = header.log_size;
    } else {
        histories.clear();
    }
    if (size < 0 || uint64_t(size) == from) {  // the cache holds the whole log: nothing more to read
        _lclose(hf);
        return histories;
    }
    std::string tail;
    if (!ReadAt(hf, LONG(from), LONG(size - LONG(from)), &tail)) {
        _lclose(hf);
        return histories;
    }
    std::vector<int> bad;
    ReplayOnto(&histories, ParseLog(tail.data(), tail.size(), &bad), scheduler);
    ReportDamage(path_, bad, from);
    // The cache is made again up to the last whole line once the tail is long.
    const size_t whole = tail.rfind('\n');
    if (whole != std::string::npos && (from == 0 || whole + 1 > kLagLimit)) {
        header.log_size = from + whole + 1;
        header.log_check = LogCheck(hf, head, header.log_size);
        header.retention = scheduler.retention();
        _lclose(hf);
        // A cut last line is not in the cache: replayed again, it counts once it is whole.
        if (whole + 1 == tail.size()) SaveSnapshot(snapshot, header, histories);
        return histories;
    }
    _lclose(hf);
    return histories;
}

}  // namespace review
