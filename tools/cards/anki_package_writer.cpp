/*
 * Builds a whole package in memory and hands it back as bytes. MakeCollection fills an in-memory
 * SQLite database and serializes it; WriteAnkiPackage then zips that image with a JSON media list
 * and the media under their numbers. The ids come from one clock reading, so the note type, deck,
 * notes and cards can refer to each other before any row exists. The zip library reads its inputs
 * only when the archive is closed, so the collection, the list and the caller's media have to stay
 * unchanged until then.
 */
#include "anki_package_writer.h"

#include <nettle/sha1.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

#include "html_text.h"

namespace cards {

namespace {

// The column order matters: the INSERT statements below give values by position. As sfld is
// declared integer, SQLite stores a front of "12" as a number and one like "cat" as text.
const char kSchema[] =
    "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
    " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
    " models text not null, decks text not null, dconf text not null, tags text not null);"
    "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,"
    " usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,"
    " flags integer not null, data text not null);"
    "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,"
    " mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,"
    " ivl integer not null, factor integer not null, reps integer not null, lapses integer not null,"
    " left integer not null, odue integer not null, odid integer not null, flags integer not null,"
    " data text not null);"
    "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,"
    " ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null,"
    " type integer not null);"
    "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);"
    "CREATE INDEX ix_notes_usn on notes (usn);"
    "CREATE INDEX ix_cards_usn on cards (usn);"
    "CREATE INDEX ix_revlog_usn on revlog (usn);"
    "CREATE INDEX ix_cards_nid on cards (nid);"
    "CREATE INDEX ix_cards_sched on cards (did, queue, due);"
    "CREATE INDEX ix_revlog_cid on revlog (cid);"
    "CREATE INDEX ix_notes_csum on notes (csum);";

std::string Number(long long v) { return std::to_string(v); }

// Gives the models object with its single note type; the id is both the key and a member. The
// names in the templates' {{Front}} and {{Back}} have to match the field names given to
// field_json.
std::string NoteTypeJson(long long id, long long deck, long long now) {
    // This text serves as a printf format, so the %d must stay its only percent sign.
    const std::string field = "\"ord\":%d,\"sticky\":false,\"rtl\":false,\"font\":\"Arial\",\"size\":20,\"media\":[]";
    auto field_json = [&](const char* name, int ord) {
        char buf[256];
        std::snprintf(buf, sizeof buf, field.c_str(), ord);
        return std::string("{\"name\":\"") + name + "\"," + buf + "}";
    };
    return "{\"" + Number(id) + "\":{\"id\":" + Number(id) + ",\"name\":\"Basic\",\"type\":0,\"mod\":" + Number(now) +
           ",\"usn\":-1,\"sortf\":0,\"did\":" + Number(deck) +
           ",\"tmpls\":[{\"name\":\"Card 1\",\"ord\":0,\"qfmt\":\"{{Front}}\","
           "\"afmt\":\"{{FrontSide}}\\n\\n<hr id=answer>\\n\\n{{Back}}\",\"bqfmt\":\"\",\"bafmt\":\"\","
           "\"did\":null,\"bfont\":\"\",\"bsize\":0}],\"flds\":[" +
           field_json("Front", 0) + "," + field_json("Back", 1) +
           "],\"css\":\".card {\\n font-family: arial;\\n font-size: 20px;\\n text-align: center;\\n}\\n\","
           "\"latexPre\":\"\\\\documentclass[12pt]{article}\\n\\\\begin{document}\\n\","
           "\"latexPost\":\"\\\\end{document}\",\"latexsvg\":false,\"req\":[[0,\"any\",[0]]],\"tags\":[],"
           "\"vers\":[]}}";
}

// Only the name comes from the caller, so only it needs quoting by JsonString. The conf value 1
// points at the entry of that id in kDeckConfig.
std::string DeckJson(long long id, const std::string& name, long long now) {
    return "{\"id\":" + Number(id) + ",\"name\":" + JsonString(name) + ",\"mod\":" + Number(now) +
           ",\"usn\":-1,\"lrnToday\":[0,0],\"revToday\":[0,0],\"newToday\":[0,0],\"timeToday\":[0,0],"
           "\"collapsed\":false,\"browserCollapsed\":false,\"desc\":\"\",\"dyn\":0,\"conf\":1,\"extendNew\":0,"
           "\"extendRev\":0}";
}

// The key "1" has to stay in step with the conf value that DeckJson writes into both decks.
const char kDeckConfig[] =
    "{\"1\":{\"id\":1,\"name\":\"Default\",\"mod\":0,\"usn\":0,\"maxTaken\":60,\"autoplay\":true,\"timer\":0,"
    "\"replayq\":true,\"dyn\":false,\"new\":{\"delays\":[1,10],\"ints\":[1,4,0],\"initialFactor\":2500,"
    "\"order\":1,\"perDay\":20,\"bury\":false},\"rev\":{\"perDay\":200,\"ease4\":1.3,\"ivlFct\":1,"
    "\"maxIvl\":36500,\"bury\":false,\"hardFactor\":1.2},\"lapse\":{\"delays\":[10],\"mult\":0,\"minInt\":1,"
    "\"leechFails\":8,\"leechAction\":1}}}";

// The note's checksum as Anki keeps it: the first 32 bits of the SHA-1 of its first field's text.
long long Checksum(const std::string& text) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&ctx, sizeof digest, digest);
    // The bytes are joined with the first as the highest, so a digest starting 0, 0, 1, 2 gives
    // 258. Each is widened to an unsigned 32-bit value first, which keeps the shift by 24 out of
    // the sign bit.
    return (long long)((uint32_t(digest[0]) << 24) | (uint32_t(digest[1]) << 16) | (uint32_t(digest[2]) << 8) |
                       uint32_t(digest[3]));
}

