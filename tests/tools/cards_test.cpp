// The cards tool: CSV and TSV to card list files and back over awkward rows, the flash-card programs'
// TSV with its header lines and HTML, the refusals with their line numbers (nothing written), the
// settings options, show and check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "cards_commands.h"
#include "drillof.h"
#include "prefix_test.h"

namespace {

namespace fs = std::filesystem;

// Put returns what WriteWorkFile gives back, and the tests pass that to the tool as the input's
// path. A test then calls Run with the arguments, compares the exit code, and looks at out_ and
// err_ or at the written file's bytes.
class CardsTool : public CardsToolRun {
protected:
    std::string Put(const std::string& name, const std::string& bytes) { return WriteWorkFile(name, bytes); }
};

TEST_F(CardsTool, CsvRoundTripsThroughACardListFile) {
    // Each text fits the card's 20 characters; written as the tool writes CSV (quotes only where
    // needed, CRLF after each row).
    const std::string csv =
        "uno,one\r\n"
        "\"dos, two\",\"two \"\"2\"\"\"\r\n"
        "tres,\"three\nlines\"\r\n"
        "\u00e1rbol,tree \u00e9\u00e8\u00ea \u00df\r\n"
        "<b>bold</b>,&amp; stays\r\n"
        "vac\u00edo,\r\n"
        "\" padded \",\u20ac \u2026 \u201cquoted\u201d\r\n"
        "\"#not a header\",x\r\n";
    const std::string in = Put("words.csv", csv);
    ASSERT_EQ(Run({"import", in, "-o", Path("words.crd")}), cards::kExitOk) << err_;
    EXPECT_EQ(err_, "");
    // A 24-byte header and 98 bytes for each card: 24 + 8 * 98 = 808. A blank row taken for a
    // card, or the quoted line break taken for a row end, would change the size.
    EXPECT_EQ(fs::file_size(Path("words.crd")), 24u + 8 * 98);
    // Naming the two columns leaves out the other card fields, so the output can equal the
    // two-column input.
    ASSERT_EQ(Run({"export", Path("words.crd"), "-o", "-", "--columns", "front,back"}), cards::kExitOk) << err_;
    EXPECT_EQ(out_, csv);

    // From standard input the same.
    ASSERT_EQ(Run({"import", "-", "-o", Path("stdin.crd")}, csv), cards::kExitOk) << err_;
    EXPECT_EQ(ReadHostFile(Path("stdin.crd")), ReadHostFile(Path("words.crd")));

    // LF line ends and an empty line read the same; the exported file is the same CSV.
    std::string lf = csv;
    // Each pass turns the first remaining CRLF into LF until none is found. The bare LF inside
    // "three\nlines" is untouched, so that text is the same in both files.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
    // One empty line before the rows and two after them. If any counted as a card, the export
    // compared below would have extra rows.
    Put("lf.csv", "\n" + lf + "\n\n");
    ASSERT_EQ(Run({"import", Path("lf.csv"), "-o", Path("lf.crd")}), cards::kExitOk) << err_;
    ASSERT_EQ(Run({"export", Path("lf.crd"), "-o", Path("back.csv"), "--columns", "front,back"}), cards::kExitOk);
    EXPECT_EQ(ReadHostFile(Path("back.csv")), csv);
}

TEST_F(CardsTool, EveryFieldRoundTripsThroughTsvWithAHeader) {
    // Between them the two rows fill each field at least once, and each leaves some empty, so a
    // value put in its neighbour's column shows up. The tab inside the first field of the last row
    // is the separator itself, which is why that field needs quotes.
    const std::string tsv =
        "front\tback\tfrontcolor\tbackcolor\tfrontbmp\tbackbmp\tfrontwav\tbackwav\tfrontitalic\tbackitalic\n"
        "rojo\tred\tRED\tDARKRED\tRED.BMP\t\tRED.WAV\t\t1\t0\n"
        "\"tab\there\"\tblue\tBLUE\tWHITE\t\tBLUE.BMP\t\tBLUE.WAV\t0\t1\n";
    Put("all.tsv", tsv);
    ASSERT_EQ(Run({"import", Path("all.tsv"), "-o", Path("all.crd"), "--header", "--no-html"}), cards::kExitOk) << err_;
    // Without --columns the export writes the ten columns and their header line, so the whole file
    // can be compared with the input.
    ASSERT_EQ(Run({"export", Path("all.crd"), "-o", Path("out.tsv")}), cards::kExitOk) << err_;
    EXPECT_EQ(ReadHostFile(Path("out.tsv")), tsv);
    // The side switches follow the columns given: italics, bitmaps and sounds on both sides.
    const std::string bytes = ReadHostFile(Path("all.crd"));
    // Bytes 12 and 16 start the front and back switch words, low byte first. Each side has an
    // italic, a bitmap and a sound in one of the two rows, so the three lowest bits are set: 1 + 2
    // + 4 = 7. The length 2 is given because the string would otherwise end at the zero byte.
    EXPECT_EQ(bytes.substr(12, 2), std::string("\x07\x00", 2));
    EXPECT_EQ(bytes.substr(16, 2), std::string("\x07\x00", 2));
}

TEST_F(CardsTool, FlashCardProgramTsvHeaderLinesAndHtml) {
    // No option is passed: the separator, the HTML and the column names all come from the # lines.
    // The first front is 35 characters as typed but 15 once its tags and entities are resolved, so
    // the limit of 20 has to apply to the resolved text.
    Put("deck.txt",
        "#separator:tab\n#html:true\n#tags column:3\n#columns:Front\tBack\tTags\n"
        "<b>el perro</b>&nbsp;&amp; gato<br>\tthe dog &lt;3&#33;\tanimals\n"
        "\"<div>la casa</div>\"\t&eacute;t&#xE9;\t\n");
    ASSERT_EQ(Run({"import", Path("deck.txt"), "-o", Path("deck.crd")}), cards::kExitOk) << err_;
    // The tags column is the flash-card program's own: left out without a word.
    EXPECT_EQ(err_.find("Tags"), std::string::npos) << err_;
    ASSERT_EQ(Run({"export", Path("deck.crd"), "-o", "-", "--columns", "front,back"}), cards::kExitOk);
    // The non-breaking space comes out as a plain space, and the closing <br> leaves no line break
    // behind. "&lt;3" becomes "<3" and stays, so a decoded < is not read as the start of a tag.
    // &#33; is "!", and both the named and the hexadecimal entity give the same accented letter.
    EXPECT_EQ(out_, "el perro & gato,the dog <3!\r\nla casa,\u00e9t\u00e9\r\n");
}

TEST_F(CardsTool, RefusalsNameTheirLineAndColumnAndWriteNothing) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> options;
        std::string message;
    };
    std::string many;
    for (int i = 0; i < 669; i++) many += "q" + std::to_string(i) + ",a\n";
    const Case cases[] = {
        {"a text over 20 characters",
         "ok,fine\r\nuno,one\r\nfine,twenty-one characters\r\n",
         {},
         "line 3, column 2: the text of 21 characters, at most 20"},
        {"a file name over 12",
         "a,b,LONGNAMEX.BMP\n",
         {"--columns", "front,back,frontbmp"},
         "line 1, column 3: the file name of 13 characters, at most 12"},
        // The line break inside the quoted field counts: the second field of that row is on line 3.
        {"a character Windows-1252 lacks",
         "a,b\n\"x\ny\",\u0151\n",
         {},
         "line 3, column 2: \"\u0151\" (U+0151) has no character in the cards' code page (1252)"},
        {"a colour that is none",
         "a,b,PINK\n",
         {"--columns", "front,back,backcolor"},
         "line 1, column 3: \"PINK\" is not a colour"},
        {"a quote never closed", "a,b\nc,\"d\ne,f\n", {}, "line 2, column 2: a quote that is never closed"},
        {"text after a closing quote", "a,\"b\"c\n", {}, "line 1, column 2: text after the closing quote"},
        {"more fields than columns", "a,b,c\n", {}, "line 1, column 3: more fields than the 2 columns named"},
        {"not UTF-8", "a,\xE9t\xE9\n", {}, "line 1, column 2: the text is not UTF-8"},
        {"more than 668 rows",
         many,
         {},
         "669 rows make 669 cards, more than the 668 a card list holds; --split writes them"},
    };
    for (const Case& c : cases) {
        Put("old.crd", "the old file");
        Put("in.csv", c.input);
        std::vector<std::string> args = {"import", Path("in.csv"), "-o", Path("old.crd")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(Run(args), cards::kExitData) << c.what;
        EXPECT_NE(err_.find(c.message), std::string::npos) << c.what << ": " << err_;
        EXPECT_EQ(ReadHostFile(Path("old.crd")), "the old file") << c.what;
    }
    // Nothing but the two files is left in the folder.
    int files = 0;
    for (const auto& e : fs::directory_iterator(work_)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);

    // --cut cuts and warns, and writes.
    Put("in.csv", "uno,twenty-one characters\n");
    EXPECT_EQ(Run({"import", Path("in.csv"), "-o", Path("cut.crd"), "--cut"}), cards::kExitOk);
    EXPECT_NE(
        err_.find("line 1, column 2: warning: the text of 21 characters, at most 20: cut to \"twenty-one character\""),
        std::string::npos)
        << err_;
    Run({"export", Path("cut.crd"), "-o", "-", "--columns", "front,back"});
    EXPECT_EQ(out_, "uno,twenty-one character\r\n");
}

