// Scripts in inverted form for the tests: the marker line as it is, every byte after it complemented.
#pragma once

#include <string>

inline std::string Inverted(const std::string& plain) {
    std::string out = "&C!~Kx\r\n";
    for (char c : plain) out += char(~c);
    return out;
}
