/*
 * Reads an Anki package into memory and hands out its media files on request. Open and OpenFile
 * both end in OpenSource, which settles the package's form, unpacks the collection, has
 * ReadCollection fill the note types, decks, notes and reviews through SQLite, and then maps media
 * names to zip entries. Media uses that map later, unpacking one entry for each call through a zip
 * handle borrowed from a pool. Opening takes no lock and only adds to the members, so it has to
 * come once and be finished before threads call Media. After that, the pool and the list of
 * refused entries are what the mutex guards.
 */
#include "anki_package.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bounded_sqlite.h"
#include "package_media_list.h"

namespace cards {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// A statement that fails to compile, for instance because a table is missing, comes back empty.
// EachRow turns that into false, so callers can pass the result straight on without a test of
// their own.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    return Statement(s, sqlite3_finalize);
}

// The text is fetched before its byte count, since the fetch may convert the value and the count
// must be that of the converted form. Taking the count rather than stopping at a NUL keeps
// embedded zero bytes. SQL NULL gives an empty string. The copy is needed because SQLite's pointer
// lasts only until the next step.
std::string Text(sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// Steps through every row; false unless the query ran to its end.
template <typename Row>
bool EachRow(const Statement& s, Row row) {
    if (!s) return false;
    int r;
    while ((r = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
    // SQLITE_ROW and SQLITE_DONE are the good results of a step. Rows handled before an error stay
    // with the caller, so false means a partial result to be discarded, not an empty one.
    return r == SQLITE_DONE;
}

// JSON object keys arrive as text even where they are numbers: "1234" gives 1234, and a key that
// starts with no number gives 0.
int64_t Id(const std::string& key) { return int64_t(std::strtoll(key.c_str(), nullptr, 10)); }

// The note types and decks of the older collection: JSON in the col table, read with SQLite's own
// JSON functions.
bool TypesFromJson(sqlite3* db, std::map<int64_t, AnkiNoteType>* types, std::map<int64_t, std::string>* decks) {
    // The three queries are joined by &&, so the first failure ends the work. The fields query
    // sorts by each field's own ord, because its push_back order becomes the field order that a
    // note's values are matched against by position.
    return EachRow(Prepare(db,
                           "SELECT m.key, json_extract(m.value, '$.name'), json_array_length(m.value, '$.tmpls'), "
                           "json_extract(m.value, '$.type') FROM col, json_each(col.models) AS m"),
                   [&](sqlite3_stmt* t) {
                       // operator[] makes the entry on first sight, so a type and its fields meet
                       // under the same id whichever query names it first.
                       AnkiNoteType& type = (*types)[Id(Text(t, 0))];
                       type.name = Text(t, 1);
                       type.templates = sqlite3_column_int(t, 2);
                       type.cloze = sqlite3_column_int(t, 3) == 1;
                   }) &&
           EachRow(Prepare(db,
                           "SELECT m.key, json_extract(x.value, '$.name') FROM col, json_each(col.models) AS m, "
                           "json_each(m.value, '$.flds') AS x ORDER BY m.key, json_extract(x.value, '$.ord')"),
                   [&](sqlite3_stmt* f) { (*types)[Id(Text(f, 0))].fields.push_back(Text(f, 1)); }) &&
           EachRow(Prepare(db,
                           "SELECT d.key, json_extract(d.value, '$.name') FROM col, json_each(col.decks) AS d "
                           "WHERE json_valid(col.decks)"),
                   [&](sqlite3_stmt* d) { (*decks)[Id(Text(d, 0))] = Text(d, 1); });
}

// The note types and decks of the current collection: tables of their own (a deck's name has its
// parts apart by 0x1F).
bool TypesFromTables(sqlite3* db, bool with_decks, std::map<int64_t, AnkiNoteType>* types,
                     std::map<int64_t, std::string>* decks) {
    const bool ok = EachRow(Prepare(db, "SELECT id, name, config FROM notetypes"),
                            [&](sqlite3_stmt* t) {
                                AnkiNoteType& type = (*types)[sqlite3_column_int64(t, 0)];
                                type.name = Text(t, 1);
                                // The pointer is null for a NULL or empty config, and the type
                                // then stays a plain one.
                                const auto* blob = static_cast<const char*>(sqlite3_column_blob(t, 2));
                                type.cloze = blob &&
                                             NotetypeIsCloze(std::string(blob, size_t(sqlite3_column_bytes(t, 2))));
                            }) &&
                    EachRow(
                        Prepare(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord"),
                        [&](sqlite3_stmt* f) { (*types)[sqlite3_column_int64(f, 0)].fields.push_back(Text(f, 1)); }) &&
                    EachRow(Prepare(db, "SELECT ntid, count(*) FROM templates GROUP BY ntid"), [&](sqlite3_stmt* k) {
                        (*types)[sqlite3_column_int64(k, 0)].templates = sqlite3_column_int(k, 1);
                    });
    // Without a decks table the types alone count as success and the deck map stays empty.
    if (!ok || !with_decks) return ok;
    return EachRow(Prepare(db, "SELECT id, name FROM decks"), [&](sqlite3_stmt* d) {
        std::string name = Text(d, 1);
        // The search resumes where the replacement was put in, which is enough because "::" holds
        // no 0x1F: "A", 0x1F, "B" becomes "A::B".
        for (size_t at = 0; (at = name.find('\x1f', at)) != std::string::npos;) name.replace(at, 1, "::");
        (*decks)[sqlite3_column_int64(d, 0)] = name;
    });
}

// The review log with each review's note and template, through the cards table.
bool ReviewsFromLog(const BoundedCollection& c, std::vector<AnkiReview>* reviews) {
    // A package without a log or without cards is still a good one, just with no reviews.
    if (!c.Has("revlog") || !c.Has("cards")) return true;
    sqlite3* db = c.db();
    // The inner join drops reviews whose card is no longer in the cards table, since their note
    // could not be told.
    Statement s = Prepare(db,
                          "SELECT c.nid, c.ord, r.id, r.ease, r.type, r.time FROM revlog AS r "
                          "JOIN cards AS c ON c.id = r.cid ORDER BY r.id");
    if (!s) return false;
    int r;
    while ((r = sqlite3_step(s.get())) == SQLITE_ROW) {
        AnkiReview review;
        review.note = sqlite3_column_int64(s.get(), 0);
        review.ord = sqlite3_column_int(s.get(), 1);
        // The log's row id is also the review's time in milliseconds, which is why sorting by r.id
        // gives the oldest first.
        review.time = sqlite3_column_int64(s.get(), 2);
        review.ease = sqlite3_column_int(s.get(), 3);
        review.type = sqlite3_column_int(s.get(), 4);
        review.taken = sqlite3_column_int64(s.get(), 5);
        reviews->push_back(review);
    }
    return r == SQLITE_DONE;
}

}  // namespace

bool Unzstd(const std::string& in, size_t limit, std::string* out) {
    out->clear();
    // Room made ahead for the size the frame says, if it says one within the limit; a false one only
    // costs the room.
    const unsigned long long said = ZSTD_getFrameContentSize(in.data(), in.size());
    if (said != ZSTD_CONTENTSIZE_UNKNOWN && said != ZSTD_CONTENTSIZE_ERROR && said <= limit) out->reserve(size_t(said));
    ZSTD_DStream* z = ZSTD_createDStream();
    if (!z) return false;
    // The decoder moves input.pos forward itself, so the one input buffer serves all rounds, while
    // the output buffer is set up afresh for each.
    ZSTD_inBuffer input = {in.data(), in.size(), 0};
    std::string chunk(ZSTD_DStreamOutSize(), '\0');
    size_t left = 1;  // 0 once a frame is whole
    bool ok = true;
    for (;;) {
        ZSTD_outBuffer output = {chunk.data(), chunk.size(), 0};
        left = ZSTD_decompressStream(z, &output, &input);
        // The limit is tested before the chunk is appended, so out never grows past it and the
        // subtraction cannot wrap. With a limit of 100 and 90 bytes held, a chunk of 11 is refused
        // because 11 > 10.
        if (ZSTD_isError(left) || output.pos > limit - out->size()) {
            ok = false;
            break;
        }
        out->append(chunk.data(), output.pos);
        // Done when the input is used up and the decoder had no more to give.
        if (input.pos == input.size && output.pos < output.size) break;
    }
    ZSTD_freeDStream(z);
    // A frame cut short leaves the decoder asking for more input, so left is not 0 and the data
    // counts as damaged even though no call failed.
    return ok && left == 0;
}

// Handles lent to a running Media call are not in spare_, so such calls must have returned before
// the package is destroyed. zip_discard closes without writing anything.
AnkiPackage::~AnkiPackage() {
    if (zip_) zip_discard(zip_);
    for (zip* z : spare_) zip_discard(z);
}

// The pool grows to the largest number of reads that ran at once, as a new handle is opened only
// when no spare one is left.
zip* AnkiPackage::TakeReader() {
    // New handles are opened one at a time too: opening reads the time zone, which is the process's.
    std::lock_guard<std::mutex> lock(readers_mutex_);
    if (!spare_.empty()) {
        zip* z = spare_.back();
        spare_.pop_back();
        return z;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    // bytes_ is set only by Open, so a null one means the package came by path. The 0 tells libzip
    // not to free the buffer, which belongs to the caller.
    zip_source_t* source = bytes_ ? zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &ze)
                                  : zip_source_file_create(path_.c_str(), 0, -1, &ze);
    zip* z = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    // A successful open takes over the source, while a failed one leaves it here to be freed.
    if (!z && source) zip_source_free(source);
    zip_error_fini(&ze);
    return z;
}

void AnkiPackage::GiveBack(zip* reader) {
    std::lock_guard<std::mutex> lock(readers_mutex_);
    spare_.push_back(reader);
}

// Used while the package is being opened. It touches refused_ without the mutex, so it must not
// run beside Media.
bool AnkiPackage::ReadEntry(const std::string& name, std::string* bytes, std::string* problem) {
    if (const auto it = refused_.find(name); it != refused_.end()) {
        *problem = it->second;  // read once: a media list naming one bad entry many times costs one read
        return false;
    }
    // The prefix covers both collection.anki2 and collection.anki21. Other entries, such as meta
    // and media, get the limit of a media file.
    const bool collection = name.compare(0, 10, "collection") == 0;
    if (entries_.Read(zip_, name, collection ? kMaxCollection : kMaxMediaFile, bytes, problem)) return true;
    refused_[name] = *problem;
    return false;
}

bool AnkiPackage::Open(const std::string& bytes, std::string* error) {
    // Only the address is kept, because TakeReader builds further handles over the same bytes long
    // after this returns.
    bytes_ = &bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    return OpenSource(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze), &ze, error);
}

bool AnkiPackage::OpenFile(const std::string& path, std::string* error) {
    // Kept for TakeReader, which opens the file again for each new handle.
    path_ = path;
    zip_error_t ze;
    zip_error_init(&ze);
    return OpenSource(zip_source_file_create(path.c_str(), 0, -1, &ze), &ze, error);
}

// Takes over both source and ze, so the callers clean up neither. A null source means that
// creating it failed, and ze then already holds the reason for the message.
bool AnkiPackage::OpenSource(zip_source_t* source, zip_error_t* ze, std::string* error) {
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY, ze);
    if (!zip_) {
        *error = std::string("not an Anki package (") + zip_error_strerror(ze) + ")";
        if (source) zip_source_free(source);
        zip_error_fini(ze);
        return false;
    }
    zip_error_fini(ze);

    std::string meta, collection, list, problem;
    uint64_t version = 0;
    // A package without a meta entry, or with one that cannot be read, keeps version 0 and is
    // judged by its entries below. Only a meta that was read but does not parse is an error.
    if (zip_name_locate(zip_, "meta", 0) >= 0 && ReadEntry("meta", &meta, &problem) &&
        !ReadPackageVersion(meta, &version)) {
        *error = "the package's meta file is damaged";
        return false;
    }
    if (version > 3) {
        *error = "the package is of a newer form (" + std::to_string(version) + ") than this reads";
        return false;
    }
    // The version decides where there is one: version 2 is read as the older form even if
    // collection.anki21b is present. With version 0 the presence of that entry decides.
    current_ = version == 3 || (version == 0 && zip_name_locate(zip_, "collection.anki21b", 0) >= 0);
    if (current_) {
        // Unpacked as it is read. A collection unpacks to a few times its size; a bomb of zeros to a
        // thousand times.
        if (!entries_.ReadZstd(zip_, "collection.anki21b", kMaxCollection, kMaxZstdRatio, kMinBombFloor, kMaxCollection,
                               &collection, &problem)) {
            *error = "the package's " + problem.substr(0, problem.find(" in the package")) +
                     problem.substr(problem.find(" in the package") + 15);
            return false;
        }
    } else if (!ReadEntry(zip_name_locate(zip_, "collection.anki21", 0) >= 0 ? "collection.anki21" : "collection.anki2",
                          &collection, error)) {
        return false;
    }
    if (!ReadCollection(collection, error)) return false;
    // Moving an empty string in gives the collection's memory back before the media list is read,
    // where clear() could keep it.
    collection = std::string();

    // The media list: a package without media may leave it out.
    if (zip_name_locate(zip_, "media", 0) < 0) return true;
    if (!ReadEntry("media", &list, error)) return false;
    bool ok = false;
    if (current_) {
        std::string plain;
        ok = Unzstd(list, kMaxMediaFile, &plain) && ReadMediaEntries(plain, &media_);
    } else {
        // The older form's JSON object {"0": "name", ...}, read with SQLite's JSON functions.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The statement lives in this inner block so that it is finalized before
            // sqlite3_close, which refuses to close a database with open statements. SQLITE_STATIC
            // makes no copy, so list has to outlive the statement, as it does.
            Statement s = Prepare(db, "SELECT key, value FROM json_each(?) WHERE type = 'text'");
            if (s) sqlite3_bind_text(s.get(), 1, list.data(), int(list.size()), SQLITE_STATIC);
            // The pair is turned round: {"0": "cat.jpg"} is stored as "cat.jpg" to "0", because
            // Media looks up by name. If two entries share a name, emplace keeps the first.
            ok = EachRow(s, [&](sqlite3_stmt* row) { media_.emplace(Text(row, 1), Text(row, 0)); });
        }
        sqlite3_close(db);
    }
    if (!ok) {
        *error = "the package's media list is damaged";
        return false;
    }
    if (media_.size() > kMaxMediaEntries) {
        *error = "the package's media list names " + std::to_string(media_.size()) + " files, more than the " +
                 std::to_string(kMaxMediaEntries) + " cards reads";
        return false;
    }
    // Dropped names are not an error here. Media later reports such a file as one the package does
    // not hold.
    for (auto it = media_.begin(); it != media_.end();)
        it = it->first.size() > kMaxMediaName ? media_.erase(it) : std::next(it);  // no note names such a file
    return true;
}