TEST_F(CardsTool, SettingsOptionsAndTheNewCommandsDefaults) {
    Put("in.csv", "a,b\nc,d\n");
    ASSERT_EQ(Run({"import", Path("in.csv"), "-o", Path("plain.crd")}), cards::kExitOk);
    // cards = 2, all = 1, simple = 1, DARKBLUE, no front switches, DARKRED, none, tall, 0 buttons, 2 cards.
    const std::string plain = ReadHostFile(Path("plain.crd")).substr(0, 24);
    EXPECT_EQ(
        plain,
        std::string("\x1D\x0A\x64\x00\x02\x00\x01\x00\x01\x00\x01\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x02\x00",
                    24));
    ASSERT_EQ(Run({"import", Path("in.csv"), "-o", Path("set.crd"), "--complex", "--buttons", "3", "--count", "5",
                   "--front-color", "red", "--back-color", "Yellow", "--horizontal"}),
              cards::kExitOk)
        << err_;
    const std::string set = ReadHostFile(Path("set.crd")).substr(0, 24);
    // --count 5 goes into the word at offset 4 and clears the "all" word after it, while the
    // number of cards stored, at offset 22, stays 2. --complex clears the simple word at offset 8,
    // --horizontal the tall word at 18, and --buttons puts 3 at 20. Red is 12 (0x0C) and Yellow 14
    // (0x0E); the case of a colour's name does not matter.
    EXPECT_EQ(
        set,
        std::string("\x1D\x0A\x64\x00\x05\x00\x00\x00\x00\x00\x0C\x00\x00\x00\x0E\x00\x00\x00\x00\x00\x03\x00\x02\x00",
                    24));
    // The cards take the default colours.
    EXPECT_EQ(ReadHostFile(Path("set.crd"))[24], '\x0C');
    EXPECT_EQ(ReadHostFile(Path("set.crd"))[24 + 49], '\x0E');

    // Wrong options give the usage code, unlike bad rows, which give the data code, and no output
    // file appears. The counts 0 and 669 lie just outside the 1 to 668 a list can use. The first
    // entry spells out its type because the loop cannot deduce an element type from bare braces.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--buttons", "5"},
                                         {"--count", "0"},
                                         {"--count", "669"},
                                         {"--front-color", "PINK"},
                                         {"--columns", "front,fronte"},
                                         {"--columns", "front,front"},
                                         {"--frobnicate"}}) {
        std::vector<std::string> args = {"import", Path("in.csv"), "-o", Path("bad.crd")};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(Run(args), cards::kExitUsage) << bad[0];
        EXPECT_FALSE(fs::exists(Path("bad.crd"))) << bad[0];
    }
    EXPECT_EQ(Run({"--help"}), cards::kExitOk);
    EXPECT_NE(out_.find("usage: cards import"), std::string::npos);
    // No arguments at all is a usage error, whereas asking for --help succeeds and prints to
    // standard output.
    EXPECT_EQ(Run({}), cards::kExitUsage);
}

