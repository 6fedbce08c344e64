// The string helpers: searching by characters, case changes of ASCII letters only, pad and rid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "prefix_test.h"
#include "wndstr.h"

namespace {

// The helpers step through strings with the platform's calls; each test has a prefix of its own.
using StringTest = PrefixTest;

struct SearchCase {
    const char* text;
    char wanted;
    int first;  // offset lstrchr finds, -1 for NULL
    int last;   // offset lstrrchr finds, -1 for NULL
};

const SearchCase kSearchCases[] = {
    {"c:\\cards\\spanish.crd", '\\', 2, 8},
    {"\\only", '\\', 0, 0},  // the first character is examined by the backward search too
    {"no separator", '\\', -1, -1},
    {"abc", '\0', -1, 3},  // the terminator is found only backwards
    {"", '\0', -1, 0},
    {"", 'a', -1, -1},
    {"aXbXc", 'X', 1, 3},
    {"caf\xe9.txt", '\xe9', 3, 3},
};

int Offset(const char* text, const char* found) { return found ? int(found - text) : -1; }

TEST_F(StringTest, SearchFirstAndLastOccurrence) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" char " + std::to_string(int(c.wanted)));
        EXPECT_EQ(Offset(c.text, lstrchr(c.text, c.wanted)), c.first);
        EXPECT_EQ(Offset(c.text, lstrrchr(c.text, c.wanted)), c.last);
    }
}

struct CaseCase {
    const char* text;
    const char* lower;
    const char* upper;
};

// The neighbours of the letter ranges and bytes above 127 stay as they are.
const CaseCase kCaseCases[] = {
    {"Spanish.CRD", "spanish.crd", "SPANISH.CRD"},
    {"@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
    {"\xc4\xe4\xd6\xf6", "\xc4\xe4\xd6\xf6", "\xc4\xe4\xd6\xf6"},
    {"", "", ""},
};

TEST_F(StringTest, CaseOnlyAsciiLettersChangeInPlace) {
    for (const CaseCase& c : kCaseCases) {
        SCOPED_TRACE(c.text);
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(lstrtolower(buffer), buffer);
        EXPECT_STREQ(buffer, c.lower);
        std::strcpy(buffer, c.text);
        EXPECT_EQ(lstrtoupper(buffer), buffer);
        EXPECT_STREQ(buffer, c.upper);
    }
}

TEST_F(StringTest, RidCutsAtTheFirstBlankAndLowerCases) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"Ab Cd", "ab"}, {"Spanish Verbs.crd", "spanish"}, {"NOBLANK.TXT", "noblank.txt"}, {" lead", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(rid(buffer), buffer);
        EXPECT_STREQ(buffer, c.result) << c.text;
    }
}

TEST_F(StringTest, PadAppendsABlankAndATab) {
    char buffer[8] = "ab";
    pad(buffer);
    EXPECT_STREQ(buffer, "ab \t");
}

TEST_F(StringTest, PadSizedFormRefusesWhatDoesNotFit) {
    // "ab" plus two characters and the terminator need 5 bytes.
    const struct {
        int size;
        BOOL fits;
        const char* result;
    } cases[] = {{5, TRUE, "ab \t"}, {4, FALSE, "ab"}, {3, FALSE, "ab"}};
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        std::strcpy(buffer, "ab");
        EXPECT_EQ(pad(buffer, c.size), c.fits) << c.size;
        EXPECT_STREQ(buffer, c.result);
        for (int i = c.size; i < 16; i++) EXPECT_EQ(buffer[i], '#') << "byte " << i << " of size " << c.size;
    }
}

}  // namespace
