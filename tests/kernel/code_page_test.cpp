// The platform's code page: chosen by platform.ini or the locale, text through it both ways, its
// double-byte characters walked and cased whole.
#include <string>

#include "kernel/code_page.h"
#include "prefix_test.h"

class CodePageTest : public PrefixTest {
protected:
    void Use(int codepage) { Settings("[platform]\ncodepage=" + std::to_string(codepage) + "\n"); }

    static std::string ToAnsi(const std::string& utf8, bool* exact = nullptr) {
        char out[256];
        const bool ok = Utf8ToAnsi(utf8.c_str(), out, sizeof out);
        if (exact) *exact = ok;
        return out;
    }
    static std::string ToUtf8(const std::string& ansi) {
        char out[256];
        EXPECT_TRUE(AnsiToUtf8(ansi.c_str(), out, sizeof out));
        return out;
    }
};

TEST_F(CodePageTest, TheLocaleChoosesThePage) {
    struct Case {
        const char* locale;
        int codepage;
    };
    for (Case c : {Case{"ru_RU.UTF-8", 1251}, Case{"uk_UA", 1251}, Case{"pl_PL.UTF-8", 1250}, Case{"ro_RO", 1250},
                   Case{"el_GR.UTF-8", 1253}, Case{"tr_TR", 1254}, Case{"lt_LT", 1257}, Case{"vi_VN", 1258},
                   Case{"th_TH.UTF-8", 874}, Case{"ja_JP.UTF-8", 932}, Case{"zh_CN.UTF-8", 936}, Case{"zh_SG", 936},
                   Case{"zh_TW.UTF-8", 950}, Case{"zh_HK", 950}, Case{"ko_KR.EUC-KR", 949}, Case{"de_DE@euro", 1252},
                   Case{"C", 1252}, Case{"", 1252}})
        EXPECT_EQ(kernel::CodePageOfLocale(c.locale), c.codepage) << c.locale;

    // platform.ini's number wins over the locale; a number not listed is reported and ignored.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    Settings("[platform]\n");
    EXPECT_EQ(GetAnsiCodePage(), 1251u);
    EXPECT_EQ(GetKBCodePage(), 866u);
    Use(932);
    EXPECT_EQ(GetAnsiCodePage(), 932u);
    EXPECT_EQ(GetKBCodePage(), 932u);
    Use(1255);
    EXPECT_EQ(GetAnsiCodePage(), 1251u);
    unsetenv("LC_ALL");
}

TEST_F(CodePageTest, TextThroughEachPage) {
    struct Case {
        int codepage;
        const char* utf8;
        const char* bytes;
        const char* missing;  // a character the page lacks
    };
    const Case cases[] = {
        {1252, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", "\xD0\xB4"},
        {1250, "\xC5\xBC\xC3\xB3\xC5\x82w", "\xBF\xF3\xB3w", "\xC3\xA5"},                        // żółw
        {1251, "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE", "\xF1\xEB\xEE\xE2\xEE", "\xC3\xA9"},  // слово
        {1253, "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xEB\xFC\xE3\xEF\xF2", "\xD0\xB4"},  // λόγος
        {1254, "\xC4\xB0\xC5\x9F", "\xDD\xFE", "\xD0\xB4"},                                      // İş
        {1257, "\xC4\x85\xC5\xBE", "\xE0\xFE", "\xD0\xB4"},                                      // ąž
        {874, "\xE0\xB8\x81", "\xA1", "\xD0\xB4"},                                               // ก
        {932, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B", "\xC4\x85"},                       // 日本
        {936, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4", "\xE0\xB8\x81"},                   // 中文
        {949, "\xED\x95\x9C", "\xC7\xD1", "\xE0\xB8\x81"},                                       // 한
        {950, "\xE4\xB8\xAD\xE6\x96\x87", "\xA4\xA4\xA4\xE5", "\xE0\xB8\x81"},                   // 中文
        // Vietnamese: ệ is e with circumflex and a combining dot below, and comes back composed.
        {1258, "Vi\xE1\xBB\x87t", "Vi\xEA\xF2t", "\xD0\xB4"},
    };
    for (const Case& c : cases) {
        Use(c.codepage);
        ASSERT_EQ(GetAnsiCodePage(), UINT(c.codepage));
        bool exact = false;
        EXPECT_EQ(ToAnsi(c.utf8, &exact), c.bytes) << c.codepage;
        EXPECT_TRUE(exact) << c.codepage;
        EXPECT_EQ(ToUtf8(c.bytes), c.utf8) << c.codepage;
        // A character the page lacks is refused, and nothing else in the text is lost.
        EXPECT_EQ(ToAnsi(std::string("a") + c.missing + "b", &exact), "a?b") << c.codepage;
        EXPECT_FALSE(exact) << c.codepage;
    }
}

TEST_F(CodePageTest, PairsAreWalkedAndCasedWhole) {
    // 932: "表" is 0x95 0x5C (a trail byte that is a backslash), "ア" 0x83 0x41 (a trail byte 'A'),
    // "b" a single byte.
    Use(932);
    const char text[] =
        "\x95\x5C\x83\x41"
        "b";
    EXPECT_TRUE(IsDBCSLeadByte(0x95));
    EXPECT_FALSE(IsDBCSLeadByte('b'));
    EXPECT_EQ(AnsiNext(text), text + 2);
    EXPECT_EQ(AnsiNext(text + 2), text + 4);
    EXPECT_EQ(AnsiPrev(text, text + 4), text + 2);
    EXPECT_EQ(AnsiPrev(text, text + 5), text + 4);
    EXPECT_EQ(AnsiPrev(text, text + 2), text);
    char lead_at_end[] = "a\x95";
    EXPECT_EQ(AnsiNext(lead_at_end + 1), lead_at_end + 2);  // a lead byte before the NUL is a character

    char lower[] =
        "\x83\x41"
        "b";
    AnsiUpper(lower);
    EXPECT_STREQ(lower,
                 "\x83\x41"
                 "B");  // the trail byte 'A' is no letter
    char upper[] =
        "\x83\x61"
        "B";
    AnsiLowerBuff(upper, 3);
    EXPECT_STREQ(upper,
                 "\x83\x61"
                 "b");
    EXPECT_EQ(lstrcmpi("\x83\x41x", "\x83\x41X"), 0);
    EXPECT_NE(lstrcmpi("\x83\x41", "\x83\x61"), 0);  // two different characters

    // The single-byte pages case their own letters.
    Use(1251);
    char word[] = "\xF1\xEB\xEE\xE2\xEE";  // слово
    AnsiUpper(word);
    EXPECT_STREQ(word, "\xD1\xCB\xCE\xC2\xCE");
    EXPECT_EQ(lstrcmpi("\xF1\xEB\xEE\xE2\xEE", "\xD1\xCB\xCE\xC2\xCE"), 0);
    EXPECT_TRUE(IsCharAlpha('\xE4'));
    EXPECT_TRUE(IsCharUpper('\xC4'));
    Use(1253);
    EXPECT_EQ(char(uintptr_t(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t(0xE1))))), '\xC1');  // α -> Α
    EXPECT_FALSE(IsDBCSLeadByte(0xE1));
}

TEST_F(CodePageTest, OemFollowsTheAnsiPage) {
    Use(1251);
    char text[] = "\xC4\xE0";  // Да
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "\x84\xA0");  // the same letters in 866
    OemToAnsi(text, text);
    EXPECT_STREQ(text, "\xC4\xE0");
}

