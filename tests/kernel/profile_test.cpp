/*
 * Checks the profile (INI) calls against real files: a test puts bytes in the temporary prefix,
 * calls the Win16 function, and compares the text, the count or the bytes left on disk. The
 * fixture's read helpers put marker bytes behind the buffer, so the tests that use them also watch
 * for overruns. Bare file names resolve to the WINDOWS folder, and names with a path go through
 * the drive map. The later tests turn to writes that fail part way, several processes writing at
 * once, refused names and values, damaged files, and changes made behind the platform's back.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "prefix_test.h"

class ProfileTest : public PrefixTest {
protected:
    std::string Get(const char* section, const char* key, const char* def = "-", int size = 256,
                    const char* file = "test.ini") {
        // Eight marker bytes follow the size given to the call; the first of them, at index size,
        // must still be '#' afterwards.
        std::vector<char> buffer(size_t(size) + 8, '#');
        int n = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
        EXPECT_EQ(buffer[size_t(size)], '#') << "written past the buffer";
        EXPECT_EQ(n, int(strlen(buffer.data())));
        return buffer.data();
    }
    // A list result: the names joined by '|'.
    std::string List(const char* section, int size = 256, const char* file = "test.ini") {
        std::vector<char> buffer(size_t(size) + 8, '#');
        // A null key asks for the names in the section, each ended by a NUL, with one more NUL
        // after the last.
        int n = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file);
        EXPECT_EQ(buffer[size_t(size)], '#') << "written past the buffer";
        EXPECT_EQ(buffer[size_t(n)], '\0');
        std::string names;
        const char* p = buffer.data();
        // The walk stops at an empty name, which is the extra NUL; an empty list stops at once.
        for (; *p; p += strlen(p) + 1) names += std::string(p) + "|";
        // A full list "a", "bb", "ccc" has count 9 and p stops at offset 9. Cut to size 6 it has
        // count 4, which leaves out both final NULs, and p stops at offset 5; hence the allowance
        // of one.
        EXPECT_LE(p, buffer.data() + n + 1) << "the list must end by the count";
        return names;
    }
    const std::string kIni = "drive_c/WINDOWS/test.ini";
};

TEST_F(ProfileTest, ReadingAndTrimming) {
    // The text mixes CRLF and LF line ends, and its second [colors] equals the first once case is
    // ignored, so the later "top" must stay hidden.
    WriteHost(kIni,
              "; a comment\r\n"
              "[Colors]\r\n"
              "top=YELLOW\r\n"
              "  Bottom  =   DARKGRAY   \r\n"
              "quoted=\"  spaced  \"\r\n"
              "half=\"open\r\n"
              "empty=\r\n"
              ";hidden=1\r\n"
              "equals=a=b\r\n"
              "[colors]\r\n"
              "top=ignored, the first section counts\r\n"
              "[ Other ]\n"
              "top=other\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    };
    // Quotes are removed only as a pair, the line splits at its first equals sign, and a line that
    // starts with a semicolon is not a key. A key that is present but empty gives "", not the
    // default.
    const Case cases[] = {
        {"Colors", "top", "RED", "YELLOW"},       {"COLORS", "TOP", "RED", "YELLOW"},
        {"colors", "bottom", "BLUE", "DARKGRAY"}, {"Colors", "quoted", "", "  spaced  "},
        {"Colors", "half", "", "\"open"},         {"Colors", "empty", "x", ""},
        {"Colors", "equals", "", "a=b"},          {"Colors", ";hidden", "none", "none"},
        {"Colors", "missing", "BLUE  ", "BLUE"},  // the default loses its trailing blanks
        {"Colors", "missing", nullptr, ""},       {"Other", "top", "", "other"},
        {"Missing", "top", "RED", "RED"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def), c.expected) << c.section << " " << c.key;
    // A missing file reads like a missing key.
    EXPECT_EQ(Get("Colors", "top", "RED", 256, "missing.ini"), "RED");
}

TEST_F(ProfileTest, BufferSizeIsHonoured) {
    WriteHost(kIni, "[s]\nkey=abcdefghij\n");
    EXPECT_EQ(Get("s", "key", "", 20), "abcdefghij");
    // Ten characters and the NUL fit exactly in 11 bytes. Size 5 keeps four characters, and size 1
    // has room for the NUL alone.
    EXPECT_EQ(Get("s", "key", "", 11), "abcdefghij");
    EXPECT_EQ(Get("s", "key", "", 5), "abcd");
    EXPECT_EQ(Get("s", "key", "", 1), "");
    // The default is cut by the same rule as a stored value.
    EXPECT_EQ(Get("s", "nokey", "defaultvalue", 4), "def");
    EXPECT_EQ(GetPrivateProfileString("s", "key", "", nullptr, 10, "test.ini"), 0);
}

TEST_F(ProfileTest, ListsKeysAndSections) {
    WriteHost(kIni, "[First]\na=1\n; note\nbb=2\nccc=3\n[Second]\n[Third]\nx=1\n");
    EXPECT_EQ(List("first"), "a|bb|ccc|");
    // A section without keys and a section that does not exist both give an empty list.
    EXPECT_EQ(List("Second"), "");
    EXPECT_EQ(List("Nowhere"), "");
    std::vector<char> all(64);
    int n = GetPrivateProfileString(nullptr, nullptr, "", all.data(), 64, "test.ini");
    // The names take 6 + 7 + 6 = 19 bytes with their NULs, which is the count; one more byte takes
    // in the final NUL. The expected string needs its explicit length because of the NULs inside
    // it.
    EXPECT_EQ(std::string(all.data(), size_t(n) + 1), std::string("First\0Second\0Third\0\0", 20));
    // Cut short: the list still ends in two NULs and the count is size - 2.
    EXPECT_EQ(List("first", 6), "a|bb|");
    // Two of the five bytes are kept for the closing NULs, so "bb" is cut to "b": a, NUL, b, NUL,
    // NUL, with a count of 3.
    EXPECT_EQ(List("first", 5), "a|b|");
    EXPECT_EQ(GetPrivateProfileString("first", nullptr, "", all.data(), 5, "test.ini"), 3);
    EXPECT_EQ(std::string(all.data(), 5), std::string("a\0b\0\0", 5));
}

TEST_F(ProfileTest, Integers) {
    WriteHost(kIni, "[n]\nplain=42\nspaced=  7  \nsuffix=102abc\nneg=-5\ntext=abc\nbig=70000\n");
    struct Case {
        const char* key;
        UINT expected;
    };
    // Reading stops at the first character that is no digit, so "102abc" gives 102. Negative
    // numbers and text give 0 rather than the default 99, which is for a missing key. Large values
    // keep their low 16 bits: 70000 becomes 4464.
    const Case cases[] = {{"plain", 42},  {"spaced", 7}, {"suffix", 102},
                          {"neg", 0},     {"text", 0},   {"big", UINT(70000 & 0xFFFF)},
                          {"missing", 99}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("n", c.key, 99, "test.ini"), c.expected) << c.key;
}

TEST_F(ProfileTest, WritingKeepsEverythingElse) {
    const std::string before =
        "; settings of the test\r\n"
        "[One]\r\n"
        "alpha=1\r\n"
        "; keep me\r\n"
        "Beta = 2\r\n"
        "\r\n"
        "[Two]\r\n"
        "gamma=3\r\n";
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // The file is written once before the loop, so each step starts from the result of the one
    // before and their order matters. A changed key keeps its spelling in the file but loses the
    // blanks around the equals sign. A new key goes after the last key, before the blank line; a
    // new section gets a blank line in front. A null value deletes the key, a null key deletes the
    // section with the blank line behind it, and deleting what is not there succeeds without a
    // change.
    const Step steps[] = {
        {"one", "BETA", "22",
         "; settings of the test\r\n[One]\r\nalpha=1\r\n; keep me\r\nBeta=22\r\n\r\n[Two]\r\ngamma=3\r\n"},
        {"One", "delta", "4",
         "; settings of the test\r\n[One]\r\nalpha=1\r\n; keep me\r\nBeta=22\r\ndelta=4\r\n\r\n[Two]\r\ngamma=3\r\n"},
        {"Three", "k", "v",
         "; settings of the test\r\n[One]\r\nalpha=1\r\n; keep me\r\nBeta=22\r\ndelta=4\r\n\r\n[Two]\r\ngamma=3\r\n"
         "\r\n[Three]\r\nk=v\r\n"},
        {"ONE", "alpha", nullptr,
         "; settings of the test\r\n[One]\r\n; keep me\r\nBeta=22\r\ndelta=4\r\n\r\n[Two]\r\ngamma=3\r\n"
         "\r\n[Three]\r\nk=v\r\n"},
        {"two", nullptr, nullptr,
         "; settings of the test\r\n[One]\r\n; keep me\r\nBeta=22\r\ndelta=4\r\n\r\n[Three]\r\nk=v\r\n"},
        {"Nowhere", "nokey", nullptr,
         "; settings of the test\r\n[One]\r\n; keep me\r\nBeta=22\r\ndelta=4\r\n\r\n[Three]\r\nk=v\r\n"},
    };
    WriteHost(kIni, before);
    for (const Step& s : steps) {
        EXPECT_TRUE(WritePrivateProfileString(s.section, s.key, s.value, "test.ini"));
        EXPECT_EQ(ReadHost(kIni), s.after) << s.section;
    }
    EXPECT_EQ(Get("one", "beta"), "22");
}

TEST_F(ProfileTest, MissingFileIsCreatedAndPathsGoThroughTheDriveMap) {
    EXPECT_TRUE(WritePrivateProfileString("Sample", "Path", "C:\\SAMPLE", "SAMPLE.INI"));
    // A new file gets CRLF line ends and no blank line before its first section.
    EXPECT_EQ(ReadHost("drive_c/WINDOWS/SAMPLE.INI"), "[Sample]\r\nPath=C:\\SAMPLE\r\n");
    // The leading dot means the current directory, C:\WORK, instead of the WINDOWS folder.
    EXPECT_TRUE(WritePrivateProfileString("Colors", "top", "YELLOW", ".\\drillo.ini"));
    EXPECT_EQ(ReadHost("drive_c/WORK/drillo.ini"), "[Colors]\r\ntop=YELLOW\r\n");
    EXPECT_EQ(Get("colors", "TOP", "RED", 21, ".\\DRILLO.INI"), "YELLOW");
    // A file of LF lines keeps them.
    WriteHost("drive_c/WORK/unix.ini", "[a]\nx=1\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "y", "2", "C:/WORK/unix.ini"));
    EXPECT_EQ(ReadHost("drive_c/WORK/unix.ini"), "[a]\nx=1\ny=2\n");
    // Deleting from a file that does not exist creates nothing.
    EXPECT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, "ghost.ini"));
    EXPECT_FALSE(HostExists("drive_c/WINDOWS/ghost.ini"));
}

TEST_F(ProfileTest, FlushAndBadArguments) {
    // With section, key and value all null the call is a flush and succeeds; a null section
    // together with a key is refused below.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "test.ini"));
    EXPECT_TRUE(WriteProfileString(nullptr, nullptr, nullptr));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "key", "value", "test.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\NOSUCH\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "Q:\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS"));  // a directory
    WriteHost(kIni, "[s]\r\nk=old\r\n");
    // The folder stays writable, so the mode of the file itself must be what refuses the write.
    chmod(Host(kIni).c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "test.ini"));  // a read-only file
    EXPECT_EQ(ReadHost(kIni), "[s]\r\nk=old\r\n");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string old = "[s]\r\nk=old\r\n; a comment that makes the file longer\r\n";
    WriteHost(kIni, old);
    // A file size limit below the new text makes the write fail part way, whoever runs the test.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // The old text is 52 bytes and the limit becomes 56. With the longer value the new text needs
    // 92, so writing it cannot finish.
    small.rlim_cur = old.size() + 4;
    // The default action of this signal ends the process; ignored, it lets the write return an
    // error instead.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL written = WritePrivateProfileString("s", "k", "a value far too long to fit under the limit", "test.ini");
    // The limit holds for the whole process, so it is lifted before the checks run.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadHost(kIni), old);
    // No temporary file is left behind.
    std::vector<std::string> names;
    DIR* dir = opendir(Host("drive_c/WINDOWS").c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        // Only "." and ".." are skipped. Longer names with a leading dot are kept, so a leftover
        // temporary would show in the comparison.
        if (entry->d_name[0] != '.' || strlen(entry->d_name) > 2) names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SYSTEM", "WIN.INI", "test.ini"}));
}

TEST_F(ProfileTest, WinIniInTheWindowsDirectory) {
    EXPECT_TRUE(WriteProfileString("colors", "Window", "255 255 255"));
    EXPECT_EQ(ReadHost("drive_c/WINDOWS/WIN.INI"), "[colors]\r\nWindow=255 255 255\r\n");
    char buffer[32];
    // The count is the 11 characters of "255 255 255"; section and key are found whatever their
    // case.
    EXPECT_EQ(GetProfileString("Colors", "window", "", buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "255 255 255");
    EXPECT_TRUE(WriteProfileString("colors", "count", "12"));
    EXPECT_EQ(GetProfileInt("COLORS", "Count", 0), 12u);
    // A change made outside shows at once, even one that keeps the file's size and inode.
    WriteHost("drive_c/WINDOWS/WIN.INI", "[colors]\r\ncount=13\r\n");
    EXPECT_EQ(GetProfileInt("colors", "count", 0), 13u);
    WriteHost("drive_c/WINDOWS/WIN.INI", "[colors]\r\ncount=14\r\n");
    EXPECT_EQ(GetProfileInt("colors", "count", 0), 14u);
    // The flush forgets the parsed copy; the file reads the same afterwards.
    EXPECT_TRUE(WriteProfileString(nullptr, nullptr, nullptr));
    EXPECT_EQ(GetProfileInt("colors", "count", 0), 14u);
}

TEST_F(ProfileTest, WritersInSeveralProcessesLoseNothing) {
    const int kWriters = 4, kKeys = 200;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        // Each write has to carry over the keys the other processes have just added. Were two of
        // them to start from the same old text, the later one would drop the other's key.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
                // The call stands before "&& ok", so one failure does not stop the remaining keys
                // from being written.
                ok = WritePrivateProfileString("shared", key.c_str(), key.c_str(), "test.ini") && ok;
            }
            // _exit leaves without going back into the test framework, where the child would run
            // TearDown and remove the folder its parent still uses.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The longest names, such as "w3k199", take 7 bytes with their NUL, so 8 bytes for each of the
    // 800 keys leave the list uncut.
    std::vector<char> keys(size_t(kWriters * kKeys * 8) + 2);
    int n = GetPrivateProfileString("shared", nullptr, "", keys.data(), int(keys.size()), "test.ini");
    int count = 0;
    for (const char* p = keys.data(); p < keys.data() + n; p += strlen(p) + 1) ++count;
    EXPECT_EQ(count, kWriters * kKeys);
    EXPECT_EQ(Get("shared", "w3k199"), "w3k199");
}

TEST_F(ProfileTest, WritesThatWouldMakeOtherEntriesAreRefused) {
    const std::string old = "[s]\r\nk=v\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each entry would read back as something else: a line break or end-of-file mark splits the
    // text, an equals sign moves the end of the key, a leading bracket or semicolon changes the
    // kind of line, and a closing bracket ends the section name early. The last two show that
    // names are checked for deletions as well.
    const Case refused[] = {
        {"s", "k", "one\r\n[evil]\r\nx=1"},
        {"s", "k", "cr\ronly"},
        {"s", "k", "lf\nonly"},
        {"s", "k", "end\x1amark"},
        {"s", "a=b", "v"},
        {"s", "[t]", "v"},
        {"s", ";k", "v"},
        {"s", "  ;k", "v"},
        {"s", "", "v"},
        {"s", "   ", "v"},
        {"s", "k\n", "v"},
        {"s]x", "k", "v"},
        {"s\n[t", "k", "v"},
        {"s\r", "k", nullptr},
        {"s]", nullptr, nullptr},
    };
    for (const Case& c : refused) {
        // The file is put back for each case, so one case cannot affect the next.
        WriteHost(kIni, old);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"))
            << c.section << "/" << (c.key ? c.key : "(null)") << "/" << (c.value ? c.value : "(null)");
        EXPECT_EQ(ReadHost(kIni), old);
    }
    // Characters that only look dangerous are written and read back.
    const Case accepted[] = {{"s", "k", "a=b;[c]"}, {"[s", "k", "v"}, {"t;u", "k[1]", "v"}, {" s ", " k ", "w"}};
    // These cases share one file. The last, trimmed to "s" and "k", therefore overwrites the value
    // the first one wrote.
    for (const Case& c : accepted) {
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini")) << c.section << "/" << c.key;
        EXPECT_EQ(Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(Get("s", "k"), "w");  // " s " and " k " are the section and key "s" and "k"
}

TEST_F(ProfileTest, DamagedFilesReadWhatTheyCanAndWritesRepairNothingElse) {
    // An end-of-file mark with junk after it, stray carriage returns, NUL bytes, no final line break.
    const std::string damaged = std::string("[s]\r\r\nk=v\r\r\njunk\0line\r\n[t]\r\nlast=1\x1a[u]\r\nx=2", 43);
    // The length of 43 is spelled out because the text holds a NUL, where a plain conversion would
    // stop.
    WriteHost(kIni, damaged);
    EXPECT_EQ(Get("s", "k"), "v");
    EXPECT_EQ(Get("t", "last"), "1");
    EXPECT_EQ(Get("u", "x"), "-");  // after the end-of-file mark
    EXPECT_EQ(List(nullptr), "s|t|");
    // The new key must land before the end-of-file mark; behind it, it could not be read back.
    EXPECT_TRUE(WritePrivateProfileString("t", "new", "2", "test.ini"));
    EXPECT_EQ(Get("s", "k"), "v");
    EXPECT_EQ(Get("t", "last"), "1");
    EXPECT_EQ(Get("t", "new"), "2");
    // The line that is no entry survives the rewrite, its NUL included.
    EXPECT_NE(ReadHost(kIni).find(std::string("junk\0line", 9)), std::string::npos);
}

// A profile still long enough to be kept parsed: a change made outside in place, of the same size,
// shows at once, and so does a replace.
TEST_F(ProfileTest, AKeptProfileFollowsChangesFromOutside) {
    WriteHost(kIni, "[s]\r\nk=1\r\n");
    // The wait makes the file old enough for its parsed form to be kept, so the reads below test a
    // kept copy.
    sleep(3);
    EXPECT_EQ(Get("s", "k"), "1");
    EXPECT_EQ(Get("s", "k"), "1");
    WriteHost(kIni, "[s]\r\nk=2\r\n");
    EXPECT_EQ(Get("s", "k"), "2");
    WriteHost("drive_c/WINDOWS/other.ini", "[s]\r\nk=3\r\n");
    // The rename puts a different file under the same name, while the write before it changed the
    // old file in place.
    ASSERT_EQ(rename(Host("drive_c/WINDOWS/other.ini").c_str(), Host(kIni).c_str()), 0);
    EXPECT_EQ(Get("s", "k"), "3");
}
