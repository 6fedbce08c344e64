// The review schedule's files, through the platform's DOS calls: its settings in .\drillo.ini
// (section Review), and each card list's review log in the state folder (GetStateFolder), named by
// the list's key. A list whose cards changed finds the log that holds most of them and takes it
// over under its new name, so edited cards alone start afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "review_log.h"
#include "win16.h"

namespace review {

struct Settings {
    bool on = false;         // Options > Review schedule
    double retention = 0.9;  // the probability of recall the intervals aim at
    int new_limit = 20;      // new cards a day
};
Settings ReadSettings();
// Keeps the option's state in .\drillo.ini; FALSE when the file cannot be written.
bool WriteScheduleOn(bool on);

// Now in seconds since 1970. The environment variable DRILLO_TEST_TIME, for tests only, sets the clock:
// seconds since 1970, or a UTC day "YYYY-MM-DD" with an optional time "THH:MM[:SS]".
int64_t Now();
// The DRILLO_TEST_TIME form of a day and time, in seconds; false for text of another form.
bool ParseTestTime(const char* text, int64_t* seconds);

class ListLog {
public:
    ListLog() = default;
    ListLog(const ListLog&) = delete;
    ListLog& operator=(const ListLog&) = delete;
    ~ListLog();
    // Finds the log of a list with these card keys (the state folder is made when missing); false
    // when there is no state folder to keep it in. take_over: a log found by most of the cards gets
    // the list's name (otherwise it is only read).
    bool Find(const std::vector<uint64_t>& keys, bool take_over = true);
    const std::string& Path() const { return path_; }
    // The log's reviews; a missing log has none. Each damaged line is named in the debug output.
    std::vector<Entry> Read() const;
    // What the log says of each card, as Replay(Read()) gives it. The cards as replayed up to a point
    // of the log are kept beside it (NAME.STA, a cache that may be deleted), so only the reviews added
    // since are replayed; it is made again when it does not fit the log or lags far behind.
    Histories Replayed(const Scheduler& scheduler) const;
    // Adds the reviews at the end and puts them on the disk; false when the file cannot be written.
    bool Append(const std::vector<Entry>& entries) const;

private:
    void CloseFound() const;
    std::string folder_, path_;
    mutable HFILE found_ = HFILE_ERROR;  // the log as Find opened it, until the replay that reads it
};

}  // namespace review
