#include "anki_package.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "package_media_list.h"

namespace cards {

namespace {

// Nothing in a deck comes near these; they stop a small package from claiming gigabytes.
const uint64_t kMaxCollection = 1024ull * 1024 * 1024;
const uint64_t kMaxMediaFile = 256ull * 1024 * 1024;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    return Statement(s, sqlite3_finalize);
}

std::string Text(sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, column))) : std::string();
}

bool HasTable(sqlite3* db, const char* name) {
    Statement s = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!s) return false;
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

// The note types of the older collection: JSON in the col table's models column, read with
// SQLite's own JSON functions.
bool TypesFromJson(sqlite3* db, std::map<int64_t, AnkiNoteType>* types) {
    Statement t = Prepare(db,
                          "SELECT m.key, json_extract(m.value, '$.name'), json_array_length(m.value, '$.tmpls') "
                          "FROM col, json_each(col.models) AS m");
    Statement f = Prepare(db,
                          "SELECT m.key, json_extract(x.value, '$.name') FROM col, json_each(col.models) AS m, "
                          "json_each(m.value, '$.flds') AS x ORDER BY m.key, json_extract(x.value, '$.ord')");
    if (!t || !f) return false;
    while (sqlite3_step(t.get()) == SQLITE_ROW) {
        AnkiNoteType& type = (*types)[int64_t(std::strtoll(Text(t.get(), 0).c_str(), nullptr, 10))];
        type.name = Text(t.get(), 1);
        type.templates = sqlite3_column_int(t.get(), 2);
    }
    while (sqlite3_step(f.get()) == SQLITE_ROW)
        (*types)[int64_t(std::strtoll(Text(f.get(), 0).c_str(), nullptr, 10))].fields.push_back(Text(f.get(), 1));
    return true;
}

// The note types of the current collection: tables of their own.
bool TypesFromTables(sqlite3* db, std::map<int64_t, AnkiNoteType>* types) {
    Statement t = Prepare(db, "SELECT id, name FROM notetypes");
    Statement f = Prepare(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
    Statement k = Prepare(db, "SELECT ntid, count(*) FROM templates GROUP BY ntid");
    if (!t || !f || !k) return false;
    while (sqlite3_step(t.get()) == SQLITE_ROW) (*types)[sqlite3_column_int64(t.get(), 0)].name = Text(t.get(), 1);
    while (sqlite3_step(f.get()) == SQLITE_ROW)
        (*types)[sqlite3_column_int64(f.get(), 0)].fields.push_back(Text(f.get(), 1));
    while (sqlite3_step(k.get()) == SQLITE_ROW)
        (*types)[sqlite3_column_int64(k.get(), 0)].templates = sqlite3_column_int(k.get(), 1);
    return true;
}

// The review log with each review's note and template, through the cards table.
bool ReviewsFromLog(sqlite3* db, std::vector<AnkiReview>* reviews) {
    if (!HasTable(db, "revlog") || !HasTable(db, "cards")) return true;
    Statement s = Prepare(db,
                          "SELECT c.nid, c.ord, r.id, r.ease, r.type, r.time FROM revlog AS r "
                          "JOIN cards AS c ON c.id = r.cid ORDER BY r.id");
    if (!s) return false;
    int r;
    while ((r = sqlite3_step(s.get())) == SQLITE_ROW) {
        AnkiReview review;
        review.note = sqlite3_column_int64(s.get(), 0);
        review.ord = sqlite3_column_int(s.get(), 1);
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
    ZSTD_DStream* z = ZSTD_createDStream();
    if (!z) return false;
    ZSTD_inBuffer input = {in.data(), in.size(), 0};
    std::string chunk(ZSTD_DStreamOutSize(), '\0');
    size_t left = 1;  // 0 once a frame is whole
    bool ok = true;
    for (;;) {
        ZSTD_outBuffer output = {chunk.data(), chunk.size(), 0};
        left = ZSTD_decompressStream(z, &output, &input);
        if (ZSTD_isError(left) || output.pos > limit - out->size()) {
            ok = false;
            break;
        }
        out->append(chunk.data(), output.pos);
        // Done when the input is used up and the decoder had no more to give.
        if (input.pos == input.size && output.pos < output.size) break;
    }
    ZSTD_freeDStream(z);
    return ok && left == 0;
}

AnkiPackage::~AnkiPackage() {
    if (zip_) zip_discard(zip_);
}

bool AnkiPackage::ReadEntry(const std::string& name, std::string* bytes, std::string* problem) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        *problem = "the package holds no " + name;
        return false;
    }
    if (st.size > (name.compare(0, 10, "collection") == 0 ? kMaxCollection : kMaxMediaFile)) {
        *problem = name + " in the package is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip_, st.index, 0);
    if (!file) {
        *problem = name + " in the package cannot be read: " + zip_strerror(zip_);
        return false;
    }
    bytes->assign(size_t(st.size), '\0');
    const zip_int64_t got = zip_fread(file, bytes->data(), st.size);
    const bool closed = zip_fclose(file) == 0;  // checks the CRC of what was read
    const bool ok = got == zip_int64_t(st.size) && closed;
    if (!ok) *problem = name + " in the package is damaged";
    return ok;
}

bool AnkiPackage::Open(const std::string& bytes, std::string* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY, &ze);
    if (!zip_) {
        *error = std::string("not an Anki package (") + zip_error_strerror(&ze) + ")";
        if (source) zip_source_free(source);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);

    std::string meta, collection, list, problem;
    uint64_t version = 0;
    if (zip_name_locate(zip_, "meta", 0) >= 0 && ReadEntry("meta", &meta, &problem) &&
        !ReadPackageVersion(meta, &version)) {
        *error = "the package's meta file is damaged";
        return false;
    }
    if (version > 3) {
        *error = "the package is of a newer form (" + std::to_string(version) + ") than this reads";
        return false;
    }
    current_ = version == 3 || (version == 0 && zip_name_locate(zip_, "collection.anki21b", 0) >= 0);
    if (current_) {
        std::string packed;
        if (!ReadEntry("collection.anki21b", &packed, error)) return false;
        if (!Unzstd(packed, kMaxCollection, &collection)) {
            *error = "the package's collection.anki21b is damaged";
            return false;
        }
    } else if (!ReadEntry(zip_name_locate(zip_, "collection.anki21", 0) >= 0 ? "collection.anki21" : "collection.anki2",
                          &collection, error)) {
        return false;
    }
    if (!ReadCollection(collection, error)) return false;

    // The media list: a package without media may leave it out.
    if (zip_name_locate(zip_, "media", 0) < 0) return true;
    if (!ReadEntry("media", &list, error)) return false;
    if (current_) {
        std::string plain;
        if (!Unzstd(list, kMaxMediaFile, &plain) || !ReadMediaEntries(plain, &media_)) {
            *error = "the package's media list is damaged";
            return false;
        }
        return true;
    }
    // The older form's JSON object {"0": "name", ...}, read with SQLite's JSON functions.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        *error = "no memory for the media list";
        return false;
    }
    bool ok = false;
    {
        Statement s = Prepare(db, "SELECT key, value FROM json_each(?) WHERE type = 'text'");
        if (s) {
            sqlite3_bind_text(s.get(), 1, list.data(), int(list.size()), SQLITE_STATIC);
            int r;
            while ((r = sqlite3_step(s.get())) == SQLITE_ROW) media_.emplace(Text(s.get(), 1), Text(s.get(), 0));
            ok = r == SQLITE_DONE;
        }
    }
    sqlite3_close(db);
    if (!ok) *error = "the package's media list is damaged";
    return ok;
}

