// Helpers of the targets whose input is several files: the input's NUL-separated fields, and a file
// written through the platform by its DOS path.
#pragma once

#include <string>

#include "win16.h"

// The index-th NUL-separated field of input (from 0); empty past the last.
inline std::string NulField(const std::string& input, size_t index) {
    size_t begin = 0;
    for (size_t i = 0; i < index; i++) {
        begin = input.find('\0', begin);
        if (begin == std::string::npos) return "";
        begin++;
    }
    return input.substr(begin, input.find('\0', begin) - begin);
}

// Creates or empties the file at a DOS path and writes text into it; false when that fails.
inline bool WriteDosFile(LPCSTR path, const std::string& text) {
    OFSTRUCT of;
    HFILE file = OpenFile(path, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR) return false;
    const bool whole = text.empty() || _hwrite(file, text.data(), LONG(text.size())) == LONG(text.size());
    return _lclose(file) == 0 && whole;
}
