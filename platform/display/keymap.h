// The US keyboard layout: which character a key types, and which key types a character. The sdl driver
// uses it for keys that bring no text of their own, the test harness to type text as key presses.
#pragma once

namespace display {

// Virtual keys of the punctuation keys of a US keyboard.
constexpr int kVkSemicolon = 0xBA;     // ; :
constexpr int kVkEquals = 0xBB;        // = +
constexpr int kVkComma = 0xBC;         // , <
constexpr int kVkMinus = 0xBD;         // - _
constexpr int kVkPeriod = 0xBE;        // . >
constexpr int kVkSlash = 0xBF;         // / ?
constexpr int kVkBackquote = 0xC0;     // ` ~
constexpr int kVkLeftBracket = 0xDB;   // [ {
constexpr int kVkBackslash = 0xDC;     // \ |
constexpr int kVkRightBracket = 0xDD;  // ] }
constexpr int kVkQuote = 0xDE;         // ' "

// The character a key types with these modifiers (kMod... bits), 0 for none: letters, digits and
// punctuation (shifted as a US keyboard shifts them), space, the numeric keypad, Enter '\r', Tab '\t',
// Escape 0x1B and Backspace 8. Ctrl+letter types its control code (1 to 26); with Alt held nothing.
unsigned char CharForKey(int vk, unsigned mods);

// The key that types a character on a US keyboard, and whether Shift must be held for it. False for a
// character no key of that keyboard types. '\n' is typed by Enter, as '\r' is.
bool KeyForChar(unsigned char ch, int* vk, bool* shift);

}  // namespace display
