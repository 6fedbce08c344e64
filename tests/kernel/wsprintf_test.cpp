/*
 * Checks the text and length that wsprintf and wsprintfn produce. Formats with one argument run
 * from three tables, split by argument type, since a variadic call takes its argument's type from
 * the expression passed. The remaining tests mix argument sizes in one call and look at the
 * limits, with buffers filled with '#' so that a write past the end shows.
 */
#include <string>

#include "prefix_test.h"

class WsprintfTest : public PrefixTest {};

TEST_F(WsprintfTest, FormatsOfOneArgument) {
    struct IntCase {
        const char* format;
        int value;
        const char* expected;
    };
    // Without an l prefix only the low 16 bits count: 70000 - 65536 = 4464, and -1 read as
    // unsigned is 65535. Zero padding goes between the sign and the digits, and the width counts
    // the sign, so -42 in five places is "-0042".
    const IntCase ints[] = {
        {"%d", 42, "42"},       {"%d", -7, "-7"},
        {"%i", 123, "123"},     {"%d", 70000, "4464"},  // an int of the old code has 16 bits
        {"%u", -1, "65535"},    {"%x", 255, "ff"},
        {"%X", 0xBEEF, "BEEF"}, {"%04x", 10, "000a"},
        {"%5d", 42, "   42"},   {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"}, {"%#x", 26, "0x1a"},
        {"%c", 'Q', "Q"},       {"%3c", 'Q', "  Q"},
        {"%d%%", 50, "50%"},    {"<%w>", 0, "<w>"},  // an unknown type character stands for itself
    };
    for (const IntCase& c : ints) {
        char out[64];
        // The result counts the characters written, without the terminator.
        int n = wsprintf(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
        EXPECT_EQ(n, int(strlen(c.expected))) << c.format;
    }
    struct LongCase {
        const char* format;
        LONG value;
        const char* expected;
    };
    // The l prefix takes all 32 bits. The lowest value is spelled -2147483647 - 1 because
    // 2147483648 does not fit in an int.
    const LongCase longs[] = {
        {"%ld", 70000, "70000"},         {"%ld", -2147483647 - 1, "-2147483648"}, {"%lu", -1, "4294967295"},
        {"%lx", 0x12345678, "12345678"}, {"%08lX", 0xABCDE, "000ABCDE"},
    };
    for (const LongCase& c : longs) {
        char out[64];
        wsprintf(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
    struct StringCase {
        const char* format;
        const char* value;
        const char* expected;
    };
    const StringCase strings[] = {
        {"Cannot open file %s", "SPANISH.CRD", "Cannot open file SPANISH.CRD"},
        {"[%8s]", "abc", "[     abc]"},
        {"[%-8s]", "abc", "[abc     ]"},
        {"[%.2s]", "abc", "[ab]"},
        {"%s", "", ""},
    };
    for (const StringCase& c : strings) {
        char out[64];
        wsprintf(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

TEST_F(WsprintfTest, SeveralArgumentsOfMixedSizes) {
    char out[128];
    wsprintf(out, "%d out of %d", 7, 10);
    EXPECT_STREQ(out, "7 out of 10");
    // The LONG stands between a string and two smaller arguments, so reading it at the wrong size
    // can also spoil the 99 and the '%' after it.
    wsprintf(out, "%s=%ld (%u%c)", "size", LONG(100000), 99, '%');
    EXPECT_STREQ(out, "size=100000 (99%)");
}

TEST_F(WsprintfTest, OutputIsCappedAtTheApiLimit) {
    std::string big(3000, 'x');
    char out[2048];
    memset(out, '#', sizeof out);
    int n = wsprintf(out, "%s%s", big.c_str(), big.c_str());
    // The two strings ask for 6000 characters. The limit is 1024 bytes with the terminator, so
    // 1023 characters remain and out[1024] is the first byte that must keep its fill.
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(strlen(out), 1023u);
    EXPECT_EQ(out[1024], '#');  // nothing written past the limit
}

TEST_F(WsprintfTest, SizedFormWritesNothingPastItsBuffer) {
    for (size_t size : {size_t(1), size_t(4), size_t(9)}) {
        char out[16];
        memset(out, '#', sizeof out);
        // The size includes the terminator: 1 gives an empty string, 4 gives "123" and 9 gives
        // "1234-abc". The result is the length after the cut, not the length the full text would
        // have had.
        int n = wsprintfn(out, size, "%d-%s", 1234, "abcdef");
        EXPECT_EQ(n, int(size - 1));
        EXPECT_EQ(std::string(out), std::string("1234-abcdef").substr(0, size - 1));
        EXPECT_EQ(out[size], '#');
    }
}
