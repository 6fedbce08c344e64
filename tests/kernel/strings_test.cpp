/*
 * Checks the string calls on Windows-1252 text: copying and measuring, comparing, case conversion,
 * character classes, stepping, and conversion to and from the OEM code page and UTF-8. The tests
 * work mostly from tables of inputs and expected results, with bytes above 0x7F written as hex
 * escapes. Output buffers are local to a test, and those that check a cut or a substitute look at
 * the text left in the buffer as well as the return value.
 */
#include <string>

#include "prefix_test.h"

class StringsTest : public PrefixTest {};

TEST_F(StringsTest, CopyConcatenateAndMeasure) {
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_EQ(lstrlen(buffer), 3);
    lstrcat(buffer, "def");
    EXPECT_STREQ(buffer, "abcdef");
    // A null pointer measures as length zero instead of faulting.
    EXPECT_EQ(lstrlen(nullptr), 0);

    struct Case {
        int count;
        const char* expected;
    };
    // The count includes the terminator: 1 leaves room for nothing else, 3 gives "he", 6 is an
    // exact fit for "hello", and 16 stops at the end of the source.
    for (Case c : {Case{1, ""}, Case{3, "he"}, Case{6, "hello"}, Case{16, "hello"}}) {
        char out[16];
        // The fill holds no zero byte, so the terminator that EXPECT_STREQ stops at has to come
        // from lstrcpyn.
        memset(out, '#', sizeof out);
        lstrcpyn(out, "hello", c.count);
        EXPECT_STREQ(out, c.expected) << c.count;
    }
}

TEST_F(StringsTest, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int cmp;   // sign of lstrcmp
        int cmpi;  // sign of lstrcmpi
    };
    // Case-sensitive order follows the byte values: 'a' (0x61) sorts after 'A' (0x41), and 0xC9
    // before 0xE9. A string that is a prefix of the other sorts first.
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"\xC9t\xE9", "\xE9T\xC9", -1, 0},  // accented letters fold as well
        {"\xFF", "\x9F", 1, 0},             // y and Y with diaeresis
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Reduces a result to -1, 0 or 1, so the size of a nonzero result is not part of what is
        // tested.
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.cmp) << c.a << " " << c.b;
        // Swapping the arguments must negate the sign, otherwise sorting with lstrcmp would be
        // inconsistent.
        EXPECT_EQ(sign(lstrcmp(c.b, c.a)), -c.cmp) << c.b << " " << c.a;
        EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.cmpi) << c.a << " " << c.b;
    }
}

TEST_F(StringsTest, CaseConversionOfStringsBuffersAndSingleCharacters) {
    // An array rather than a pointer to a literal, because the conversion writes into it.
    char text[] = "Hello \xE9\xE0\xFF\x9A world";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "HELLO \xC9\xC0\x9F\x8A WORLD");
    AnsiLower(text);
    EXPECT_STREQ(text, "hello \xE9\xE0\xFF\x9A world");

    // There is a zero inside and none at the end, so the Buff forms must go by the count alone:
    // with 4 the 'c' behind the zero changes too, and with 2 it stays 'C'.
    char buffer[] = {'a', 'b', '\0', 'c'};
    EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4);
    // The explicit length keeps std::string from stopping at the embedded zero.
    EXPECT_EQ(std::string(buffer, 4), std::string("AB\0C", 4));
    AnsiLowerBuff(buffer, 2);
    EXPECT_EQ(std::string(buffer, 4), std::string("ab\0C", 4));

    // A value below 0x10000 is a character, and so is the result.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t('q')))), uintptr_t('Q'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t(0xC4)))), uintptr_t(0xE4));
    // A character without case comes back as it was.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t('7')))), uintptr_t('7'));
}

TEST_F(StringsTest, CharacterClasses) {
    struct Case {
        char c;
        bool alpha, upper, lower;
    };
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters, so a plain range test would wrongly accept them. 0xDF is a lower-case letter with
    // no capital in this code page.
    const Case cases[] = {
        {'a', true, false, true},      {'Z', true, true, false},      {'5', false, false, false},
        {' ', false, false, false},    {'\xC9', true, true, false},   {'\xDF', true, false, true},
        {'\xD7', false, false, false}, {'\xF7', false, false, false}, {'\x8A', true, true, false},
    };
    for (const Case& c : cases) {
        // Goes through uint8_t because a plain char may be negative: 0xC9 is then shown as 201,
        // not -55.
        SCOPED_TRACE(int(uint8_t(c.c)));
        EXPECT_EQ(bool(IsCharAlpha(c.c)), c.alpha);
        EXPECT_EQ(bool(IsCharUpper(c.c)), c.upper);
        EXPECT_EQ(bool(IsCharLower(c.c)), c.lower);
        EXPECT_EQ(bool(IsCharAlphaNumeric(c.c)), c.alpha || (c.c >= '0' && c.c <= '9'));
    }
}

