// The review schedule from the command line: which cards of a list are due (cards due), its review
// log as CSV (cards history), and an Anki package's review log carried into the log of the list
// imported from it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "anki_package.h"

namespace cards {

// For the card list in card: the first line "due N, new M, next YYYY-MM-DD", then a line a card,
// "YYYY-MM-DD<TAB>front<TAB>back" (the day it is due; "new" for a new card).
void PrintDue(std::ostream& out);
// The log of the card list in card as CSV: time (UTC), front, back, grade, seconds; a review of a card
// the list no longer holds has empty texts.
void PrintHistory(std::ostream& out);
// note_of_card[i] is the 1-based number (in package.notes()) of the note card i of card was made
// from, reversed[i] whether it is that note's reversed card. The reviews of those Anki cards go into
// the list's log, each once however often the package is imported. False with *error when the log
// cannot be written.
bool CarryReviews(const AnkiPackage& package, const std::vector<int>& note_of_card, const std::vector<bool>& reversed,
                  int* carried, std::string* error);

}  // namespace cards