// The host's UTF-8 names through the page: listed by their DOS names, opened and made by their names.
TEST_F(CodePageTest, HostNamesInThePage) {
    auto list = [](const char* pattern) {
        DOSFINDDATA data;
        std::string names;
        if (FindDosFirst(pattern, FA_DIREC, &data) != 0) return names;
        do {
            names += std::string(data.name) + " ";
        } while (FindDosNext(&data) == 0);
        FindDosClose(&data);
        return names;
    };
    auto read = [](const char* path) {
        char buffer[32] = {};
        HFILE file = _lopen(path, OF_READ);
        if (file == HFILE_ERROR) return std::string("(not opened)");
        const UINT got = _lread(file, buffer, sizeof buffer - 1);
        _lclose(file);
        return std::string(buffer, got == UINT(-1) ? 0 : got);
    };
    MakeHostDir("drive_c/WORK/\xD0\x9C\xD0\xBE\xD0\xB8");  // Мои
    WriteHost("drive_c/WORK/\xD0\x9C\xD0\xBE\xD0\xB8/\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0.crd",
              "cards");  // слова.crd
    MakeHostDir("drive_c/WORK/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B");  // Документы

    Use(1251);
    // Short names are their own DOS names in capitals; the long one goes by an alias, and by its
    // whole name too.
    const std::string top = list("C:\\WORK\\*.*");
    EXPECT_NE(top.find("\xCC\xCE\xC8 "), std::string::npos) << top;
    EXPECT_EQ(list("C:\\WORK\\\xEC\xEE\xE8\\*.CRD"), "\xD1\xCB\xCE\xC2\xC0.CRD ");
    EXPECT_EQ(read("C:\\WORK\\\xCC\xEE\xE8\\\xF1\xEB\xEE\xE2\xE0.crd"), "cards");
    HFILE made = _lcreat("C:\\WORK\\\xC4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB\\\xED\xEE\xE2\xEE.crd",
                         0);  // Документы\ново.crd
    ASSERT_NE(made, HFILE_ERROR);
    _lwrite(made, "new", 3);
    _lclose(made);
    EXPECT_EQ(ReadHost("drive_c/WORK/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B/"
                       "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE.crd"),
              "new");

    // 932: the trail byte of 表 (0x95 0x5C) is a backslash's, and is no separator.
    WriteHost("drive_c/WORK/\xE8\xA1\xA8.txt", "hyou");
    Use(932);
    EXPECT_NE(list("C:\\WORK\\*.TXT").find("\x95\x5C.TXT "), std::string::npos);
    EXPECT_EQ(read("C:\\WORK\\\x95\x5C.txt"), "hyou");

    // In 1252 a Cyrillic name has no DOS name of its own: an alias, as before.
    Use(1252);
    EXPECT_EQ(list("C:\\WORK\\\xD1\xCB\xCE\xC2\xC0.CRD"), "");
    EXPECT_EQ(read("C:\\WORK\\\xCC\xEE\xE8\\\xF1\xEB\xEE\xE2\xE0.crd"), "(not opened)");
}
