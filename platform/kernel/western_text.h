// Windows-1252 and code page 437 themselves, from tables of their own: the platform's text when its
// code page is 1252 (the default), without iconv.
#pragma once

#include <cstdint>

namespace kernel::western {

// The five bytes Windows-1252 leaves undefined map to the C1 control of the same value.
uint32_t AnsiToUnicode(unsigned char c);
uint32_t OemToUnicode(unsigned char c);
bool UnicodeToAnsi(uint32_t u, unsigned char* c);
unsigned char OemCharToAnsi(unsigned char c);  // exact where possible, else a close character
unsigned char AnsiCharToOem(unsigned char c);
unsigned char AnsiCharUpper(unsigned char c);
unsigned char AnsiCharLower(unsigned char c);
bool AnsiCharIsUpper(unsigned char c);
bool AnsiCharIsLower(unsigned char c);
bool AnsiCharIsAlpha(unsigned char c);

}  // namespace kernel::western
