// The character sets at the platform's boundaries: ANSI text is in the platform's code page
// (code_page.h; Windows-1252 by default), OEM text in that page's OEM page, host text UTF-8. The
// conversions and case rules shared by the string, path and profile code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kernel {

// Unicode code point of a single ANSI byte (a lead byte alone has none: a private-use point).
uint32_t AnsiToUnicode(unsigned char c);
// Unicode code point of an OEM byte (0x00..0x7F are ASCII).
uint32_t OemToUnicode(unsigned char c);
// The single ANSI byte of a code point; false when the code page has none.
bool UnicodeToAnsi(uint32_t u, unsigned char* c);

unsigned char OemCharToAnsi(unsigned char c);  // exact where possible, else a close character or '?'
unsigned char AnsiCharToOem(unsigned char c);

// Case of single bytes; a double-byte character's bytes are never changed.
unsigned char AnsiCharUpper(unsigned char c);
unsigned char AnsiCharLower(unsigned char c);
bool AnsiCharIsUpper(unsigned char c);
bool AnsiCharIsLower(unsigned char c);
bool AnsiCharIsAlpha(unsigned char c);
// A byte that starts a double-byte character in the code page.
bool IsAnsiLeadByte(unsigned char c);

// UTF-8 of an ANSI string.
std::string AnsiStringToUtf8(const std::string& ansi);
// ANSI of a UTF-8 string; false when the text is not valid UTF-8 or holds a character the code page
// lacks (each such character becomes '?').
bool Utf8StringToAnsi(const std::string& utf8, std::string* ansi);

// Changes the case of the single-byte characters of text, stepping over double-byte ones whole.
void AnsiCaseInPlace(char* text, size_t length, bool upper);
std::string AnsiStringUpper(std::string s);
// Equal without regard to case (ANSI case folding).
bool AnsiEqualNoCase(const std::string& a, const std::string& b);

// UTF-8 of one code point, appended.
void AppendUtf8(std::string* out, uint32_t u);
// The code point at utf8[*at], *at moved past it; false (and *at moved one byte) for a damaged one.
bool NextUtf8(const std::string& utf8, size_t* at, uint32_t* u);

}  // namespace kernel