TEST_F(StringsTest, StepsForwardAndBack) {
    const char* s = "ab";
    EXPECT_EQ(AnsiNext(s), s + 1);
    EXPECT_EQ(AnsiNext(s + 2), s + 2);  // the terminator is not passed
    EXPECT_EQ(AnsiPrev(s, s + 2), s + 1);
    // Stepping back from the start stays at the start, so a caller cannot run off the front.
    EXPECT_EQ(AnsiPrev(s, s), s);
}

TEST_F(StringsTest, OemAndAnsiAgreeOnSharedCharacters) {
    // Code page 437 and Windows-1252 places of the same characters.
    struct Pair {
        unsigned char oem, ansi;
    };
    const Pair pairs[] = {
        {0x82, 0xE9}, {0x81, 0xFC}, {0x9A, 0xDC}, {0xA4, 0xF1}, {0xE1, 0xDF},
        {0x9C, 0xA3}, {0xF8, 0xB0}, {0xAB, 0xBD}, {0x9F, 0x83}, {0xFF, 0xA0},
    };
    for (const Pair& p : pairs) {
        char oem[2] = {char(p.oem), 0}, ansi[2] = {char(p.ansi), 0}, out[2];
        OemToAnsi(oem, out);
        EXPECT_EQ(uint8_t(out[0]), p.ansi) << int(p.oem);
        AnsiToOem(ansi, out);
        EXPECT_EQ(uint8_t(out[0]), p.oem) << int(p.ansi);
    }
    // Every OEM character with an ANSI counterpart comes back unchanged.
    for (int c = 1; c < 256; ++c) {
        char oem = char(c), ansi, back;
        OemToAnsiBuff(&oem, &ansi, 1);
        AnsiToOemBuff(&ansi, &back, 1);
        // Skips characters that only received a substitute. For example 0xC4 becomes '-' (0x2D),
        // which converts back to 0x2D and not to 0xC4.
        bool exact = uint8_t(ansi) >= 0x80 || c < 0x80;  // stand-ins are plain ASCII
        if (exact) {
            EXPECT_EQ(uint8_t(back), c) << c;
        }
    }
}

TEST_F(StringsTest, CharactersWithoutACounterpartBecomeCloseOnes) {
    struct Case {
        unsigned char from;
        char to;
        bool oem_to_ansi;
    };
    const Case cases[] = {
        {0xC4, '-', true},   // box drawing horizontal line
        {0xB3, '|', true},   // vertical line
        {0xDA, '+', true},   // corner
        {0xE3, 'p', true},   // pi
        {0xC0, 'A', false},  // A with grave: 437 has only the small one
        {0xD5, 'O', false},  // O with tilde
        {0xA9, 'c', false},  // copyright sign
        {0x81, '?', false},  // a byte Windows-1252 leaves undefined
    };
    for (const Case& c : cases) {
        char in = char(c.from), out;
        if (c.oem_to_ansi) {
            OemToAnsiBuff(&in, &out, 1);
        } else {
            AnsiToOemBuff(&in, &out, 1);
        }
        EXPECT_EQ(out, c.to) << int(c.from);
    }
    char text[] = "caf\xE9";  // the conversion works in place
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "caf\x82");
}

TEST_F(StringsTest, Utf8AtTheHostBoundary) {
    char utf8[32];
    // Output may be longer than input: 0xE9 takes two bytes in UTF-8 and 0x80, the euro sign,
    // takes three.
    ASSERT_TRUE(AnsiToUtf8("caf\xE9 \x80", utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC");
    char ansi[32];
    ASSERT_TRUE(Utf8ToAnsi(utf8, ansi, sizeof ansi));
    EXPECT_STREQ(ansi, "caf\xE9 \x80");
    EXPECT_FALSE(Utf8ToAnsi("\xE2\x98\x83", ansi, sizeof ansi));  // a snowman has no ANSI place
    // A false result does not mean an untouched buffer: the text is still written, with '?' for
    // what could not be converted.
    EXPECT_STREQ(ansi, "?");
    EXPECT_FALSE(Utf8ToAnsi("\xC3", ansi, sizeof ansi));  // a cut sequence
    char small[4];
    // Three characters of two bytes and a terminator need 7 bytes, but there are 4. The call
    // reports failure, and what it leaves must still end within the buffer.
    EXPECT_FALSE(AnsiToUtf8("\xE9\xE9\xE9", small, sizeof small));
    EXPECT_LT(strlen(small), sizeof small);
}
