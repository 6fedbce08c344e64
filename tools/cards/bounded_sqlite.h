// A package's SQLite collection opened from its bytes in memory, bounded: defensive mode and no
// trusted schema; temporary tables in memory; a hard limit on SQLite's heap, on the length of a value
// and of our SQL, on the depth of an expression; every query stopped past a time budget. Only our own
// SELECTs run, and only on names the schema holds as plain tables (a view or virtual table of the
// same name, which could run for ever, is refused before any query).
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <string>

namespace cards {

class BoundedCollection {
public:
    BoundedCollection() = default;
    BoundedCollection(const BoundedCollection&) = delete;
    BoundedCollection& operator=(const BoundedCollection&) = delete;
    ~BoundedCollection();

    // Opens the bytes (which must outlive this) read-only, without copying them; false with *error.
    bool Open(const std::string& bytes, std::string* error);
    sqlite3* db() const { return db_; }

    // Whether name is in the schema at all, and whether as a plain table; false with *error when it
    // is there as anything else.
    bool Has(const char* name) const;
    bool PlainTables(std::initializer_list<const char*> names, std::string* error) const;
    // Whether the last query ran out of time.
    bool timed_out() const { return timed_out_; }

private:
    static int Progress(void* self);

    sqlite3* db_ = nullptr;
    double deadline_ = 0;
    bool timed_out_ = false;
};

}  // namespace cards
