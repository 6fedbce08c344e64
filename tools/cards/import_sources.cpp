/*
 * Prepares imported rows for the card list. RowsFromMnemosyne splits text into rows of front and
 * back, DropProgramColumns removes a table's foreign columns, and StripMedia or AttachMedia takes
 * the media references out of the side texts. Fields carry their column number counted from 1,
 * while the columns vector is indexed from 0, so the code converts between the two throughout.
 * AttachMedia reads the media names from the text it then strips, so running StripMedia first
 * would leave it no sounds to find.
 */
#include "import_sources.h"

#include <algorithm>

#include "card_rows.h"

namespace cards {

namespace {

// Both fields keep the source line, so later messages can name it.
std::vector<Field> Row(const std::string& front, const std::string& back, int line) {
    return {Field{front, line, 1}, Field{back, line, 2}};
}

}  // namespace

bool RowsFromMnemosyne(const std::string& text, NoteRows* out, std::string* error) {
    // A UTF-8 byte order mark would otherwise become part of the first front.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Blank lines are skipped below but still counted, so the number in an error is the line's
    // number in the file.
    for (int line = 1; at < text.size(); line++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string content = text.substr(at, end - at);
        // After a last line without LF this is one past the end of the text, which ends the loop.
        at = end + 1;
        if (!content.empty() && content.back() == '\r') content.pop_back();
        if (content.find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<std::string> fields;
        // Splits at every tab, so n tabs give n + 1 fields and empty ones are kept: "a", tab, "b"
        // gives "a" at start 0 and "b" at start 2.
        for (size_t start = 0;;) {
            const size_t tab = content.find('\t', start);
            fields.push_back(content.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        out->notes++;
        // On failure the rows of earlier lines stay in out, and the bad line is already counted in
        // notes.
        if (fields.size() < 2 || fields.size() > 4) {
            *error = "line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                     " fields; a Mnemosyne card has 2 (front, back) or 3 to 4 (foreign word, pronunciation, "
                     "translation, notes)";
            return false;
        }
        // With three or four fields the translation is at index 2; the pronunciation and the notes
        // are not carried over.
        out->rows.push_back(Row(fields[0], fields.size() == 2 ? fields[1] : fields[2], line));
    }
    return true;
}

// Call it once per table: program_columns is not cleared, so a second call would take the same
// positions out of the columns that moved up.
void DropProgramColumns(Table* table) {
    if (table->program_columns.empty()) return;
    for (auto& row : table->rows) {
        std::vector<Field> kept;
        for (const Field& f : row) {
            if (std::count(table->program_columns.begin(), table->program_columns.end(), f.column)) continue;
            kept.push_back(f);
        }
        // Renumbered only after the filtering, which compares the original numbers. With program
        // columns 1 and 3 of four, the fields of columns 2 and 4 become 1 and 2.
        for (size_t i = 0; i < kept.size(); i++) kept[i].column = int(i) + 1;
        row = kept;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < table->columns.size(); i++)
        if (!std::count(table->program_columns.begin(), table->program_columns.end(), int(i) + 1))
            names.push_back(table->columns[i]);
    table->columns = names;
}

void StripMedia(std::vector<std::vector<Field>>* rows, const std::vector<int>& columns) {
    for (auto& row : *rows) {
        for (Field& f : row) {
            const size_t k = size_t(f.column - 1);
            // Fields beyond the known columns are left alone; a column number of 0 wraps to a huge
            // k and is left alone too.
            if (k < columns.size() && (columns[k] == kFront || columns[k] == kBack)) f.text = MediaOfSide(f.text).text;
        }
    }
}

// Works in two passes over the rows: the first collects every source for the converter to prepare,
// the second takes the converted names and rewrites the texts. A medium that fails costs a warning
// and a count, never the row.
void AttachMedia(std::vector<std::vector<Field>>* rows, std::vector<int>* columns, MediaConverter* converter,
                 const std::string& unit, std::vector<std::string>* messages, MediaCounts* counts) {
    auto place = [&](int c) {
        const auto it = std::find(columns->begin(), columns->end(), c);
        return it == columns->end() ? -1 : int(it - columns->begin());
    };
    // A side's files come from its text only where no column gives them.
    const bool front_bmp = place(kFrontBmp) < 0, back_bmp = place(kBackBmp) < 0;
    // These flags must be set before the loop below adds the missing columns; afterwards place
    // finds all of them and no media would be taken.
    const bool front_wav = place(kFrontWav) < 0, back_wav = place(kBackWav) < 0;
    for (int c : {kFrontBmp, kBackBmp, kFrontWav, kBackWav})
        if (place(c) < 0) columns->push_back(c);
    // The media a row takes, in the order it takes them.
    auto sources = [&](const std::vector<Field>& row, std::vector<std::pair<std::string, bool>>* into) {
        for (const Field& f : row) {
            const size_t k = size_t(f.column - 1);
            if (k >= columns->size() || ((*columns)[k] != kFront && (*columns)[k] != kBack)) continue;
            const bool front = (*columns)[k] == kFront;
            const SideMedia media = MediaOfSide(f.text);
            // The same conditions as at the calls to take below; keep the two in step, or the
            // converter prepares other media than are used.
            if ((front ? front_bmp : back_bmp) && !media.picture.empty()) into->emplace_back(media.picture, true);
            if ((front ? front_wav : back_wav) && !media.sound.empty()) into->emplace_back(media.sound, false);
        }
    };
    // Converted on all cores ahead of their use, as far as the converter's budget lets.
    std::vector<std::pair<std::string, bool>> ahead;
    for (const auto& row : *rows) sources(row, &ahead);
    // Has to come before the second pass, which removes the references from the texts.
    converter->Prepare(ahead);
    for (size_t r = 0; r < rows->size(); r++) {
        std::vector<Field>& row = (*rows)[r];
        // Collected apart, because growing row inside the loop over it would invalidate f.
        std::vector<Field> added;
        for (Field& f : row) {
            const size_t k = size_t(f.column - 1);
            if (k >= columns->size() || ((*columns)[k] != kFront && (*columns)[k] != kBack)) continue;
            const bool front = (*columns)[k] == kFront;
            SideMedia media = MediaOfSide(f.text);
            f.text = media.text;
            const std::string where = unit + " " + std::to_string(f.line) + ", " + (front ? "front" : "back");
            auto take = [&](const std::string& source, bool picture, int column) {
                if (source.empty()) return;
                std::string problem;
                const std::string name = picture ? converter->Picture(source, &problem)
                                                 : converter->Sound(source, &problem);
                if (name.empty()) {
                    // The converter gives its reason only as text, so the two counts depend on
                    // these phrases: rewording its messages shifts failures from missing to
                    // undecodable.
                    const bool missing = problem.find("holds no") != std::string::npos ||
                                         problem.find("cannot read") != std::string::npos;
                    (missing ? counts->missing : counts->undecodable)++;
                    messages->push_back(where + ": warning: " + (picture ? "the picture " : "the sound ") + source +
                                        ": " + problem + "; the card keeps its text");
                    return;
                }
                // place counts from 0 and fields from 1. With columns of just front and back, the
                // four added ones follow as 3 to 6, and a front sound lands in column 5.
                added.push_back(Field{name, f.line, place(column) + 1});
            };
            if (front ? front_bmp : back_bmp) take(media.picture, true, front ? kFrontBmp : kBackBmp);
            if (front ? front_wav : back_wav) take(media.sound, false, front ? kFrontWav : kBackWav);
        }
        row.insert(row.end(), added.begin(), added.end());
    }
}

}  // namespace cards
