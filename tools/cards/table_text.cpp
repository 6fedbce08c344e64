#include "table_text.h"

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
    } else if (key == "html") {
        table->html = Lower(value);
    } else if (key == "columns") {
        table->columns = SplitNames(value, *separator == ' ' ? ',' : *separator);
    }
    return true;  // other keys ("#tags column:3", "#deck:...") say nothing about the cards
}

}  // namespace

bool ReadTable(const std::string& input, char separator, Table* table, std::string* error) {
    size_t at = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    // Header lines come first.
    while (at < input.size() && input[at] == '#') {
        size_t end = input.find('\n', at);
        std::string text = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!HeaderLine(Trim(text), &separator, table)) break;
        at = end == std::string::npos ? input.size() : end + 1;
        line++;
    }
    std::vector<Field> row;
    Field field{"", line, 1};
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
        if (c == separator) {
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
    if (!row.empty() || !field.text.empty() || quoted) end_row();
    return true;
}

std::string WriteRow(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (size_t i = 0; i < fields.size(); i++) {
        const std::string& f = fields[i];
        if (i) out += separator;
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
