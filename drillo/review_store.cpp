#include "review_store.h"

#include <cstdlib>
#include <cstring>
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
    char folder[OFS_MAXPATHNAME];
    if (GetStateFolder("drillo", folder, sizeof folder) != 0) return false;
    folder_ = folder;
    char name[16];
    wsprintfn(name, sizeof name, "%08lX.LOG", DWORD(ListKey(keys)));
    path_ = folder_ + "\\" + name;
    if (GetDosFileAttributes(path_.c_str()) != 0xFFFFFFFF) return true;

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