TEST_F(CardsTool, TheSampleSpreadsheetImportsAsTheReadmeShows) {
    const std::string sheet = std::string(TEST_SOURCE_DIR) + "/../samples/german.csv";
    ASSERT_EQ(Run({"import", sheet, "--header", "--complex", "--buttons", "3", "-o", Path("GERMAN.CRD")}),
              cards::kExitOk)
        << err_;
    EXPECT_EQ(Run({"check", Path("GERMAN.CRD")}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("15 cards, no problems"), std::string::npos);
    EXPECT_EQ(Run({"show", Path("GERMAN.CRD")}), cards::kExitOk);
    // Each text column is 20 characters wide with a space after it. The front here has 19
    // characters, hence two spaces; counted in UTF-8 bytes it would be 20 and leave one, so the
    // padding has to count characters.
    EXPECT_NE(out_.find("4   der Baum, die B\u00e4ume  tree, trees          DARKBLUE/DARKGREEN"), std::string::npos)
        << out_;
}

// The low byte comes first, as in the file: Word(0x0A1D) gives 1D 0A. Building the string from a
// braced list keeps zero bytes. Values above 0xFFFF do not fit.
std::string Word(unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; }

TEST_F(CardsTool, CheckAndShowReportTheReadersRefusalsAndDamagedCards) {
    // 2 + 2 + 18 = 22 bytes, two short of a full header. Each file below adds the missing word
    // itself, the number of cards, and so can claim a count that its data does not match.
    std::string header = Word(0x0A1D) + Word(100) + std::string(18, '\0');
    std::string good(98, '\0'), bad(98, '\0');
    // Each side is a colour byte, an italic byte and then the text: the front text starts at 2 and
    // the back text at 49 + 2 = 51. The zero fill supplies the terminators, the empty names and
    // colour 0, BLACK.
    std::memcpy(&good[2], "uno", 3);
    std::memcpy(&good[51], "one", 3);
    // The text field has 21 bytes, 20 characters and the terminator, so 21 letters fill it to its
    // end.
    std::memset(&bad[2], 'x', 21);  // the front text has no terminator
    bad[49] = 16;                   // nor is 16 a colour
    Put("damaged.crd", header + Word(2) + good + bad);
    EXPECT_EQ(Run({"check", Path("damaged.crd")}), cards::kExitData);
    // Both faults of card 2 must be reported, so the check goes on after the first one it finds.
    // The sound card 1 must not be mentioned.
    EXPECT_NE(err_.find("card 2: front text has no terminator"), std::string::npos) << err_;
    EXPECT_NE(err_.find("card 2: back colour 16 is above 15"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("card 1"), std::string::npos) << err_;

    // Bytes after the last card are reported but are no error: the exit code stays OK.
    Put("good.crd", header + Word(1) + good + "tail");
    EXPECT_EQ(Run({"check", Path("good.crd")}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("4 bytes after the last card"), std::string::npos);
    EXPECT_NE(out_.find("1 cards, no problems"), std::string::npos);
    EXPECT_EQ(Run({"show", Path("good.crd")}), cards::kExitOk);
    EXPECT_NE(out_.find("1   uno                  one                  BLACK/BLACK"), std::string::npos) << out_;

    struct Refused {
        std::string bytes;
        const char* message;
    };
    // Three refusals of the whole file: a first word that is not the type mark, a count one above
    // the limit, and two cards claimed with one present. The second file holds no cards at all yet
    // must be refused for its count, so the count is tested before the length.
    for (const Refused& r : {Refused{"text", "wrong type"}, Refused{header + Word(669), "more than 668"},
                             Refused{header + Word(2) + good, "cut short"}}) {
        Put("refused.crd", r.bytes);
        EXPECT_EQ(Run({"check", Path("refused.crd")}), cards::kExitData);
        EXPECT_NE(err_.find(r.message), std::string::npos) << err_;
    }
    // A file that cannot be opened gives the data code, not the usage code, since the command line
    // itself was right.
    EXPECT_EQ(Run({"show", Path("missing.crd")}), cards::kExitData);
    EXPECT_NE(err_.find("cannot read"), std::string::npos);
}

}  // namespace

// The card texts in other code pages: UTF-8 made NFC first, a double-byte character two bytes of a
// text's twenty, the refused notes named and, with --skip-bad, left out and counted.
TEST_F(CardsTool, TextsInTheCardListsCodePage) {
    // "café" with its accent as a combining mark beside "слово"; 1251 has the one, 1250 the other.
    Put("in.tsv", "cafe\xCC\x81\t\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\nok\tfine\n");
    Put("old.crd", "the old file");
    ASSERT_EQ(Run({"import", Path("in.tsv"), "-o", Path("old.crd"), "--codepage", "1251"}), cards::kExitData);
    EXPECT_NE(err_.find("line 1, column 1: \"\xC3\xA9\" (U+00E9) has no character in the cards' code page (1251)"),
              std::string::npos)
        << err_;
    EXPECT_EQ(ReadHostFile(Path("old.crd")), "the old file");
    ASSERT_EQ(Run({"import", Path("in.tsv"), "-o", Path("old.crd"), "--codepage", "1250"}), cards::kExitData);
    EXPECT_NE(err_.find("line 1, column 2: \"\xD1\x81\" (U+0441) has no character in the cards' code page (1250)"),
              std::string::npos)
        << err_;

    // --skip-bad writes the notes that fit and counts the rest.
    ASSERT_EQ(Run({"import", Path("in.tsv"), "-o", Path("skip.crd"), "--codepage", "1251", "--skip-bad"}),
              cards::kExitOk)
        << err_;
    EXPECT_NE(err_.find("line 1, column 1: \"\xC3\xA9\" (U+00E9)"), std::string::npos) << err_;
    EXPECT_NE(out_.find("became 1 cards; 0 cut, 1 refused"), std::string::npos) << out_;
    ASSERT_EQ(Run({"export", Path("skip.crd"), "-o", "-", "--columns", "front,back", "--codepage", "1251"}),
              cards::kExitOk);
    EXPECT_EQ(out_, "ok,fine\r\n");

    // The NFD input is stored as its one byte, and printed back as UTF-8.
    for (const char* page : {"1252", "1251"}) {
        const bool western = std::string(page) == "1252";
        Put("in.tsv", western ? "cafe\xCC\x81\tok\n" : "\xD0\xB8\xCC\x86\tok\n");  // café; й as и + breve
        ASSERT_EQ(Run({"import", Path("in.tsv"), "-o", Path("n.crd"), "--codepage", page}), cards::kExitOk) << err_;
        EXPECT_NE(ReadHostFile(Path("n.crd")).find(western ? "caf\xE9" : "\xE9"), std::string::npos) << page;
        ASSERT_EQ(Run({"export", Path("n.crd"), "-o", "-", "--columns", "front", "--codepage", page}), cards::kExitOk);
        EXPECT_EQ(out_, western ? "caf\xC3\xA9\r\n" : "\xD0\xB9\r\n") << page;
    }

    // 932: twenty bytes hold ten double-byte characters; --cut never leaves half of one.
    const std::string eleven =
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97\xE3\x81\xA7"
        "\xE3\x81\x99\xE3\x82\x88\xE3\x80\x82"
        "a";  // 日本語の文字ですよ。a
    Put("ja.tsv", eleven + "\tx\n");
    ASSERT_EQ(Run({"import", Path("ja.tsv"), "-o", Path("ja.crd"), "--codepage", "932"}), cards::kExitData);
    EXPECT_NE(err_.find("the text of 21 characters, at most 20"), std::string::npos) << err_;
    ASSERT_EQ(Run({"import", Path("ja.tsv"), "-o", Path("ja.crd"), "--codepage", "932", "--cut"}), cards::kExitOk);
    ASSERT_EQ(Run({"export", Path("ja.crd"), "-o", "-", "--columns", "front", "--codepage", "932"}), cards::kExitOk);
    EXPECT_EQ(out_, eleven.substr(0, eleven.size() - 1) + "\r\n");
    // show prints UTF-8, its columns lined up for a terminal where an ideograph takes two.
    ASSERT_EQ(Run({"show", Path("ja.crd"), "--codepage", "932"}), cards::kExitOk);
    EXPECT_NE(out_.find("1   " + eleven.substr(0, 30) + " x" + std::string(20, ' ') + "DARKBLUE"), std::string::npos)
        << out_;
    Put("ja.tsv", "a" + eleven + "\tx\n");
    ASSERT_EQ(Run({"import", Path("ja.tsv"), "-o", Path("odd.crd"), "--codepage", "932", "--cut"}), cards::kExitOk);
    ASSERT_EQ(Run({"export", Path("odd.crd"), "-o", "-", "--columns", "front", "--codepage", "932"}), cards::kExitOk);
    EXPECT_EQ(out_, "a" + eleven.substr(0, 27) + "\r\n") << "nine characters and the a: nineteen bytes";

    EXPECT_EQ(Run({"show", Path("ja.crd"), "--codepage", "1255"}), cards::kExitUsage);
}
