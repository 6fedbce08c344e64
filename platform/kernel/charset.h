// The character sets at the platform's boundaries: ANSI text is Windows-1252, OEM text code page 437,
// host text UTF-8. Tables and conversions shared by the string, path and profile code.
#pragma once

#include <cstdint>
#include <string>

namespace kernel {

// Unicode code point of an ANSI byte. The five bytes Windows-1252 leaves undefined map to the C1
// control of the same value, so every byte survives a trip through UTF-8.
uint32_t AnsiToUnicode(unsigned char c);
// Unicode code point of an OEM byte (0x00..0x7F are ASCII).
uint32_t OemToUnicode(unsigned char c);
// The ANSI byte of a code point; false when Windows-1252 has none.
bool UnicodeToAnsi(uint32_t u, unsigned char* c);

unsigned char OemCharToAnsi(unsigned char c);  // exact where possible, else a close character
unsigned char AnsiCharToOem(unsigned char c);

unsigned char AnsiCharUpper(unsigned char c);
unsigned char AnsiCharLower(unsigned char c);
bool AnsiCharIsUpper(unsigned char c);
bool AnsiCharIsLower(unsigned char c);
bool AnsiCharIsAlpha(unsigned char c);

// UTF-8 of an ANSI string.
std::string AnsiStringToUtf8(const std::string& ansi);
// ANSI of a UTF-8 string; false when the text is not valid UTF-8 or holds a character Windows-1252
// lacks (each such character becomes '?').
bool Utf8StringToAnsi(const std::string& utf8, std::string* ansi);

std::string AnsiStringUpper(std::string s);
// Equal without regard to case (ANSI case folding).
bool AnsiEqualNoCase(const std::string& a, const std::string& b);

}  // namespace kernel
