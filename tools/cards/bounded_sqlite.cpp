/*
 * Opens an SQLite database straight from a byte string and keeps the queries on it within bounds
 * of memory, size and time. Open comes first: it makes an in-memory connection, sets the limits
 * and the progress handler, and attaches the bytes last, so that nothing in them is parsed before
 * the limits hold. Has and PlainTables then look names up in the schema through that same
 * connection and under the same deadline.
 */
#include "bounded_sqlite.h"

#include <chrono>

#include "input_limits.h"

namespace cards {

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

// Closing a null handle does nothing, so an object never opened may be destroyed. Statements
// prepared through db() have to be finalized before this, or SQLite keeps the connection open.
BoundedCollection::~BoundedCollection() { sqlite3_close(db_); }

// SQLite calls this while a statement runs. The deadline is set once, in Open, so the time is
// shared by the queries of the connection, and timed_out_ stays true once set.
int BoundedCollection::Progress(void* self) {
    auto* c = static_cast<BoundedCollection*>(self);
    if (Now() < c->deadline_) return 0;
    c->timed_out_ = true;
    return 1;  // interrupts the query
}

bool BoundedCollection::Open(const std::string& bytes, std::string* error) {
    // The heap limit is the process's: the collection's bytes are not in it (SQLite reads them where
    // they are), only what SQLite allocates for the queries.
    sqlite3_hard_heap_limit64(sqlite3_int64(kSqliteHeap));
    // SQLite can hand back a handle even when this fails; it stays in db_ and the destructor
    // closes it.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = "no memory for the collection";
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 64 * 1024 * 1024);  // one value: a note's fields, the models' JSON
    sqlite3_limit(db_, SQLITE_LIMIT_SQL_LENGTH, 100000);        // our SQL, and the schema's statements
    sqlite3_limit(db_, SQLITE_LIMIT_EXPR_DEPTH, 64);
    sqlite3_limit(db_, SQLITE_LIMIT_COMPOUND_SELECT, 4);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db_, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    // Sorting and temporary tables stay off the disk and count against the heap limit above.
    sqlite3_exec(db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    // This has to come before the handler is installed: against the initial 0, Progress would
    // interrupt the first long query.
    deadline_ = Now() + kSqliteSeconds;
    sqlite3_progress_handler(db_, 10000, Progress, this);
    // The cast only satisfies the signature: the read-only flag keeps SQLite from writing to the
    // bytes, and without the free-on-close flag it does not release them.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    if (sqlite3_deserialize(db_, "main", data, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        *error = std::string("the package's collection cannot be opened (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    return true;
}

// A schema that cannot be read gives false, the same answer as for a missing name.
bool BoundedCollection::Has(const char* name) const {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = ?", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(s) == SQLITE_ROW;
    }
    sqlite3_finalize(s);
    return found;
}

// A name the schema lacks gives no row and so passes; Has is the one to ask whether a table
// exists.
bool BoundedCollection::PlainTables(std::initializer_list<const char*> names, std::string* error) const {
    sqlite3_stmt* s = nullptr;
    // Automatic indexes have a NULL sql, and a std::string cannot be made from a null pointer.
    if (sqlite3_prepare_v2(db_, "SELECT type, coalesce(sql, '') FROM sqlite_master WHERE name = ?", -1, &s, nullptr) !=
        SQLITE_OK) {
        *error = std::string("the package's collection is damaged (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    bool ok = true;
    for (const char* name : names) {
        // A statement that has been stepped takes no new binding until it is reset.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        while (ok && sqlite3_step(s) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            // SQLite files a virtual table under the type "table" as well, so the first 20
            // characters of its statement tell the two apart.
            if (type == "table" && sql.compare(0, 20, "CREATE VIRTUAL TABLE") != 0) continue;
            *error = std::string("the package's collection is no Anki collection: its ") + name + " is a " +
                     (type == "table" ? "virtual table" : type) + ", not a table";
            ok = false;
        }
    }
    sqlite3_finalize(s);
    return ok;
}

}  // namespace cards
