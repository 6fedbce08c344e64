// The program state: the colours read from drillo.ini, what Setup resets and loads, Cleanup, and the
// accessors' byte and bit rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drillo.h"
#include "drillog.h"
#include "prefix_test.h"

namespace {

using GlobalTest = PrefixTest;

struct IniCase {
    const char* name;
    const char* ini;  // contents of .\drillo.ini; null: no file
    int top;          // colour index expected for first
    int bottom;       // and for last
};

// A missing key, section or file gives the defaults, 12 (RED) for top and 9 (BLUE) for bottom. A
// key that is present but matches no colour name gives 15 (WHITE) instead, and so does the empty
// "bottom=". Colour names must match in case, so "yellow" ends as 15, while the section name may
// be in any case.
const IniCase kIniCases[] = {
    {"NoFile", nullptr, 12, 9},
    {"BothNamed", "[Colors]\ntop=YELLOW\nbottom=DARKGRAY\n", 14, 7},
    {"FirstNameOfTheTable", "[Colors]\ntop=BLACK\nbottom=DARKBLUE\n", 0, 1},
    {"OneKeyMissing", "[Colors]\nbottom=GREEN\n", 12, 10},
    {"OtherSection", "[Colours]\ntop=GREEN\nbottom=GREEN\n", 12, 9},
    {"SectionNameInOtherCase", "[colors]\ntop=CYAN\nbottom=MAGENTA\n", 11, 13},
    {"LowerCaseName", "[Colors]\ntop=yellow\n", 15, 9},
    {"UnknownName", "[Colors]\ntop=PURPLE\nbottom=\n", 15, 15},
    {"WhiteItself", "[Colors]\ntop=WHITE\n", 15, 9},
    {"LongValueIsCutAndUnknown", "[Colors]\ntop=REDREDREDREDREDREDREDRE\nbottom=DARKMAGENTADARKMAGENT\n", 15, 15},
};

TEST_F(GlobalTest, WindowColoursComeFromDrilloIni) {
    for (const IniCase& c : kIniCases) {
        SCOPED_TRACE(c.name);
        // All cases share one work folder, so the previous case's file has to go or a null ini
        // would still find it. Removing a file that does not exist is no error.
        std::filesystem::remove(work_ + "/drillo.ini");
        if (c.ini) WriteWorkFile("drillo.ini", c.ini);
        // A new object for each case, so a colour left from the case before cannot satisfy the
        // checks.
        GLOBAL_CLASS state;
        state.Setup();
        EXPECT_EQ(state.Getfirst(), cardcolors[c.top]);
        EXPECT_EQ(state.Getlast(), cardcolors[c.bottom]);
    }
}

TEST_F(GlobalTest, TheFileIsTheOneInTheCurrentDirectory) {
    // A drillo.ini in the Windows directory is not the program's settings file.
    ASSERT_TRUE(WritePrivateProfileString("Colors", "top", "GREEN", "drillo.ini"));
    char value[21] = {};
    // Reading the entry back by the same bare name proves it was stored. Without this, the check
    // on Setup would also pass if the write had gone nowhere.
    GetPrivateProfileString("Colors", "top", "", value, 20, "drillo.ini");
    ASSERT_STREQ(value, "GREEN");
    GLOBAL_CLASS state;
    state.Setup();
    // 12 is the default; had Setup read the other file, this would be GREEN, index 10.
    EXPECT_EQ(state.Getfirst(), cardcolors[12]);
}

TEST(ColourTables, NamesAndColoursAgree) {
    // The order matters as much as the values: a name's position in colornames is the index of its
    // colour in cardcolors.
    const struct {
        const char* name;
        int r, g, b;
    } table[16] = {
        {"BLACK", 0, 0, 0},      {"DARKBLUE", 0, 0, 128},      {"DARKGREEN", 0, 128, 0},    {"DARKCYAN", 0, 128, 128},
        {"DARKRED", 128, 0, 0},  {"DARKMAGENTA", 128, 0, 128}, {"DARKYELLOW", 128, 128, 0}, {"DARKGRAY", 128, 128, 128},
        {"GRAY", 192, 192, 192}, {"BLUE", 0, 0, 255},          {"GREEN", 0, 255, 0},        {"CYAN", 0, 255, 255},
        {"RED", 255, 0, 0},      {"MAGENTA", 255, 0, 255},     {"YELLOW", 255, 255, 0},     {"WHITE", 255, 255, 255},
    };
    for (int i = 0; i < 16; i++) {
        EXPECT_STREQ(colornames[i], table[i].name);
        // A colour holds red in its lowest byte, then green, then blue: DARKCYAN (0, 128, 128) is
        // 0x808000.
        EXPECT_EQ(cardcolors[i], DWORD(table[i].r | table[i].g << 8 | table[i].b << 16)) << table[i].name;
    }
}

TEST_F(GlobalTest, SetupResetsTheRunButNotTheDrillSettings) {
    GLOBAL_CLASS state;
    state.Setcards(7);
    state.Setall(1);
    state.Setsimple(1);
    state.Setbuttons(3);
    state.Setcount(5);
    state.Setsound(3);
    state.Setstart(1);
    // Set to 0 because Setup turns random on; the other fields it resets go to 0 and so start
    // nonzero here.
    state.Setrandom(0);
    state.Setup();
    EXPECT_EQ(state.Getcount(), 0);
    EXPECT_EQ(state.Getsound(), 0);
    EXPECT_EQ(state.Getstart(), 0);
    EXPECT_EQ(state.Getrandom(), 1);
    EXPECT_EQ(state.Getcards(), 7);
    EXPECT_EQ(state.Getall(), 1);
    EXPECT_EQ(state.Getsimple(), 1);
    EXPECT_EQ(state.Getbuttons(), 3);
}

TEST(GlobalState, ProgramObjectStartsEmpty) {
    // These checks read the shared program object, so they hold only if nothing run earlier in the
    // process has changed it.
    EXPECT_EQ(global.Gethinstance(), 0);
    EXPECT_STREQ(global.Getfilename(), "");
    EXPECT_EQ(global.Getcards(), 0);
    EXPECT_EQ(global.Getsimple(), 0);
    EXPECT_EQ(global.Getall(), 0);
    EXPECT_EQ(global.Getrandom(), 0);
    EXPECT_EQ(global.Gethabout(), 0);
    EXPECT_EQ(global.Gethface(0), 0);
    EXPECT_EQ(global.Gethface(1), 0);
}

TEST(GlobalState, SwitchBitsOfEachSide) {
    // For switch values 0..7: italics (bit 0), bitmaps (bit 1), sounds (bit 2).
    const int italics[8] = {0, 1, 0, 1, 0, 1, 0, 1};
    const int bitmaps[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const int sounds[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    GLOBAL_CLASS state;
    for (int v = 0; v < 8; v++) {
        SCOPED_TRACE(v);
        state.Setfrontflag(int16_t(v));
        // The back gets the complement of the front, so the two sides differ in every bit and a
        // getter reading the wrong side fails. For v = 1 the front has italics only, the back (6)
        // bitmaps and sounds.
        state.Setbackflag(int16_t(7 - v));
        EXPECT_EQ(state.GetfrontITALICS(), italics[v]);
        EXPECT_EQ(state.GetfrontBMP(), bitmaps[v]);
        EXPECT_EQ(state.GetfrontWAV(), sounds[v]);
        EXPECT_EQ(state.GetbackITALICS(), italics[7 - v]);
        EXPECT_EQ(state.GetbackBMP(), bitmaps[7 - v]);
        EXPECT_EQ(state.GetbackWAV(), sounds[7 - v]);
    }
}

TEST(GlobalState, ByteSettersKeepTheLowByte) {
    GLOBAL_CLASS state;
    // 0x0102 keeps 0x02, and -1 reads back as 255 because the byte is unsigned. The card count is
    // wider and signed, so -3 survives.
    state.Setsimple(0x0102);
    state.Setbuttons(-1);
    state.Setdfrontcolor(0x7F0F);
    state.Setcards(-3);
    EXPECT_EQ(state.Getsimple(), 2);
    EXPECT_EQ(state.Getbuttons(), 255);
    EXPECT_EQ(state.Getdfrontcolor(), 15);
    EXPECT_EQ(state.Getcards(), -3);
    state.Incguess();
    state.Incguess();
    state.Inccorrect();
    EXPECT_EQ(state.Getguess(), 2);
    EXPECT_EQ(state.Getcorrect(), 1);
    // Faces other than 0 and 1 do not exist.
    state.Sethface(1, 77);
    state.Sethface(2, 88);
    state.Sethface(-1, 99);
    EXPECT_EQ(state.Gethface(1), 77);
    EXPECT_EQ(state.Gethface(0), 0);
    EXPECT_EQ(state.Gethface(2), 0);
}

}  // namespace

// Setup loads the program's three bitmaps; Cleanup deletes them once.
TEST_F(GlobalTest, SetupLoadsTheBitmapsAndCleanupDeletesThem) {
    RegisterResources(DrilloResources());
    GLOBAL_CLASS state;
    state.Sethinstance(GetInstance());
    state.Setup();
    // Copied before Cleanup, which zeroes the fields; the handles are needed afterwards to test
    // the deletion.
    const HBITMAP loaded[3] = {state.Gethabout(), state.Gethface(0), state.Gethface(1)};
    const int sizes[3][2] = {{128, 64}, {20, 20}, {20, 20}};
    for (int i = 0; i < 3; i++) {
        BITMAP bm = {};
        ASSERT_NE(loaded[i], 0) << i;
        ASSERT_EQ(GetObject(loaded[i], sizeof(bm), &bm), int(sizeof(bm))) << i;
        EXPECT_EQ(bm.bmWidth, sizes[i][0]) << i;
        EXPECT_EQ(bm.bmHeight, sizes[i][1]) << i;
    }
    // Both faces are 20 x 20, so the size checks alone would not notice one bitmap loaded twice.
    EXPECT_NE(loaded[1], loaded[2]);
    state.Cleanup();
    EXPECT_EQ(state.Gethabout(), 0);
    EXPECT_EQ(state.Gethface(0), 0);
    EXPECT_EQ(state.Gethface(1), 0);
    // DeleteObject fails on a handle that is already deleted, so success here means Cleanup left
    // that bitmap behind.
    for (HBITMAP handle : loaded) EXPECT_FALSE(DeleteObject(handle)) << "bitmap " << handle << " was not deleted";
    // A second call finds only zero handles and must leave them so.
    state.Cleanup();
    EXPECT_EQ(state.Gethabout(), 0);
}
