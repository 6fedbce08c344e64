// The lines of a multi-line edit's text: paragraphs end at "\r\n" (or a lone "\n"), and with word
// wrap a paragraph breaks after the last blank that fits the width (inside a word too long for a line).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace controls {

struct EditLine {
    int start;  // first character
    int end;    // one past the last character shown; the line break, if any, follows
};

// width_of(from, to): pixels of the characters from..to-1. Without wrap, width is not used.
std::vector<EditLine> BreakLines(const std::string& text, bool wrap, int width,
                                 const std::function<int(int, int)>& width_of);
// The line a position lies on: a position where a wrapped line ends starts the next one.
int LineOf(const std::vector<EditLine>& lines, int pos);

}  // namespace controls