bool AnkiPackage::ReadCollection(const std::string& sqlite, std::string* error) {
    BoundedCollection c;
    if (!c.Open(sqlite, error)) return false;
    sqlite3* db = c.db();
    // The tables found decide how the types are read, independently of current_, which comes from
    // the meta version or the entry names.
    const bool current = c.Has("notetypes");
    // These are all the tables that the queries here and in the helpers name, so a query on
    // another table needs its name added.
    if (!c.PlainTables({"col", "notes", "notetypes", "fields", "templates", "decks", "cards", "revlog"}, error))
        return false;
    bool ok = c.Has("notes") &&
              (current ? TypesFromTables(db, c.Has("decks"), &types_, &decks_) : TypesFromJson(db, &types_, &decks_));
    std::map<int64_t, int64_t> deck_of;  // note ids to the deck of their first card
    if (ok && c.Has("cards"))
        ok = EachRow(Prepare(db, "SELECT nid, did FROM cards ORDER BY nid, ord DESC"),
                     [&](sqlite3_stmt* s) { deck_of[sqlite3_column_int64(s, 0)] = sqlite3_column_int64(s, 1); });
    if (ok) {
        ok = EachRow(Prepare(db, "SELECT id, mid, flds FROM notes ORDER BY id"), [&](sqlite3_stmt* s) {
            AnkiNote note;
            note.id = sqlite3_column_int64(s, 0);
            note.type = sqlite3_column_int64(s, 1);
            const auto deck = deck_of.find(sqlite3_column_int64(s, 0));
            // A note without cards keeps deck 0.
            if (deck != deck_of.end()) note.deck = deck->second;
            const std::string flds = Text(s, 2);
            // Splits at 0x1F and keeps empty pieces, so that values stay in step with the type's
            // fields: "a", 0x1F gives "a" and "", and an empty text gives one empty field.
            for (size_t start = 0;;) {
                const size_t end = flds.find('\x1f', start);
                note.fields.push_back(flds.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            notes_.push_back(std::move(note));
        });
    }
    ok = ok && ReviewsFromLog(c, &reviews_);
    if (ok) return true;
    // No query runs after one has failed, so SQLite's error code and message are still those of
    // the failed query.
    const int code = sqlite3_errcode(db);
    if (c.timed_out())
        *error = "reading the package's collection took more than " + std::to_string(kSqliteSeconds) +
                 " seconds, the most cards gives it";
    else if (code == SQLITE_NOMEM || code == SQLITE_TOOBIG || code == SQLITE_FULL)
        *error = std::string("the package's collection is too large to read (") + sqlite3_errmsg(db) +
                 "; cards gives SQLite " + SizeText(kSqliteHeap) + ")";
    else *error = std::string("the package's collection is damaged or no Anki collection (") + sqlite3_errmsg(db) + ")";
    return false;
}

bool AnkiPackage::Media(const std::string& name, std::string* bytes, std::string* problem) {
    const auto it = media_.find(name);
    if (it == media_.end()) {
        *problem = "the package holds no " + name;
        return false;
    }
    {
        // The lock covers just the lookup, so that threads can unpack at the same time. Refusals
        // are kept by entry name, so several media names for one entry share the result.
        std::lock_guard<std::mutex> lock(readers_mutex_);
        if (const auto bad = refused_.find(it->second); bad != refused_.end()) {
            *problem = bad->second;  // read once: a media list naming one bad entry many times costs one read
            return false;
        }
    }
    zip* reader = TakeReader();
    if (!reader) {
        *problem = "the package cannot be read again for " + name;
        return false;
    }
    const bool ok = current_ ? entries_.ReadZstd(reader, it->second, kMaxMediaFile, 1, kMaxMediaFile, kMaxMediaFile,
                                                 bytes, problem)
                             : entries_.Read(reader, it->second, kMaxMediaFile, bytes, problem);
    // The handle goes back after a failed read too, since the failure is noted against the entry
    // and not against the handle.
    GiveBack(reader);
    if (!ok) {
        std::lock_guard<std::mutex> lock(readers_mutex_);
        refused_[it->second] = *problem;
    }
    return ok;
}

}  // namespace cards
