/*
 * Reads and writes tables of separated text with quoted fields. GuessSeparator picks a separator
 * from the first lines. ReadTable takes one, lets header lines at the top change it, then walks
 * the text one character at a time and collects fields, each with its line and column, into rows.
 * WriteRow turns one row back into text, quoting fields where they need it.
 */
#include "table_text.h"

#include <cstdlib>

namespace cards {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Empty names are kept, so names stay in step with their columns: "a,,b" gives three, and an empty
// list gives one empty name.
std::vector<std::string> SplitNames(const std::string& list, char separator) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t end = list.find(separator, start);
        names.push_back(Trim(list.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return names;
        start = end + 1;
    }
}

// A "#key:value" line before the first row; false when the line is not one.
bool HeaderLine(const std::string& line, char* separator, Table* table) {
    if (line.empty() || line[0] != '#') return false;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    const std::string key = Lower(Trim(line.substr(1, colon - 1)));
    const std::string value = Trim(line.substr(colon + 1));
    if (key == "separator") {
        const std::string v = Lower(value);
        if (v == "tab") *separator = '\t';
        else if (v == "comma") *separator = ',';
        else if (v == "semicolon") *separator = ';';
        else if (v == "pipe") *separator = '|';
        else if (v == "space") *separator = ' ';
        else if (value.size() == 1) *separator = value[0];
        table->separator_given = true;
    } else if (key == "html") {
        table->html = Lower(value);
    } else if (key == "columns") {
        // Split by the separator known so far, so a separator line has to come before this one.
        // With a space, commas are used instead, as a space would cut names of several words.
        table->columns = SplitNames(value, *separator == ' ' ? ',' : *separator);
    } else if (key == "guid column" || key == "notetype column" || key == "deck column" || key == "tags column") {
        const int column = std::atoi(value.c_str());
        if (column > 0) table->program_columns.push_back(column);
    }
    return true;  // other keys ("#tags column:3", "#deck:...") say nothing about the cards
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How often c separates fields in line (outside quotes; a colon inside a time does not).
int Count(const std::string& line, char c) {
    // A doubled quote flips quoted twice and so changes nothing. In "12:30:word" only the second
    // colon counts.
    int n = 0;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '"') quoted = !quoted;
        if (quoted || line[i] != c) continue;
        if (c == ':' && i > 0 && i + 1 < line.size() && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) continue;
        n++;
    }
    return n;
}

}  // namespace

// Looks at up to ten lines that are neither blank nor start with #. The first candidate found
// equally often in each of them wins, so the order of candidates settles ties: "a;b,c" alone gives
// a semicolon. Failing that, the first one present in the first line is taken, and a comma if
// there is none.
char GuessSeparator(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size() && lines.size() < 10;) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(at, end - at));
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        at = end + 1;
    }
    const char candidates[] = {'\t', ';', ',', '|', ':'};
    for (char c : candidates) {
        const int n = lines.empty() ? 0 : Count(lines[0], c);
        bool same = n > 0;
        for (const std::string& line : lines) same = same && Count(line, c) == n;
        if (same) return c;
    }
    for (char c : candidates)
        if (!lines.empty() && Count(lines[0], c) > 0) return c;
    return ',';
}

// Rows are added to what table already holds, and those read before an error stay in it. separator
// is a copy that header lines may replace.
bool ReadTable(const std::string& input, char separator, Table* table, std::string* error) {
    size_t at = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    // Header lines come first.
    while (at < input.size() && input[at] == '#') {
        size_t end = input.find('\n', at);
        std::string text = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A # line without a colon is no header and is read as the first row.
        if (!HeaderLine(Trim(text), &separator, table)) break;
        table->header_lines = true;
        at = end == std::string::npos ? input.size() : end + 1;
        line++;
    }
    std::vector<Field> row;
    Field field{"", line, 1};
    // quoted stays set after the closing quote, so quoted with closed means that only a separator
    // or a line end may follow. any drops rows whose fields are all empty, such as blank lines.
    bool quoted = false, closed = false, any = false;
    auto end_field = [&]() {
        any = any || !field.text.empty();
        row.push_back(field);
        field = Field{"", line, int(row.size()) + 1};
        quoted = closed = false;
    };
    auto end_row = [&]() {
        end_field();
        if (any) table->rows.push_back(row);
        row.clear();
        any = false;
        field.column = 1;
    };
    while (at < input.size()) {
        const char c = input[at];
        if (quoted && !closed) {
            if (c == '"') {
                if (at + 1 < input.size() && input[at + 1] == '"') {
                    field.text += '"';
                    at += 2;
                    continue;
                }
                closed = true;
            } else {
                if (c == '\n') line++;
                field.text += c;
            }
            at++;
            continue;
        }
        const bool in_time = c == ':' && at > 0 && at + 1 < input.size() && IsDigit(input[at - 1]) &&
                             IsDigit(input[at + 1]);
        if (c == separator && !in_time) {
            end_field();
        } else if (c == '\n' || (c == '\r' && at + 1 < input.size() && input[at + 1] == '\n')) {
            if (c == '\r') at++;
            line++;
            end_row();
            field.line = line;
        } else if (closed) {
            *error = "line " + std::to_string(line) + ", column " + std::to_string(field.column) +
                     ": text after the closing quote";
            return false;
        } else if (c == '"' && field.text.empty() && !quoted) {
            // A quote opens a field only as its first character; in 5" disk it is ordinary text.
            quoted = true;
        } else {
            field.text += c;
        }
        at++;
    }
    if (quoted && !closed) {
        *error = "line " + std::to_string(field.line) + ", column " + std::to_string(field.column) +
                 ": a quote that is never closed";
        return false;
    }
    // Stores a last row that has no line end. After a final line end row and field are empty, so
    // no extra row is made.
    if (!row.empty() || !field.text.empty() || quoted) end_row();
    return true;
}

std::string WriteRow(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (size_t i = 0; i < fields.size(); i++) {
        const std::string& f = fields[i];
        if (i) out += separator;
        // A leading # is quoted so that a first field is not taken for a header line, and outer
        // spaces so that a reader that trims keeps them.
        const bool quote = f.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                           (!f.empty() && (f.front() == ' ' || f.back() == ' ' || f.front() == '#'));
        if (!quote) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + (separator == '\t' ? "\n" : "\r\n");
}

}  // namespace cards