// A note's global id: ten characters of Anki's alphabet for them, from a random 64-bit number.
std::string Guid(std::mt19937_64& random) {
    // The array's size includes the closing NUL, hence the - 1 in both places below, which leaves
    // 91 characters.
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    uint64_t v = random();
    std::string guid;
    // Writes the number in base 91, lowest digit first: 92 gives remainder 1 and then 1 again, so
    // "bb". Smaller numbers thus give shorter ids.
    while (v) {
        guid += kAlphabet[v % (sizeof kAlphabet - 1)];
        v /= sizeof kAlphabet - 1;
    }
    return guid;
}

bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = std::string("cannot make the collection: ") + sqlite3_errmsg(db);
    return false;
}

// Makes the schema, one col row, and a note and a card for each PackageNote, all rows in one
// transaction, then copies the database image to *bytes.
bool MakeCollection(const std::string& deck, const std::vector<PackageNote>& notes, std::string* bytes,
                    std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        *error = "no memory for the collection";
        return false;
    }
    // From here on every return closes the database. The statements below are raw pointers and
    // have to be finalized first, or the close would be refused.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> hold(db, sqlite3_close);
    const long long now = (long long)std::time(nullptr);
    // Ids are based on the time in milliseconds. The type and the deck take ms and ms + 1; notes
    // and cards count up from ms in tables of their own, so equal numbers do not clash.
    const long long ms = now * 1000;
    const long long type = ms, deck_id = ms + 1;
    const std::string decks = "{\"1\":" + DeckJson(1, "Default", now) + ",\"" + Number(deck_id) +
                              "\":" + DeckJson(deck_id, deck, now) + "}";
    // nextPos follows the last due position handed out below: three notes take 1 to 3, so it is 4.
    const std::string conf = "{\"nextPos\":" + Number((long long)notes.size() + 1) +
                             ",\"estTimes\":true,\"activeDecks\":[1],\"sortType\":\"noteFld\",\"timeLim\":0,"
                             "\"sortBackwards\":false,\"addToCur\":true,\"curDeck\":1,\"newSpread\":0,"
                             "\"dueCounts\":true,\"curModel\":" +
                             Number(type) + ",\"collapseTime\":1200}";
    // The explicit transaction spares SQLite a commit for each inserted row.
    if (!Exec(db, kSchema, error) || !Exec(db, "BEGIN", error)) return false;
    sqlite3_stmt* s = nullptr;
    // If the prepare fails, s is null; the binds and the step then report misuse, so testing the
    // step alone catches it.
    sqlite3_prepare_v2(db, "INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')", -1, &s, nullptr);
    // Rounds down to the start of the UTC day: 200000 seconds would become 172800.
    sqlite3_bind_int64(s, 1, now - now % 86400);
    sqlite3_bind_int64(s, 2, ms);
    sqlite3_bind_int64(s, 3, ms);
    sqlite3_bind_text(s, 4, conf.c_str(), -1, SQLITE_TRANSIENT);
    // The JSON is a temporary that dies at the end of this statement, so SQLite has to take its
    // own copy. kDeckConfig lasts for the whole run and needs none.
    sqlite3_bind_text(s, 5, NoteTypeJson(type, deck_id, now).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 6, decks.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, kDeckConfig, -1, SQLITE_STATIC);
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);

    // One generator serves all notes, so their ids are successive draws; the clock is mixed in
    // with the random device's value.
    std::mt19937_64 random(std::random_device{}() ^ uint64_t(ms));
    sqlite3_stmt* n = nullptr;
    sqlite3_stmt* c = nullptr;
    // Both statements are prepared once and reused for each note. The literal values fill the
    // columns that are the same in every row.
    sqlite3_prepare_v2(db, "INSERT INTO notes VALUES (?, ?, ?, ?, -1, '', ?, ?, ?, 0, '')", -1, &n, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO cards VALUES (?, ?, ?, 0, ?, -1, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')", -1, &c,
                       nullptr);
    for (size_t i = 0; ok && i < notes.size(); i++) {
        // With one card per note, the same number serves as note id and card id, and the card's
        // nid is that number again.
        const long long id = ms + (long long)i;
        // The byte 0x1f separates the fields, the same one at which the reader's ReadCollection
        // splits them.
        const std::string fields = notes[i].front + "\x1f" + notes[i].back;
        // Sorting and the checksum use the front without its markup, while the stored field keeps
        // its HTML.
        const std::string sort = PlainFromHtml(notes[i].front);
        sqlite3_bind_int64(n, 1, id);
        sqlite3_bind_text(n, 2, Guid(random).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(n, 3, type);
        sqlite3_bind_int64(n, 4, now);
        sqlite3_bind_text(n, 5, fields.c_str(), int(fields.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(n, 6, sort.c_str(), int(sort.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(n, 7, Checksum(sort));
        // A statement must be reset before it can take new values in the next round. Old bindings
        // survive a reset, but each one is set again.
        ok = sqlite3_step(n) == SQLITE_DONE && sqlite3_reset(n) == SQLITE_OK;
        sqlite3_bind_int64(c, 1, id);
        sqlite3_bind_int64(c, 2, id);
        sqlite3_bind_int64(c, 3, deck_id);
        sqlite3_bind_int64(c, 4, now);
        // The due value is the note's place in the list, counted from 1, so new cards keep the
        // caller's order.
        sqlite3_bind_int64(c, 5, (long long)i + 1);
        ok = ok && sqlite3_step(c) == SQLITE_DONE && sqlite3_reset(c) == SQLITE_OK;
    }
    sqlite3_finalize(n);
    sqlite3_finalize(c);
    // Leaving here closes the database through hold, which drops the unfinished transaction with
    // it.
    if (!ok) {
        *error = std::string("cannot make the collection: ") + sqlite3_errmsg(db);
        return false;
    }
    if (!Exec(db, "COMMIT", error)) return false;
    sqlite3_int64 size = 0;
    // Serializing comes after COMMIT so that the image holds the finished rows. It is a fresh
    // SQLite allocation and is released with sqlite3_free once copied.
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    if (!data) {
        *error = "no memory for the collection";
        return false;
    }
    bytes->assign(reinterpret_cast<const char*>(data), size_t(size));
    sqlite3_free(data);
    return true;
}

// Adds one entry; the bytes must stay alive until the zip is closed.
bool AddEntry(zip_t* z, const std::string& name, const std::string& bytes) {
    zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!s) return false;
    // When the add succeeds the archive owns the source; only after a failure does it have to be
    // freed here.
    if (zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(s);
        return false;
    }
    return true;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Reading the bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control character
    // branch; they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

bool WriteAnkiPackage(const std::string& deck, const std::vector<PackageNote>& notes,
                      const std::vector<PackageMedia>& media, std::string* package, std::string* error) {
    std::string collection;
    if (!MakeCollection(deck, notes, &collection, error)) return false;
    // The keys are positions in media: a.jpg and b.mp3 give {"0":"a.jpg","1":"b.mp3"}. The entries
    // added below use the same numbers, and no media gives {}.
    std::string list = "{";
    for (size_t i = 0; i < media.size(); i++)
        list += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + JsonString(media[i].name);
    list += "}";

    zip_error_t ze;
    zip_error_init(&ze);
    // A source made from no bytes serves as a growing buffer, into which the archive is written at
    // zip_close.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* z = out ? zip_open_from_source(out, ZIP_TRUNCATE, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) {
        if (out) zip_source_free(out);
        *error = "cannot make the package";
        return false;
    }
    zip_source_keep(out);  // the bytes are read from it after the zip is closed
    bool ok = AddEntry(z, "collection.anki2", collection) && AddEntry(z, "media", list);
    for (size_t i = 0; ok && i < media.size(); i++) ok = AddEntry(z, std::to_string(i), media[i].bytes);
    if (!ok || zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, so it is discarded in both cases. That drops
        // the archive's hold on the source, and the free after it drops the one kept above.
        zip_discard(z);
        zip_source_free(out);
        *error = "cannot make the package";
        return false;
    }
    zip_stat_t st;
    // The size of the finished archive is known only now, and a source has to be opened before it
    // can be read.
    ok = zip_source_stat(out, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(out) == 0;
    if (ok) {
        package->assign(size_t(st.size), '\0');
        // A short read counts as failure, so a partly filled package is never reported as good.
        ok = zip_source_read(out, package->data(), st.size) == zip_int64_t(st.size);
        zip_source_close(out);
    }
    zip_source_free(out);
    if (!ok) *error = "cannot make the package";
    return ok;
}

}  // namespace cards
