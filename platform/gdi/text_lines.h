// Breaking DrawText's text into the lines it draws.
#pragma once

#include <string>
#include <vector>

#include "gdi/text_layout.h"

namespace gdi {

struct DrawTextLine {
    std::string bytes;        // the characters, prefixes resolved
    std::vector<bool> marks;  // per byte: drawn with a prefix underline
};

// The lines of text as DrawText lays them out: a line per line break ("\r\n", "\n" or "\r") unless
// DT_SINGLELINE; "&x" marks x and "&&" is one "&" unless DT_NOPREFIX; with DT_WORDBREAK (and not
// DT_SINGLELINE) lines longer than width break at blanks, a word wider than width keeping a line of
// its own. tabs, when given, expands tabs while measuring.
std::vector<DrawTextLine> BreakDrawTextLines(RealizedFont& font, const char* text, size_t count, UINT format, int width,
                                             const TabStops* tabs);

}  // namespace gdi
