// What cards import reads besides CSV and TSV, made into rows of front and back: Anki packages, and
// Mnemosyne's tab-separated files; and the media that notes name, made into the cards' files.
#pragma once

#include <string>
#include <vector>

#include "anki_package.h"
#include "note_media.h"
#include "table_text.h"

namespace cards {

struct NoteRows {
    std::vector<std::vector<Field>> rows;  // each row's field line is its note's number
    int notes = 0;                         // notes read
    int skipped = 0;                       // notes that became no card
    std::vector<std::string> messages;     // why they were skipped
};

// Mnemosyne's tab-separated lines: two fields are front and back; three or four a vocabulary card
// (foreign word, pronunciation, translation, notes) giving the foreign word and the translation.
// False with *error for a line of another number of fields.
bool RowsFromMnemosyne(const std::string& text, NoteRows* out, std::string* error);

// Leaves out of every row the columns that belong to the flash-card program (table.program_columns),
// so the fields after them move up.
void DropProgramColumns(Table* table);

// The front and back fields without their sound tags, as AttachMedia leaves them, and no media.
void StripMedia(std::vector<std::vector<Field>>* rows, const std::vector<int>& columns);

struct MediaCounts {
    int missing = 0, undecodable = 0;
};

// For each front and back field (columns[k] is kFront or kBack) the picture and the sound it names
// go through the converter into the side's bitmap and wave columns, which are added to columns
// where missing; the field keeps its text without the sound tags. A side whose bitmap or wave
// column is given keeps that. Problems go to messages with the row's place, as warnings.
void AttachMedia(std::vector<std::vector<Field>>* rows, std::vector<int>* columns, MediaConverter* converter,
                 const std::string& unit, std::vector<std::string>* messages, MediaCounts* counts);

}  // namespace cards
