// The US keyboard layout shared by the sdl driver and the test harness.
#include "display/keymap.h"

#include "display/driver.h"
#include "win16/user.h"

namespace display {

namespace {

// A key of the main block: what it types alone and with Shift.
struct PrintingKey {
    int vk;
    char plain;
    char shifted;
};

constexpr PrintingKey kPrintingKeys[] = {
    {'0', '0', ')'},           {'1', '1', '!'},
    {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},           {'5', '5', '%'},
    {'6', '6', '^'},           {'7', '7', '&'},
    {'8', '8', '*'},           {'9', '9', '('},
    {kVkSemicolon, ';', ':'},  {kVkEquals, '=', '+'},
    {kVkComma, ',', '<'},      {kVkMinus, '-', '_'},
    {kVkPeriod, '.', '>'},     {kVkSlash, '/', '?'},
    {kVkBackquote, '`', '~'},  {kVkLeftBracket, '[', '{'},
    {kVkBackslash, '\\', '|'}, {kVkRightBracket, ']', '}'},
    {kVkQuote, '\'', '"'},     {VK_SPACE, ' ', ' '},
};

// Keys that type the same character whatever the Shift state.
struct FixedKey {
    int vk;
    char ch;
};

constexpr FixedKey kFixedKeys[] = {
    {VK_RETURN, '\r'}, {VK_TAB, '\t'},     {VK_ESCAPE, 0x1B}, {VK_BACK, 8},     {VK_MULTIPLY, '*'},
    {VK_ADD, '+'},     {VK_SUBTRACT, '-'}, {VK_DECIMAL, '.'}, {VK_DIVIDE, '/'},
};

}  // namespace

unsigned char CharForKey(int vk, unsigned mods) {
    if (mods & kModAlt) return 0;
    bool shift = (mods & kModShift) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (mods & kModCtrl) return static_cast<unsigned char>(vk - 'A' + 1);
        return static_cast<unsigned char>(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<unsigned char>('0' + vk - VK_NUMPAD0);
    for (const FixedKey& key : kFixedKeys) {
        if (key.vk == vk) return static_cast<unsigned char>(key.ch);
    }
    if (mods & kModCtrl) return 0;
    for (const PrintingKey& key : kPrintingKeys) {
        if (key.vk == vk) return static_cast<unsigned char>(shift ? key.shifted : key.plain);
    }
    return 0;
}

bool KeyForChar(unsigned char ch, int* vk, bool* shift) {
    *shift = false;
    if (ch >= 'a' && ch <= 'z') {
        *vk = ch - 'a' + 'A';
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = ch;
        *shift = true;
        return true;
    }
    if (ch == '\n') ch = '\r';
    for (const PrintingKey& key : kPrintingKeys) {
        if (static_cast<unsigned char>(key.plain) == ch || static_cast<unsigned char>(key.shifted) == ch) {
            *vk = key.vk;
            *shift = static_cast<unsigned char>(key.plain) != ch;
            return true;
        }
    }
    // The main block's Enter, Tab, Escape and Backspace come before the keypad's operators, which
    // the main block already types.
    for (const FixedKey& key : kFixedKeys) {
        if (static_cast<unsigned char>(key.ch) == ch) {
            *vk = key.vk;
            return true;
        }
    }
    return false;
}

}  // namespace display
