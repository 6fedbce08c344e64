/*
 * Splits INI text into lines, answers lookups from those lines, edits them in place and joins them
 * again. A lookup runs from FindSection, which gives a line range, through FindKey to KeyLine,
 * which takes one line apart. Line numbers tie these steps together and hold only until a line is
 * inserted or erased, so each edit that moves lines also clears indexed_.
 */
#include "kernel/ini_text.h"

#include "kernel/charset.h"

namespace kernel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char FirstNonBlank(const std::string& s) {
    for (char c : s) {
        if (!IsBlank(c)) return c;
    }
    return '\0';
}

// The name of a section header line ("[name]"), or false for any other line. Most lines are not
// headers: they are told apart before anything is copied.
bool SectionName(const std::string& line, std::string* name) {
    if (FirstNonBlank(line) != '[') return false;
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    // Text after the ']' is ignored, and without one the rest of the line is the name: "[ a ] x"
    // and "[a" both give "a".
    size_t close = t.find(']');
    *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and raw value of a "key=value" line; comments (';') and lines without '=' have none.
bool KeyLine(const std::string& line, std::string* key, std::string* value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    // Searched in line, not in the trimmed copy, so the value keeps its blanks. The first '='
    // splits: "a=b=c" is key "a" with value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(line.substr(0, eq));
    if (key->empty()) return false;
    // Callers that only match or list keys pass null.
    if (value) *value = line.substr(eq + 1);
    return true;
}

bool HasAny(const std::string& s, const char* chars) { return s.find_first_of(chars) != std::string::npos; }

const char kLineBreaks[] = "\r\n\x1a";

}  // namespace

// The key is trimmed before the tests because Set trims it too: " ;a" would be written as a
// comment line.
bool IniText::Writable(const char* section, const char* key, const char* value) {
    if (!section || HasAny(section, kLineBreaks) || HasAny(section, "]")) return false;
    if (key) {
        std::string k = Trim(key);
        if (k.empty() || k[0] == '[' || k[0] == ';' || HasAny(k, kLineBreaks) || HasAny(k, "=")) return false;
    }
    return !value || !HasAny(value, kLineBreaks);
}

IniText::IniText(const std::string& whole) {
    // A DOS end-of-file mark ends the text; nothing after it counts.
    const std::string text = whole.substr(0, whole.find('\x1a'));
    // Empty text keeps the defaults, so a new file gets CRLF line breaks.
    if (text.empty()) return;
    // Bare "\n" is used only when the text has line feeds and no CRLF at all; a file with mixed
    // breaks is written back with CRLF throughout.
    newline_ = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos ? "\r\n" : "\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Set for every line, so the last one decides: "a\nb" leaves false, "a\nb\n" leaves true.
        final_newline_ = end != std::string::npos;
        std::string line = text.substr(start, final_newline_ ? end - start : std::string::npos);
        // Carriage returns at a line's end belong to the line break, however many there are.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
        if (!final_newline_) break;
        start = end + 1;
    }
}

std::string IniText::Text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || final_newline_) out += newline_;
    }
    return out;
}

bool IniText::FindSection(const std::string& section, size_t* header, size_t* end) const {
    std::string name;
    if (!indexed_) {
        headers_.clear();
        for (size_t i = 0; i < lines_.size(); ++i) {
            // emplace keeps an entry that is already there, which makes the first of duplicate
            // sections count.
            if (SectionName(lines_[i], &name)) headers_.emplace(AnsiStringUpper(name), i);
        }
        indexed_ = true;
    }
    auto found = headers_.find(AnsiStringUpper(Trim(section)));
    if (found == headers_.end()) return false;
    // The section runs to the next header of any name, or to the end of the text. Here name is
    // only scratch space.
    size_t j = found->second + 1;
    while (j < lines_.size() && !SectionName(lines_[j], &name)) ++j;
    *header = found->second;
    *end = j;
    return true;
}

// Callers pass header + 1 as begin. For an empty section that equals end, and nothing is found.
bool IniText::FindKey(size_t begin, size_t end, const std::string& key, size_t* line) const {
    const std::string wanted = Trim(key);
    for (size_t i = begin; i < end; ++i) {
        std::string k;
        if (KeyLine(lines_[i], &k, nullptr) && AnsiEqualNoCase(k, wanted)) {
            *line = i;
            return true;
        }
    }
    return false;
}

bool IniText::Find(const std::string& section, const std::string& key, std::string* value) const {
    size_t header, end, line;
    if (!FindSection(section, &header, &end) || !FindKey(header + 1, end, key, &line)) return false;
    std::string k, raw;
    KeyLine(lines_[line], &k, &raw);
    std::string v = Trim(raw);
    // Quotes go after the trim, so blanks inside them survive. The size test keeps a value that is
    // a single quote mark.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    *value = v;
    return true;
}

// Names come in file order and spelling, duplicates included; an unknown section gives an empty
// list.
std::vector<std::string> IniText::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    size_t header, end;
    if (!FindSection(section, &header, &end)) return keys;
    for (size_t i = header + 1; i < end; ++i) {
        std::string k;
        if (KeyLine(lines_[i], &k, nullptr)) keys.push_back(k);
    }
    return keys;
}

// Scans the lines instead of using headers_, which holds upper-case names in no order and drops
// duplicates.
std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        std::string name;
        if (SectionName(line, &name)) names.push_back(name);
    }
    return names;
}

// Nothing is checked here: WritePrivateProfileString calls Writable first, since a line break in
// value would turn into further lines of the file.
void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
    std::string entry = Trim(key) + "=" + value;
    size_t header, end, line;
    if (!FindSection(section, &header, &end)) {
        indexed_ = false;
        // One blank line sets the new section apart, unless the text is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
        lines_.push_back("[" + Trim(section) + "]");
        lines_.push_back(entry);
        final_newline_ = true;
        return;
    }
    if (FindKey(header + 1, end, key, &line)) {
        std::string k;
        KeyLine(lines_[line], &k, nullptr);
        // No line moves, so the header index stays valid and indexed_ is left alone.
        lines_[line] = k + "=" + value;  // the key keeps the spelling the file gave it
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    size_t at = end;
    while (at > header + 1 && Trim(lines_[at - 1]).empty()) --at;
    indexed_ = false;
    lines_.insert(lines_.begin() + long(at), entry);
    // An entry that became the last line gets a line break even if the file had none at its end.
    if (at == lines_.size() - 1) final_newline_ = true;
}

bool IniText::RemoveKey(const std::string& section, const std::string& key) {
    size_t header, end, line;
    if (!FindSection(section, &header, &end) || !FindKey(header + 1, end, key, &line)) return false;
    indexed_ = false;
    // Only the first match goes; a later duplicate of the key then becomes the one Find returns.
    lines_.erase(lines_.begin() + long(line));
    return true;
}

bool IniText::RemoveSection(const std::string& section) {
    size_t header, end;
    if (!FindSection(section, &header, &end)) return false;
    indexed_ = false;
    // Taken before the erase, which changes the line count that end is compared with.
    const bool last = end == lines_.size();
    // Comments within the range go too, while a later section of the same name stays and is found
    // from then on.
    lines_.erase(lines_.begin() + long(header), lines_.begin() + long(end));
    // The blank line that Set put before a new last section goes with it.
    if (last && header > 0 && Trim(lines_[header - 1]).empty()) lines_.erase(lines_.begin() + long(header - 1));
    return true;
}

}  // namespace kernel
