// The installation script reader: the header, line reading, count lines and macros, each case read
// from the plain file and from the same file in inverted form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brevix/disk_files.h"
#include "brevixs.h"
#include "prefix_test.h"

namespace {

// One script and the globals it should leave behind. Where loads is 1 the test stops after
// LoadScript, so the remaining fields are fillers.
struct HeaderCase {
    const char* name;
    // The header's order is an optional version line, the title, the colours with style markers,
    // the source and the destination; what follows is left for ReadLine.
    std::string script;
    int loads;  // LoadScript's result
    std::string title;
    COLORREF top, bottom;
    // @@ITA@@ counts 1 and @@UND@@ counts 2, so both together give 3.
    BYTE style;
    WORD version;
    std::string source, destination;
    std::vector<std::string> lines;  // the lines ReadLine gives after the header, until it returns 1
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Blue over black is also what the cases expect when the colour line holds no known name.
const COLORREF kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// Blank lines vanish, but a comment line still takes up a place as an empty one: in the "; note"
// case it fills the colour line, and "WHITE RED" becomes the source. A trailing backslash is
// dropped from a directory unless it is the only character. The script with a zero byte is built
// with its length, 16, since a plain literal would stop at that byte; the unfinished "F" before it
// is not returned, although "last" at a file's end is. The title is cut at 40 characters, the
// directories at 100.
const HeaderCase kHeaders[] = {
    {"Plain",
     "@@VER@@=1.2\r\nSample Application\r\nDARKBLUE BLACK @@ITA@@\r\nA:\\\r\nC:\\SAMPLE\r\n3 ; files\r\nSAMPLE.EX_\r\n",
     0,
     "Sample Application",
     RGB(0, 0, 128),
     kBlack,
     1,
     120,
     "A:",
     "C:\\SAMPLE",
     {"3 ", "SAMPLE.EX_"}},
    {"NoVersionLine", "Title\nRED\nA:\\\nC:\\X\\\\\n", 0, "Title", kRed, kBlack, 0, 110, "A:", "C:\\X", {}},
    {"LeadingBreakShiftsLinesUp", "\r\nRED\r\nA:\r\nB:\r\nC:\r\n", 0, "", kRed, kBlack, 0, 110, "A:", "B:", {"C:"}},
    {"CommentLineIsEmptyAndBlankLinesVanish",
     "T\n\n\n; note\nWHITE RED\n\r\n\rS\nD\nlast",
     0,
     "T",
     kBlue,
     kBlack,
     0,
     110,
     "WHITE RED",
     "S",
     {"D", "last"}},
    {"BlankBeforeEqualsIsAnError", "@@VER@@ =1.2\nT\nRED\nS\nD\n", 1, "", 0, 0, 0, 0, "", "", {}},
    {"Version11", "x @@VER@@=1.1\nT\nRED\nS\nD\n", 0, "T", kRed, kBlack, 0, 110, "S", "D", {}},
    {"Version111", "@@VER@@=  1.11 more\nT\nRED\nS\nD\n", 0, "T", kRed, kBlack, 0, 111, "S", "D", {}},
    {"LowerCaseNamesMatchNothing", "T\nred white\nS\nD\n", 0, "T", kBlue, kBlack, 0, 110, "S", "D", {}},
    {"ColoursAndBothStyles", "T\n  RED\tWHITE  @@ITA@@ x@@UND@@y\nS\nD\n", 0, "T", kRed, kWhite, 3, 110, "S", "D", {}},
    {"StyleMarkerAloneIsAColourName", "T\n@@ITA@@\nS\nD\n", 0, "T", kBlue, kBlack, 0, 110, "S", "D", {}},
    {"LoneBackslashStays", "T\nRED\n\\\n\\\\\n", 0, "T", kRed, kBlack, 0, 110, "\\", "\\", {}},
    {"EndsInsideTheHeader", "T\nRED\nS\n", 1, "", 0, 0, 0, 0, "", "", {}},
    {"ZeroByteEndsTheScript",
     std::string("T\nRED\nS\nD\nE\nF\0G\n", 16),
     0,
     "T",
     kRed,
     kBlack,
     0,
     110,
     "S",
     "D",
     {"E"}},
    {"LongTitleAndDirectoriesAreCut",
     "T" + std::string(60, 't') + "\nRED\n" + std::string(120, 's') + "\n" + std::string(150, 'd') + "\n" +
         std::string(130, 'f') + "\n",
     0,
     "T" + std::string(39, 't'),
     kRed,
     kBlack,
     0,
     110,
     std::string(100, 's'),
     std::string(100, 'd'),
     {std::string(101, 'f')}},
    // Stored complemented, the first byte of the version line looks like a carriage return.
    {"FirstByteAfterTheMarkerLooksLikeABreak",
     "\xF2tude\nRED\nS\nD\n",
     0,
     "\xF2tude",
     kRed,
     kBlack,
     0,
     110,
     "S",
     "D",
     {}},
    {"MarkerOnALaterLineIsText", "T\nRED\n&C!~Kx\nD\n", 0, "T", kRed, kBlack, 0, 110, "&C!~Kx", "D", {}},
};

// The flag chooses the file's form, so each case runs once plain and once inverted and must give
// the same result.
class ScriptHeader : public PrefixTest, public ::testing::WithParamInterface<std::tuple<HeaderCase, bool>> {};

TEST_P(ScriptHeader, ReadsAsWritten) {
    const HeaderCase& c = std::get<0>(GetParam());
    const bool invert = std::get<1>(GetParam());
    WriteWorkFile("brevix.ini", invert ? Inverted(c.script) : c.script);
    ASSERT_EQ(LoadScript(), c.loads);
    if (c.loads) return;
    // LoadScript has to recognise the form by itself; the test only chose what to write.
    EXPECT_EQ(inverted, invert ? 1 : 0);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(topcolor, c.top);
    EXPECT_EQ(bottomcolor, c.bottom);
    EXPECT_EQ(titlestyle, c.style);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(destination, c.destination);
    std::vector<std::string> lines;
    char line[SHORTLINE_SIZE];
    while (ReadLine(line, sizeof line) == 0) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    // Reading on past the end stays at the end.
    EXPECT_EQ(ReadLine(line, sizeof line), 1);
    EXPECT_EQ(scriptend, 1);
    FreeScript();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptHeader, ::testing::Combine(::testing::ValuesIn(kHeaders), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names must be unique and made of letters and digits, so the
                             // suffix tells the two runs of a case apart.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Inverted" : "Plain");
                         });

using ScriptFile = PrefixTest;

TEST_F(ScriptFile, InstallIniWhenBrevixIniIsMissingAndNeitherIsAnError) {
    EXPECT_EQ(LoadScript(), 1);
    WriteWorkFile("install.ini", "From install.ini\nRED\nS\nD\n");
    ASSERT_EQ(LoadScript(), 0);
    EXPECT_STREQ(title, "From install.ini");
    // install.ini is still there, so this load shows that brevix.ini wins when both exist.
    WriteWorkFile("brevix.ini", "From brevix.ini\nRED\nS\nD\n");
    ASSERT_EQ(LoadScript(), 0);
    EXPECT_STREQ(title, "From brevix.ini");
    FreeScript();
}

TEST_F(ScriptFile, AScriptOverTheLimitIsRefused) {
    std::string script = "T\nRED\nS\nD\n";
    // Fills the script to exactly SCRIPT_LIMIT bytes, which still loads; one byte more is refused.
    script += std::string(SCRIPT_LIMIT - script.size(), 'x');
    WriteWorkFile("brevix.ini", script);
    EXPECT_EQ(LoadScript(), 0);
    WriteWorkFile("brevix.ini", script + "x");
    EXPECT_EQ(LoadScript(), 1);
    FreeScript();
}

TEST_F(ScriptFile, LineNumbersCountTheFilesLines) {
    // Counted by file line: T is 1, RED 2, a blank 3, S 4, a blank 5, D 6, the lone carriage
    // return 7, the comment 8 and "next" 9. Skipped blanks therefore still count.
    WriteWorkFile("brevix.ini", "T\r\nRED\r\n\r\nS\n\nD\r\r; comment\nnext\n");
    ASSERT_EQ(LoadScript(), 0);
    char line[SHORTLINE_SIZE];
    ASSERT_EQ(ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(scriptline, 8u);
    ASSERT_EQ(ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "next");
    EXPECT_EQ(scriptline, 9u);
    FreeScript();
}

// The count is the leading number, or 0 if there is none, held to the range 0 to 32767. A marker
// anywhere in the line overrides it: "3 @@NONE@@" gives 0, and @@STOP@@ gives -1 and sets stop.
TEST(ScriptCount, CountLines) {
    struct {
        const char* line;
        int count;
        BYTE stops;
    } const cases[] = {
        {"@@NONE@@", 0, 0},  {"x @@STOP@@ y", -1, 1}, {"12 files", 12, 0}, {"files", 0, 0}, {"  +7", 7, 0},
        {"-3", 0, 0},  // a negative count is no stop marker: nothing to do
        {"99999", 32767, 0}, {"3 @@NONE@@", 0, 0},
    };
    for (const auto& c : cases) {
        // GetCount reports through this global, so each case starts from 0 and does not inherit
        // the 1 of the @@STOP@@ case.
        stop = 0;
        EXPECT_EQ(GetCount(c.line), c.count) << c.line;
        EXPECT_EQ(stop, c.stops) << c.line;
    }
    stop = 0;
}

TEST(ScriptMacros, Expansion) {
    lstrcpy(destination, "C:\\SAMPLE");
    lstrcpy(source, "A:");
    // Asked for at run time, because the two directories depend on where the tests run.
    char windows[256], system[256];
    GetWindowsDirectory(windows, sizeof windows);
    GetSystemDirectory(system, sizeof system);
    struct {
        const char* text;
        // When TRUE, a text without any complete macro gets the destination and a backslash in
        // front. "@@DIR" lacks its closing signs, so it counts as plain text and gets them too.
        BOOL defaultdir;
        std::string expanded;
        // One bit for each kind of macro replaced, so @@DIR@@ used twice still gives just
        // MACRO_DIR.
        WORD flags;
    } const cases[] = {
        {"SAMPLE.EX_", TRUE, "C:\\SAMPLE\\SAMPLE.EX_", 0},
        {"SAMPLE.EX_", FALSE, "SAMPLE.EX_", 0},
        {"@@SRC@@\\X", TRUE, "A:\\X", MACRO_SRC},
        {"@@DIR@@\\a @@DIR@@\\b", TRUE, "C:\\SAMPLE\\a C:\\SAMPLE\\b", MACRO_DIR},
        {"pre@@SUB@@\\DATA\\X.DA_", TRUE, "preC:\\SAMPLE\\DATA\\X.DA_", MACRO_SUB},
        {"@@WIN@@\\W @@SYS@@\\S", FALSE, std::string(windows) + "\\W " + system + "\\S", MACRO_WIN | MACRO_SYS},
        {"@@DIR", TRUE, "C:\\SAMPLE\\@@DIR", 0},
    };
    for (const auto& c : cases) {
        char text[LONGLINE_SIZE];
        // Expansion happens in place, so the literal is copied into a writable buffer large enough
        // for the result.
        lstrcpy(text, c.text);
        EXPECT_EQ(ExpandMacros(text, sizeof text, c.defaultdir), c.flags) << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

TEST(ScriptMacros, AValueIsNotExpandedAgainAndTheResultIsCut) {
    // The destination itself contains a macro. Expanding the result again would give "DS\x" and
    // add MACRO_SRC to the flags.
    lstrcpy(destination, "D@@SRC@@");
    lstrcpy(source, "S");
    char text[LONGLINE_SIZE];
    lstrcpy(text, "@@DIR@@\\x");
    EXPECT_EQ(ExpandMacros(text, sizeof text, TRUE), MACRO_DIR);
    EXPECT_STREQ(text, "D@@SRC@@\\x");

    lstrcpy(destination, std::string(100, 'd').c_str());
    std::string line;
    // The 30 macros take only 210 characters but would expand to 3000, so the cut comes from the
    // expansion, not from the copy.
    for (int i = 0; i < 30; i++) line += "@@DIR@@";
    lstrcpy(text, line.c_str());
    // Cleared first, so the 1 checked below must come from this call.
    scriptcut = 0;
    ExpandMacros(text, sizeof text, FALSE);
    EXPECT_EQ(std::string(text), std::string(255, 'd'));
    EXPECT_EQ(scriptcut, 1);
    // A small buffer is never written past.
    char small[8];
    // Seven characters and the closing zero fill the buffer exactly. The result keeps that size:
    // seven of the hundred letters, then the zero.
    lstrcpy(small, "@@DIR@@");
    ExpandMacros(small, sizeof small, FALSE);
    EXPECT_STREQ(small, "ddddddd");
}

// Returns an index instead of a pointer: "cab" starts at 2 in "abcabc". A miss gives -1, so 0
// means found at the start, which is also the answer for an empty search text.
TEST(ScriptStrings, Lstrstr) {
    EXPECT_EQ(lstrstr("abcabc", "cab"), 2);
    EXPECT_EQ(lstrstr("abc", "abc"), 0);
    EXPECT_EQ(lstrstr("abc", "ABC"), -1);
    EXPECT_EQ(lstrstr("ab", "abc"), -1);
    EXPECT_EQ(lstrstr("abc", ""), 0);
}

}  // namespace
