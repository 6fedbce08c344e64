// Fuzz target of the cards tool's CSV and TSV reader: any bytes, read as CSV and as tab-separated
// text, become rows; the rows go through the card conversion (every column, HTML on) and each field
// through the HTML decoder. The card list must stay within its 668 records.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "card_rows.h"
#include "drilloc.h"
#include "drillof.h"
#include "html_text.h"
#include "table_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (char separator : {',', '\t'}) {
        cards::Table table;
        std::string error;
        if (!cards::ReadTable(input, separator, &table, &error)) {
            if (error.compare(0, 5, "line ") != 0) abort();
            continue;
        }
        for (const auto& row : table.rows) {
            for (const cards::Field& field : row) {
                if (field.line < 1 || field.column < 1) abort();
                cards::PlainFromHtml(field.text);
            }
        }
        cards::ImportRules rules;
        rules.columns = cards::AllColumns();
        rules.html = true;
        rules.cut = separator == '\t';
        std::vector<std::string> messages;
        const bool made = cards::CardsFromRows(table.rows, rules, &messages);
        if (card.Getlen() > CARDFILE_MAXCARDS || (made && card.Getlen() != table.rows.size())) abort();
        for (int i = 0; i < int(card.Getlen()); i++) cards::RowOfCard(i, rules.columns);
        card.Free();
    }
    return 0;
}
