// The US key map: the characters keys type, and the keys that type characters.
#include <gtest/gtest.h>

#include "display/driver.h"
#include "display/keymap.h"
#include "win16/user.h"

namespace {

// A ch of 0 means that the key types no character with these modifiers.
struct KeyCase {
    int vk;
    unsigned mods;
    unsigned char ch;
};

TEST(KeyMap, CharactersTheKeysType) {
    // Ctrl with a letter gives the letter's place in the alphabet, 1 for A and 26 for Z, while
    // Ctrl with the digit 5 gives nothing. Alt silences a letter even with Shift held. Enter stays
    // a carriage return under Ctrl.
    const KeyCase cases[] = {
        {'A', 0, 'a'},
        {'A', display::kModShift, 'A'},
        {'A', display::kModCtrl, 1},
        {'Z', display::kModCtrl, 26},
        {'F', display::kModAlt, 0},
        {'F', display::kModAlt | display::kModShift, 0},
        {'1', 0, '1'},
        {'1', display::kModShift, '!'},
        {'0', display::kModShift, ')'},
        {'5', display::kModCtrl, 0},
        {display::kVkSlash, display::kModShift, '?'},
        {display::kVkQuote, 0, '\''},
        {display::kVkQuote, display::kModShift, '"'},
        {display::kVkBackslash, 0, '\\'},
        {VK_SPACE, 0, ' '},
        {VK_RETURN, 0, '\r'},
        {VK_RETURN, display::kModCtrl, '\r'},
        {VK_TAB, 0, '\t'},
        {VK_ESCAPE, 0, 0x1B},
        {VK_BACK, 0, 8},
        {VK_NUMPAD7, 0, '7'},
        {VK_ADD, 0, '+'},
        {VK_F1, 0, 0},
        {VK_LEFT, 0, 0},
        {VK_DELETE, 0, 0},
        {VK_SHIFT, display::kModShift, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(display::CharForKey(c.vk, c.mods), c.ch) << "vk 0x" << std::hex << c.vk << " mods " << c.mods;
    }
}

TEST(KeyMap, EveryPrintableAsciiCharacterHasAKeyThatTypesIt) {
    // The range 32 to 126 is printable ASCII. Each character goes to a key and back, so the two
    // functions cannot drift apart unnoticed.
    for (int ch = 32; ch < 127; ++ch) {
        int vk = 0;
        bool shift = false;
        ASSERT_TRUE(display::KeyForChar(static_cast<unsigned char>(ch), &vk, &shift)) << char(ch);
        EXPECT_EQ(display::CharForKey(vk, shift ? display::kModShift : 0), ch) << char(ch);
    }
}

TEST(KeyMap, ControlCharactersAndOthers) {
    struct CharCase {
        unsigned char ch;
        bool found;
        int vk;
        bool shift;
    };
    // A line feed shares the Enter key with the carriage return. For '*' and '+' the main
    // keyboard's shifted keys are chosen, not the keypad's. The code 1 has no key although Ctrl+A
    // types it, since the result can ask only for Shift.
    const CharCase cases[] = {
        {'\r', true, VK_RETURN, false},        {'\n', true, VK_RETURN, false}, {'\t', true, VK_TAB, false},
        {0x1B, true, VK_ESCAPE, false},        {8, true, VK_BACK, false},      {'*', true, '8', true},
        {'+', true, display::kVkEquals, true}, {0xE9, false, 0, false},        {1, false, 0, false},
    };
    for (const CharCase& c : cases) {
        int vk = 0;
        bool shift = false;
        EXPECT_EQ(display::KeyForChar(c.ch, &vk, &shift), c.found) << int(c.ch);
        // The key and the shift state are compared only when a key was found.
        if (c.found) {
            EXPECT_EQ(vk, c.vk) << int(c.ch);
            EXPECT_EQ(shift, c.shift) << int(c.ch);
        }
    }
}

}  // namespace
