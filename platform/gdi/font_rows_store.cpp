/*
 * Keeps glyph row extents in memory and in one text file, so a later run can look them up instead
 * of measuring again. A caller builds a key with RowsKey, asks StoredRows for it and, on a miss,
 * hands the measured rows to StoreRows under the same key. Both share one process-wide map, filled
 * from disk when the cache path differs from the one last read. An empty key or path, or the
 * switched-off feature, turns lookups into misses and stores into no-ops.
 */
#include "gdi/font_rows_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "gdi/font_face.h"
#include "kernel/host_files.h"
#include "kernel/safe_replace.h"
#include "kernel/settings.h"

namespace gdi {

namespace {

constexpr char kFormat[] = "rows1";                // changes whenever GlyphRows would answer otherwise
constexpr off_t kLargestFile = off_t(512) * 1024;  // beyond this the file is started afresh
constexpr int kLargestRows = 4 * kMaxFontPixels;

struct Loaded {
    std::string path;  // the file read, or "" before the first read
    std::map<std::string, InkRows> rows;
};

Loaded& Store() {
    static Loaded store;
    return store;
}

// "above below", two whole numbers in range, and nothing else.
bool ParseRows(const std::string& text, InkRows* rows) {
    char* end = nullptr;
    // Cleared once for both numbers: strtol sets errno on overflow and never resets it, so the
    // single test after the second call covers either one.
    errno = 0;
    long above = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ' ') return false;
    const char* second = end + 1;
    long below = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || errno != 0) return false;
    if (above < 0 || below < 0 || above > kLargestRows || below > kLargestRows) return false;
    rows->above = int(above);
    rows->below = int(below);
    return true;
}

// Adds whatever parses to rows; a file that is absent, not regular or over the size limit adds
// nothing, which callers see as an empty store.
void ReadStore(const std::string& path, std::map<std::string, InkRows>* rows) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestFile) {
        text.resize(size_t(info.st_size));
        ssize_t n = read(fd, text.data(), text.size());
        text.resize(n > 0 ? size_t(n) : 0);
    }
    close(fd);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line cut short by a writer that did not finish
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The key itself contains spaces but no tab, since RowsKey refuses one, so the tab splits
        // key from numbers: "K\t12 3" gives key "K", above 12, below 3.
        size_t tab = line.rfind('\t');
        InkRows parsed;
        if (tab != std::string::npos && ParseRows(line.substr(tab + 1), &parsed))
            rows->emplace(line.substr(0, tab), parsed);
    }
}

}  // namespace

std::string RowsStorePath() {
    const std::string folder = kernel::CacheFolder();
    return folder.empty() ? "" : folder + "/glyph-rows";
}

// Also empties the remembered path, so the next lookup or store reads the file again.
void ForgetStoredRows() { Store() = Loaded(); }

std::string RowsKey(FT_Face face, const std::string& file, bool oem, int code_page, FT_Int32 flags) {
    struct stat info;
    // Tab and newline delimit the stored lines, so a file name containing either gets no key.
    if (!face || !face->size || file.find_first_of("\t\n") != std::string::npos || stat(file.c_str(), &info) != 0)
        return "";
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(face->glyph->library, &major, &minor, &patch);
    // This variable configures FreeType's modules, hinting among them, so its text is part of the
    // key.
    const char* properties = getenv("FREETYPE_PROPERTIES");
    if (properties && std::string(properties).find_first_of("\t\n") != std::string::npos) return "";
    const FT_Size_Metrics& m = face->size->metrics;
    // Any change in these parts makes a different key, so outdated rows are missed rather than
    // detected. Code page 1252 adds nothing, while 1250 turns " ansi" into " ansi1250".
    return std::string(kFormat) + " " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(patch) + " [" + (properties ? properties : "") + "] " + std::to_string(info.st_dev) + ":" +
           std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           std::to_string(face->face_index) + " " + std::to_string(m.x_scale) + " " + std::to_string(m.y_scale) + " " +
           std::to_string(m.x_ppem) + " " + std::to_string(m.y_ppem) + " " + std::to_string(flags) +
           (oem ? " oem" : " ansi") + (code_page == 1252 ? "" : std::to_string(code_page)) + " " + file;
}

std::optional<InkRows> StoredRows(const std::string& key) {
    if (key.empty() || !kernel::SpeedFeatureOn("glyph_rows_store")) return std::nullopt;
    Loaded& store = Store();
    const std::string path = RowsStorePath();
    if (path.empty()) return std::nullopt;
    if (store.path != path) {
        store = Loaded();
        // Set before reading, so a missing file is not tried again at each lookup.
        store.path = path;
        ReadStore(path, &store.rows);
    }
    auto found = store.rows.find(key);
    if (found == store.rows.end()) return std::nullopt;
    return found->second;
}

void StoreRows(const std::string& key, const InkRows& rows) {
    const std::string path = RowsStorePath();
    if (key.empty() || path.empty() || !kernel::SpeedFeatureOn("glyph_rows_store")) return;
    Loaded& store = Store();
    // The existing lines must be loaded first, because the rewrite below outputs only what the map
    // holds.
    if (store.path != path) {
        store = Loaded();
        store.path = path;
        ReadStore(path, &store.rows);
    }
    store.rows[key] = rows;
    // The whole file is replaced, so a reader never sees a line cut short; of processes storing at
    // once the last wins, and the rows another one lost are worked out again at its next start.
    std::string text;
    for (const auto& [stored_key, stored] : store.rows)
        text += stored_key + "\t" + std::to_string(stored.above) + " " + std::to_string(stored.below) + "\n";
    // Only the file shrinks to the newest line; the map still answers for the other rows in this
    // process.
    if (off_t(text.size()) > kLargestFile)
        text = key + "\t" + std::to_string(rows.above) + " " + std::to_string(rows.below) + "\n";
    if (!kernel::MakeHostDirs(kernel::CacheFolder())) return;
    kernel::ReplaceHostFile(path, text);  // not kept: the next start works the rows out again
}

}  // namespace gdi
