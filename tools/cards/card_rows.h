// Rows of text and the card list: which column holds which card field, and the conversions both ways
// (UTF-8 and the card's code-page texts, colour names, italics), with the card's field widths.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "table_text.h"

namespace cards {

enum Column {
    kFront,
    kBack,
    kFrontColor,
    kBackColor,
    kFrontBmp,
    kBackBmp,
    kFrontWav,
    kBackWav,
    kFrontItalic,
    kBackItalic,
    kSkip,  // a column that holds nothing for the cards ("-" in a list)
};

// A comma-separated list of column names ("front,back,backcolor"); false with *error for a name that
// is none, or a field named twice.
bool ParseColumns(const std::string& list, std::vector<int>* columns, std::string* error);
const char* ColumnName(int column);
// Every field of a card, in the order of the enum.
std::vector<int> AllColumns();

struct ImportRules {
    std::vector<int> columns;
    bool html = false;  // fields hold HTML
    bool cut = false;   // cut texts and names that are too long, with a warning, instead of refusing
    unsigned char frontcolor = 1, backcolor = 4;  // for cards whose row gives none
    std::string unit = "line";                    // what a field's line counts: "line" or "note"
};

// How many rows were cut or refused, and why (a short reason to its count of rows).
struct RowCounts {
    int cut = 0, refused = 0;
    std::map<std::string, int> cut_why, refused_why;
    std::vector<size_t> refused_rows;  // the indexes of the refused rows, in order
};

// Makes the card list from the rows, in order.
// Every problem goes to *messages as "line L, column C: ..."; false, with the card list left empty,
// when there was one that is not a warning.
bool CardsFromRows(const std::vector<std::vector<Field>>& rows, const ImportRules& rules,
                   std::vector<std::string>* messages, RowCounts* counts = nullptr);
// The side switches of the card list as its cards need them: italics, bitmaps, sounds (1, 2, 4) for
// the sides where a card has one.
void SideFlagsOfCards(int* front, int* back);
// The fields of card i in the columns asked for, in UTF-8.
std::vector<std::string> RowOfCard(int i, const std::vector<int>& columns);

}  // namespace cards
