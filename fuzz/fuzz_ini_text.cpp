// Fuzzes the INI reader and writer behind the profile calls and platform.ini. Seeds:
// corpus/fuzz_ini_text. An input is a section name, a key and a value, each ended by a NUL byte, then
// the file's text (an input with fewer NULs is all text, written with a fixed entry). The entry is
// either refused by IniText::Writable or, once set, reads back as written while every other entry stays
// as it was; removing it again leaves the other entries too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "kernel/ini_text.h"

namespace {

struct Entry {
    std::string section, key, value;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// What a value reads back as: without surrounding blanks, then without one pair of enclosing quotes.
std::string ReadBack(const std::string& value) {
    std::string v = Trim(value);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

// Every entry of the text but those of the written key in the written section.
std::vector<Entry> Others(const kernel::IniText& ini, const Entry& written) {
    std::vector<Entry> entries;
    for (const std::string& section : ini.Sections()) {
        bool same_section = kernel::AnsiEqualNoCase(section, Trim(written.section));
        for (const std::string& key : ini.Keys(section)) {
            if (same_section && kernel::AnsiEqualNoCase(key, Trim(written.key))) continue;
            std::string value;
            if (!ini.Find(section, key, &value)) __builtin_trap();  // a listed key must be found
            entries.push_back({section, key, value});
        }
    }
    return entries;
}

bool Same(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value) return false;
    }
    return true;
}

// Takes the next NUL-ended field off the front of input.
bool Field(std::string* input, std::string* field) {
    size_t end = input->find('\0');
    if (end == std::string::npos) return false;
    *field = input->substr(0, end);
    input->erase(0, end + 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    Entry entry{"FuzzSection", "FuzzKey", "fuzz value"};
    std::string rest = input;
    Entry fields;
    if (Field(&rest, &fields.section) && Field(&rest, &fields.key) && Field(&rest, &fields.value)) {
        entry = fields;
        input = rest;
    }
    kernel::IniText ini(input);
    if (!kernel::IniText::Writable(entry.section.c_str(), entry.key.c_str(), entry.value.c_str())) return 0;
    std::vector<Entry> before = Others(ini, entry);

    ini.Set(entry.section, entry.key, entry.value);
    kernel::IniText written(ini.Text());
    std::string value;
    if (!written.Find(entry.section, entry.key, &value) || value != ReadBack(entry.value)) __builtin_trap();
    if (!Same(Others(written, entry), before)) __builtin_trap();

    written.RemoveKey(entry.section, entry.key);
    kernel::IniText removed(written.Text());
    if (!Same(Others(removed, entry), before)) __builtin_trap();
    return 0;
}
