// Fuzzes the INI reader and writer behind the profile calls and platform.ini. Seeds:
// corpus/fuzz_ini_text. Whatever the text, setting one key and removing it again must leave every
// other section's values as they were, and the key must read back once set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "kernel/ini_text.h"

namespace {
const char kSection[] = "FuzzSection";
const char kKey[] = "FuzzKey";
const char kValue[] = "fuzz value";

struct Entry {
    std::string section, key, value;
};

std::vector<Entry> Values(const kernel::IniText& ini) {
    std::vector<Entry> entries;
    for (const std::string& section : ini.Sections()) {
        if (kernel::AnsiEqualNoCase(section, kSection)) continue;
        for (const std::string& key : ini.Keys(section)) {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kernel::IniText ini(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<Entry> before = Values(ini);

    ini.Set(kSection, kKey, kValue);
    kernel::IniText written(ini.Text());
    std::string value;
    if (!written.Find(kSection, kKey, &value) || value != kValue) __builtin_trap();
    if (!Same(Values(written), before)) __builtin_trap();

    written.RemoveKey(kSection, kKey);
    kernel::IniText removed(written.Text());
    if (!Same(Values(removed), before)) __builtin_trap();
    return 0;
}
