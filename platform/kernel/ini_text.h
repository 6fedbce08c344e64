// The text of an INI file, kept as its lines so that a change touches only the lines it must:
// comments, blank lines, other sections and the order of everything stay as they were.
// Sections and keys are matched without regard to case; the first of duplicates counts.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace kernel {

class IniText {
public:
    explicit IniText(const std::string& whole = "");
    std::string Text() const;

    // The trimmed value of key (surrounding blanks, then one pair of enclosing double quotes
    // removed); false when the section or the key is missing.
    bool Find(const std::string& section, const std::string& key, std::string* value) const;
    std::vector<std::string> Keys(const std::string& section) const;
    std::vector<std::string> Sections() const;

    // Whether a section name, key and value can be written so that they read back as given (blanks
    // around each, and one pair of quotes around a value, aside): none holds a line break or an
    // end-of-file mark, a section no ']', a key no '=' and it neither starts with '[' or ';' nor is blank.
    // A null key or value is not checked.
    static bool Writable(const char* section, const char* key, const char* value);

    // Sets key to value, adding the key at the end of its section or a new section at the end.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Each returns whether anything changed.
    bool RemoveKey(const std::string& section, const std::string& key);
    bool RemoveSection(const std::string& section);

private:
    // The range of a section's lines after its header: [begin, end).
    bool FindSection(const std::string& section, size_t* header, size_t* end) const;
    bool FindKey(size_t begin, size_t end, const std::string& key, size_t* line) const;

    std::vector<std::string> lines_;
    // The header line of the first section of each name (in upper case), so that a large file kept
    // parsed answers without a scan; built on first use, dropped by every change.
    mutable std::unordered_map<std::string, size_t> headers_;
    mutable bool indexed_ = false;
    std::string newline_ = "\r\n";
    bool final_newline_ = true;
};

}  // namespace kernel
