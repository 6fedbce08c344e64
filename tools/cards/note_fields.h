// A package's notes made into rows of front and back: which fields make each side (chosen with
// "front=Word,Image back=Meaning,Audio", or recognised by the note type's field names), the cards of
// cloze notes, the optional reverse, the deck chosen, and the media that no side keeps.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "anki_package.h"
#include "table_text.h"

namespace cards {

// The fields of each side, by name (without regard to case); empty: recognised by their names.
struct SideFields {
    std::vector<std::string> front, back;
};

// "front=Word,Image back=Meaning,Audio" (or the older "Word,Meaning": one field a side); false with
// *error for another form.
bool ParseSideFields(const std::string& text, SideFields* sides, std::string* error);

struct PackageChoice {
    SideFields sides;
    bool reverse = false;  // reversed cards where the note type makes them
    std::string deck;      // "" for every deck; else this deck and its subdecks
};

struct PackageRows {
    // Front (column 1) and back (column 2); the line is the note's place in the package, from 1.
    std::vector<std::vector<Field>> rows;
    int notes = 0, skipped = 0;
    std::vector<std::string> messages;  // why notes were skipped
    // Media the sides leave out, with why ("a second picture", "in a field not mapped"), and per note
    // for --verbose.
    std::map<std::string, int> left_out;
    std::vector<std::string> left_out_notes;
};

// The decks with how many notes each would give with --deck (subdecks included), by name.
std::map<std::string, int> DeckCounts(const AnkiPackage& package);
// Whether the package has a deck of that name (without regard to case).
bool HasDeck(const AnkiPackage& package, const std::string& name);

void RowsOfNotes(const AnkiPackage& package, const PackageChoice& choice, PackageRows* out);

// Cloze text: for each cloze number in text ({{c1::answer}} or {{c1::answer::hint}}), the front with
// that number's deletions as [...] or [hint] and the others as their answers, and the back its
// answers joined with ", ". In the order of the numbers.
std::vector<std::pair<std::string, std::string>> ClozeCards(const std::string& text);

}  // namespace cards
