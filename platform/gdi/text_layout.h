// Laying out a line of ANSI text: each byte's pen position, tab stops, prefix underlines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gdi/font_face.h"

namespace gdi {

// Tab stops of TabbedTextOut and DrawText, in the run's own coordinates (0 is the run's left edge).
struct TabStops {
    int origin = 0;  // the x the positions are measured from
    int count = 0;   // 0: every default_width; 1: every positions[0]; more: each listed
    const int16_t* positions = nullptr;
    int default_width = 8;  // also used past the last listed stop
    // The first stop right of pen.
    int Next(int pen) const;
};

struct TextRun {
    std::string bytes;               // the bytes drawn (tabs that moved the pen are left out)
    std::vector<int> pen;            // each byte's pen position from the run's left edge
    int width = 0;                   // the advance of the whole run
    std::vector<size_t> underlined;  // indexes into bytes of characters with a prefix underline
};

// The character code of a double-byte pair (lead << 8 | trail).
uint16_t PairCode(const char* pair);
// The character at text[i] of count bytes: its code (a byte, or a pair's) and its length, 1 or 2.
size_t CharAt(const char* text, size_t count, size_t i, uint16_t* code);

// The pen after one byte: the next tab stop for a tab when tabs are given, else the byte's advance.
int PenAfter(RealizedFont& font, uint8_t byte, int pen, const TabStops* tabs);

// The advance of count bytes laid out without tabs, dx or marks: LayoutRun's width, measured only.
int RunWidth(RealizedFont& font, const char* text, size_t count);

// Lays out count bytes. dx: one advance per byte instead of the font's. tabs: tab bytes move the pen to
// the next stop. marks: one flag per byte, set for a character drawn with a prefix underline.
TextRun LayoutRun(RealizedFont& font, const char* text, size_t count, const int16_t* dx = nullptr,
                  const TabStops* tabs = nullptr, const std::vector<bool>* marks = nullptr);

}  // namespace gdi
