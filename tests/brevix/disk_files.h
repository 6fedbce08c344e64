// Install-disk files for the tests and benchmarks: scripts in inverted form, and compressed files.
#pragma once

#include <algorithm>
#include <string>

// A script in inverted form: the marker line as it is, every byte after it complemented.
inline std::string Inverted(const std::string& plain) {
    std::string out = "&C!~Kx\r\n";
    for (char c : plain) out += char(~c);
    return out;
}

// A file in the compressed-file format (SZDD), its data all literals; last is the character its name
// had before the last one was replaced.
inline std::string Compressed(const std::string& bytes, char last) {
    std::string out = "SZDD\x88\xF0\x27\x33";
    out += 'A';
    out += last;
    for (int i = 0; i < 4; i++) out += char((bytes.size() >> (8 * i)) & 0xFF);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const size_t n = std::min<size_t>(8, bytes.size() - i);
        out += char((1u << n) - 1);  // a set bit: a literal byte follows
        out += bytes.substr(i, n);
    }
    return out;
}
