/*
 * Checks the atom functions against one table of counted strings. String atoms are numbers from
 * 0xC000 up, matched without regard to case and gone once each add has had its delete. Integer
 * atoms stand for their own number and take no entry. The global and local calls are mixed on
 * purpose, since both work on the same entries.
 */
#include <string>

#include "prefix_test.h"

class AtomsTest : public PrefixTest {
protected:
    std::string Name(ATOM atom) {
        char buffer[64];
        UINT n = GlobalGetAtomName(atom, buffer, sizeof buffer);
        // For an unknown atom the count is 0, so this also demands that the buffer was left an
        // empty string.
        EXPECT_EQ(n, strlen(buffer));
        return n ? buffer : "<none>";
    }
};

TEST_F(AtomsTest, StringAtomsAreCountedAndMatchWithoutRegardToCase) {
    ATOM progman = GlobalAddAtom("PROGMAN");
    ASSERT_GE(progman, 0xC000);
    EXPECT_EQ(GlobalAddAtom("progman"), progman);  // second reference
    EXPECT_EQ(GlobalFindAtom("ProgMan"), progman);
    EXPECT_EQ(Name(progman), "PROGMAN");  // the first spelling is kept
    ATOM other = GlobalAddAtom("Drillo");
    EXPECT_NE(other, progman);
    EXPECT_GE(other, 0xC000);

    EXPECT_EQ(GlobalDeleteAtom(progman), 0);
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), progman);  // one reference left
    EXPECT_EQ(GlobalDeleteAtom(progman), 0);
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
    EXPECT_EQ(Name(progman), "<none>");
    EXPECT_EQ(GlobalDeleteAtom(progman), progman);  // a stale atom is refused
    EXPECT_EQ(Name(other), "Drillo");
    EXPECT_EQ(GlobalDeleteAtom(other), 0);
}

TEST_F(AtomsTest, IntegerAtoms) {
    struct Case {
        LPCSTR name;
        ATOM atom;
    };
    // 0xBFFF (49151) is the highest integer atom; 0 and anything from 0xC000 up are refused with
    // 0, both as "#" text and as MAKEINTATOM.
    const Case cases[] = {
        {"#123", 123}, {MAKEINTATOM(456), 456},  {"#49151", 0xBFFF},  {"#0", 0},
        {"#49152", 0}, {MAKEINTATOM(0xC000), 0}, {MAKEINTATOM(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atom);
        EXPECT_EQ(GlobalAddAtom(c.name), c.atom);
        EXPECT_EQ(GlobalFindAtom(c.name), c.atom);
        if (c.atom) {
            EXPECT_EQ(Name(c.atom), "#" + std::to_string(c.atom));
            EXPECT_EQ(GlobalDeleteAtom(c.atom), 0);
            EXPECT_EQ(GlobalFindAtom(c.name), c.atom);  // never stored, never gone
        }
    }
    // "#" followed by something else is an ordinary string.
    ATOM text = GlobalAddAtom("#12a");
    EXPECT_GE(text, 0xC000);
    EXPECT_EQ(Name(text), "#12a");
}

TEST_F(AtomsTest, NamesAndBuffers) {
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
    ATOM longest = GlobalAddAtom(std::string(255, 'x').c_str());
    EXPECT_NE(longest, 0);
    ATOM atom = GlobalAddAtom("System");
    char small[4];
    memset(small, '#', sizeof small);
    // A size of 3 leaves room for two letters and the terminator, and the fourth byte shows
    // whether more was written.
    EXPECT_EQ(GlobalGetAtomName(atom, small, 3), 2u);
    EXPECT_STREQ(small, "Sy");
    EXPECT_EQ(small[3], '#');
    // The local forms share the table.
    EXPECT_EQ(FindAtom("SYSTEM"), atom);
    EXPECT_EQ(AddAtom("system"), atom);
    // GlobalAddAtom and AddAtom each took a reference, so the name can still be read after this
    // first delete.
    EXPECT_EQ(DeleteAtom(atom), 0);
    char buffer[16];
    EXPECT_EQ(GetAtomName(atom, buffer, sizeof buffer), 6u);
    EXPECT_EQ(DeleteAtom(atom), 0);
    EXPECT_EQ(FindAtom("System"), 0);
}
