// Fuzz target of the cards tool's readers of other flash-card programs' files: any bytes are read as
// an Anki package (its notes' media fetched and converted), as Anki's text export and as a Mnemosyne
// file, and go straight into the picture and sound converters. Everything stays in memory: the
// package's SQLite collection is opened from its bytes, and no file is written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "anki_package.h"
#include "import_sources.h"
#include "note_media.h"
#include "picture_convert.h"
#include "sound_convert.h"
#include "table_text.h"

namespace {

void Convert(const std::string& bytes) {
    std::string out, problem;
    if (cards::PictureToBmp(bytes, &out, &problem) && (out.size() < 54 || out.compare(0, 2, "BM") != 0)) abort();
    if (cards::SoundToWav(bytes, &out, &problem) && (out.size() < 44 || out.compare(0, 4, "RIFF") != 0)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Convert(input);

    cards::AnkiPackage package;
    std::string error;
    if (package.Open(input, &error)) {
        cards::NoteRows rows;
        cards::RowsFromPackage(package, {}, true, &rows);
        if (rows.notes != int(package.notes().size()) || rows.rows.size() > 2 * package.notes().size()) abort();
        for (const auto& row : rows.rows) {
            for (const cards::Field& f : row) {
                const cards::SideMedia media = cards::MediaOfSide(f.text);
                for (const std::string& name : {media.picture, media.sound}) {
                    std::string bytes, problem;
                    if (!name.empty() && package.Media(name, &bytes, &problem)) Convert(bytes);
                }
            }
        }
    }

    cards::Table table;
    if (cards::ReadTable(input, cards::GuessSeparator(input), &table, &error)) {
        cards::DropProgramColumns(&table);
        for (const auto& row : table.rows)
            for (size_t i = 0; i < row.size(); i++)
                if (row[i].column != int(i) + 1) abort();
    }
    cards::NoteRows mnemosyne;
    if (cards::RowsFromMnemosyne(input, &mnemosyne, &error))
        for (const auto& row : mnemosyne.rows)
            if (row.size() != 2) abort();
    return 0;
}
