// Test data for compressed files.
#pragma once

#include <string>

// Data that exercises the window: runs, repeats near and far (up to the window's size), blanks at
// the start (which the blank-filled window already holds) and bytes of every value.
inline std::string SampleData(size_t size, unsigned seed) {
    std::string data = "        leading blanks, then text text text. ";
    unsigned state = seed;
    while (data.size() < size) {
        state = state * 1103515245u + 12345u;
        unsigned pick = (state >> 16) % 4;
        if (pick == 0 && data.size() > 5000) {
            size_t from = data.size() - 1 - (state >> 8) % 4090;
            std::string piece = data.substr(from, 3 + (state >> 4) % 40);
            data += piece;
        } else if (pick == 1) {
            data.append(1 + (state >> 10) % 30, char(state >> 24));
        } else {
            data += char(state >> 24);
        }
    }
    data.resize(size);
    return data;
}
