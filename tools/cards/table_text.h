// Delimited text as spreadsheets and flash-card programs export it: CSV after RFC 4180 (quoted fields,
// doubled quotes, separators and line breaks inside quotes, CRLF or LF) and tab-separated text with
// the same quoting, including the "#key:value" header lines flash-card programs put first.
#pragma once

#include <string>
#include <vector>

namespace cards {

struct Field {
    std::string text;
    int line;    // where the field starts, from 1
    int column;  // its place in the row, from 1
};

struct Table {
    std::vector<std::vector<Field>> rows;  // rows whose fields are all empty are left out
    // From the header lines: the separator, whether fields hold HTML ("#html:true"), the column names
    // ("#columns:front,back"); each as found, empty when not given.
    std::string html;
    std::vector<std::string> columns;
};

// Reads text separated by separator (',' or '\t'); a "#separator:" header line may change it. A
// leading UTF-8 byte order mark is skipped. False with *error ("line 3: ...") for a quote that is
// never closed or text after a closing quote.
bool ReadTable(const std::string& text, char separator, Table* table, std::string* error);

// One row, its fields quoted where they must be (separator, quote, line break, blanks at an end),
// ended with CRLF for CSV and LF for tab-separated text.
std::string WriteRow(const std::vector<std::string>& fields, char separator);

}  // namespace cards
