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
    bool separator_given = false;  // a "#separator:" line named it
    bool header_lines = false;     // the text began with header lines
    // The columns ("#guid column:1", "#notetype column:", "#deck column:", "#tags column:") that hold
    // what belongs to the flash-card program and not to the cards, from 1.
    std::vector<int> program_columns;
};

// Reads text separated by separator (',' or '\t'); a "#separator:" header line may change it. A
// leading UTF-8 byte order mark is skipped. With ':' as the separator, a colon between two digits (a
// time, 9:00) is text. False with *error ("line 3: ...") for a quote that is
// never closed or text after a closing quote.
bool ReadTable(const std::string& text, char separator, Table* table, std::string* error);

// The separator of text whose kind nothing names: of tab, semicolon, comma, pipe and colon (a colon
// inside a time never counts) the first that every one of the first rows holds as often; failing
// that the first the first row holds; failing that the comma.
char GuessSeparator(const std::string& text);

// One row, its fields quoted where they must be (separator, quote, line break, blanks at an end),
// ended with CRLF for CSV and LF for tab-separated text.
std::string WriteRow(const std::vector<std::string>& fields, char separator);

}  // namespace cards