bool AnkiPackage::ReadCollection(const std::string& sqlite, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        *error = "no memory for the collection";
        return false;
    }
    // The collection comes from outside: no schema code is trusted, damaged pages are found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    auto* data = static_cast<unsigned char*>(sqlite3_malloc64(sqlite.size()));
    bool ok = data != nullptr;
    if (ok) {
        std::memcpy(data, sqlite.data(), sqlite.size());
        ok = sqlite3_deserialize(db, "main", data, sqlite3_int64(sqlite.size()), sqlite3_int64(sqlite.size()),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
    }
    ok = ok && HasTable(db, "notes") &&
         (HasTable(db, "notetypes") ? TypesFromTables(db, &types_) : TypesFromJson(db, &types_));
    if (ok) {
        Statement s = Prepare(db, "SELECT mid, flds, id FROM notes ORDER BY id");
        int r = SQLITE_ERROR;
        if (s) {
            while ((r = sqlite3_step(s.get())) == SQLITE_ROW) {
                AnkiNote note;
                note.type = sqlite3_column_int64(s.get(), 0);
                note.id = sqlite3_column_int64(s.get(), 2);
                const std::string flds = Text(s.get(), 1);
                for (size_t start = 0;;) {
                    const size_t end = flds.find('\x1f', start);
                    note.fields.push_back(
                        flds.substr(start, end == std::string::npos ? std::string::npos : end - start));
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
                notes_.push_back(std::move(note));
            }
        }
        ok = r == SQLITE_DONE;
    }
    ok = ok && ReviewsFromLog(db, &reviews_);
    if (!ok)
        *error = std::string("the package's collection is damaged or no Anki collection (") + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    return ok;
}

bool AnkiPackage::Media(const std::string& name, std::string* bytes, std::string* problem) {
    const auto it = media_.find(name);
    if (it == media_.end()) {
        *problem = "the package holds no " + name;
        return false;
    }
    if (!current_) return ReadEntry(it->second, bytes, problem);
    std::string packed;
    if (!ReadEntry(it->second, &packed, problem)) return false;
    if (!Unzstd(packed, kMaxMediaFile, bytes)) {
        *problem = name + " in the package is damaged";
        return false;
    }
    return true;
}

}  // namespace cards
