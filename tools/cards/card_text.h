// The one place where the cards' texts change between UTF-8 and the card list's code page: a card
// list holds its texts in the code page it was written in (the platform's by default, --codepage N
// for another), and nothing in the file says which.
#pragma once

#include <cstddef>
#include <string>

namespace cards {

// The code page the card texts are in from now on (0: the platform's); false for a number the
// platform has no code page for (then nothing changes).
bool UseCardCodePage(unsigned codepage);
unsigned CardCodePage();  // the platform's until UseCardCodePage

// UTF-8, normalised to NFC first (an accent typed as letter + combining mark is the one letter the
// code page has), to the card's bytes. False with *problem naming the first character the code page
// lacks, or saying that the text is not UTF-8 or holds a NUL.
bool CardBytesFromUtf8(const std::string& utf8, std::string* bytes, std::string* problem);
// A card text in UTF-8: at most width bytes of it (a field without its terminator stops there).
std::string Utf8FromCardBytes(const char* bytes, size_t width);
// The columns UTF-8 text takes in a terminal: two for a wide character (CJK), none for a combining mark.
size_t TerminalColumns(const std::string& utf8);
// The most bytes of text, at most width, that end at a character's end in the card's code page.
size_t CardBytesThatFit(const std::string& bytes, size_t width);

}  // namespace cards
