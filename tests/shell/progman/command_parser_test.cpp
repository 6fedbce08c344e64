// Program Manager's command syntax, and the escaping of desktop entry values.
#include <gtest/gtest.h>

#include "shell/progman/command_parser.h"
#include "shell/progman/menu_entries.h"

namespace {

using progman::Command;

// Checks ParseCommands and the desktop entry escaping against tables of literal cases, without a
// session or a window. Show flattens a command list into one string such as AddItem(a|b), so a
// whole parse can be compared with a single literal. A command with no arguments and one with a
// single empty argument both come out as Name(). The second test compares escaped values and
// complete Exec lines in the same way.
std::string Show(const std::vector<Command>& commands) {
    std::string out;
    for (const Command& c : commands) {
        out += c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) out += (i ? "|" : "") + c.args[i];
        out += ")";
    }
    return out;
}

struct ParseCase {
    const char* text;
    const char* parsed;  // nullptr: bad syntax
};

TEST(ProgmanCommands, ParsesThePublishedSyntaxAndRefusesTheRest) {
    const ParseCase cases[] = {
        {"", ""},
        {" \r\n ", ""},
        {"[CreateGroup(Sample)][ShowGroup(Sample, 1)][AddItem(C:\\SAMPLE\\SAMPLE.EXE, Sample)]",
         "CreateGroup(Sample)ShowGroup(Sample|1)AddItem(C:\\SAMPLE\\SAMPLE.EXE|Sample)"},
        {" [ AddItem ( a , b ) ] \r\n [Reload] ", "AddItem(a|b)Reload()"},
        {"[ExitProgman()]", "ExitProgman()"},
        {"[AddItem(cmd,,icon,,,,dir)]", "AddItem(cmd||icon||||dir)"},
        {"[AddItem(\"C:\\A.EXE x,y\", \"Title (old) [1]\")]", "AddItem(C:\\A.EXE x,y|Title (old) [1])"},
        {"[AddItem(\"  spaced  \" , x)]", "AddItem(spaced|x)"},
        {"[CreateGroup(Sample)", nullptr},
        {"CreateGroup(Sample)", nullptr},
        {"[CreateGroup(Sample]", nullptr},
        {"[CreateGroup(Sample))]", nullptr},
        {"[CreateGroup(\"Sample)]", nullptr},
        {"[CreateGroup(Sa\"mple\")]", nullptr},
        {"[CreateGroup(\"Sa\" mple)]", nullptr},
        {"[CreateGroup(Sa(mple)]", nullptr},
        {"[CreateGroup(Sa]mple)]", nullptr},
        {"[(Sample)]", nullptr},
        {"[Create Group(Sample)]", nullptr},
        {"[CreateGroup(Sample)] junk", nullptr},
        {"[]", nullptr},
        {"]", nullptr},
    };
    for (const ParseCase& c : cases) {
        // The list starts with one command so that both outcomes show: a success that appended
        // would print Left(over) first, and a failure has to print exactly that.
        std::vector<Command> commands{Command{"Left", {"over"}}};
        std::string error;
        bool ok = progman::ParseCommands(c.text, &commands, &error);
        if (c.parsed) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            EXPECT_EQ(Show(commands), c.parsed) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text << " parsed as " << Show(commands);
            EXPECT_NE(error.find("at character"), std::string::npos) << c.text << ": " << error;
            EXPECT_EQ(Show(commands), "Left(over)") << "a failed parse leaves the list alone: " << c.text;
        }
    }
}

TEST(ProgmanMenu, DesktopValuesAreEscapedAndExecWordsQuoted) {
    EXPECT_EQ(progman::EscapeDesktopString("C:\\X"), "C:\\\\X");
    EXPECT_EQ(progman::EscapeDesktopString(" a\tb\nc"), "\\sa\\tb\\nc");
    // A quoted Exec word is escaped twice. Quoting puts a backslash before a dollar sign,
    // backquote, double quote or backslash, then the desktop string rules double each backslash.
    // So $HOME gets two backslashes in front, and the single backslash of C:\DATA becomes two and
    // then four. A percent sign is doubled without quotes.
    const struct {
        std::vector<std::string> words;
        const char* exec;
    } cases[] = {
        {{"/opt/app/DRILLO.EXE"}, "/opt/app/DRILLO.EXE"},
        {{"/tmp/a b/X.EXE", "plain"}, "\"/tmp/a b/X.EXE\" plain"},
        {{"/x", "100%"}, "/x 100%%"},
        {{"/x", "$HOME", "`id`", "it's", "a\"b"}, "/x \"\\\\$HOME\" \"\\\\`id\\\\`\" \"it's\" \"a\\\\\"b\""},
        {{"/x", "C:\\DATA\\X.CRD"}, "/x \"C:\\\\\\\\DATA\\\\\\\\X.CRD\""},
        {{"/x", ""}, "/x \"\""},
        {{"env", "WIN16_PREFIX=/tmp/p q", "/x"}, "env \"WIN16_PREFIX=/tmp/p q\" /x"},
    };
    // The last word labels a failure, so each row needs at least one word.
    for (const auto& c : cases) EXPECT_EQ(progman::DesktopExec(c.words), c.exec) << c.words.back();
}

}  // namespace
