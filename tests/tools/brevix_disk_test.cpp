// brevix-disk, run as a command: its compressed files expand byte for byte with msexpand, with
// libmspack's own expander and with the platform's LZ calls, the original names coming back; its
// scripts read back in plain and inverted form.
#include <mspack.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lz/sample_data.h"
#include "prefix_test.h"

namespace {

// Runs brevix-disk through the shell on files in the test's own prefix and judges what it leaves
// there by independent readers: msexpand, libmspack, the LZ calls and plain byte comparison. Run
// sends both output streams to out.txt and Output reads that file, so each Run replaces the text
// of the one before, and a test must look at it before the next Run. The tests go from single
// files through script forms and faulty scripts to whole disk sets, where make's result is handed
// to check again.
class BrevixDiskTest : public PrefixTest {
protected:
    // Gives the tool's exit status, or -1 when the shell did not exit normally, which no expected
    // status equals. The arguments reach the shell unquoted, so a path with a blank would fall
    // apart into two.
    int Run(const std::string& arguments) {
        std::string command = std::string(BREVIX_DISK) + " " + arguments + " >" + Host("out.txt") + " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() { return ReadHost("out.txt"); }
};

}  // namespace

TEST_F(BrevixDiskTest, CompressedFilesExpandEverywhereWithTheirNames) {
    std::string every_byte;
    // Multiplying by the odd number 7 gives each byte value once in every 256 steps, and the XOR
    // with the block number reorders the values from block to block: i = 1 gives 0x07, i = 257
    // gives 0x06. The 10240 bytes hold each value 40 times.
    for (int i = 0; i < 256 * 40; ++i) every_byte += char((i * 7) ^ (i >> 8));
    struct Case {
        const char* name;  // the original name
        std::string data;
    };
    const Case cases[] = {
        {"EMPTY.TXT", ""},
        {"ONE.BIN", "x"},
        {"SHORT.TXT", "some data"},
        {"BLANKS.TXT", std::string(3000, ' ') + "end"},
        {"BYTES.DAT", every_byte},
        {"DRILLO.EXE", SampleData(300000, 7)},
        {"README", "a name without an extension; a name without an extension"},
    };
    MakeHostDir("disk");
    MakeHostDir("msexpand");
    for (const Case& c : cases) {
        WriteHost(std::string("src_") + c.name, c.data);
        // The part after '=' is the name to store, apart from the source's own name:
        // src_DRILLO.EXE becomes DRILLO.EX_ on the disk. A failure ends the test here, since the
        // next loop opens each of these files.
        ASSERT_EQ(Run("compress -o " + Host("disk") + " " + Host(std::string("src_") + c.name) + "=" + c.name), 0)
            << Output();
    }
    mspack_system* no_system = nullptr;
    // With a null system libmspack uses its own standard file access.
    msszdd_decompressor* libmspack = mspack_create_szdd_decompressor(no_system);
    ASSERT_NE(libmspack, nullptr);
    // Drive A: becomes the folder the tool wrote to, so the LZ calls below read the very files
    // that msexpand and libmspack read from the host.
    Settings("[drives]\nA=" + Host("disk") + "\n");
    ASSERT_EQ(LZStart(), 1);
    for (const Case& c : cases) {
        std::string name = c.name;
        // The last character gives way to the underscore even without an extension: DRILLO.EXE
        // becomes DRILLO.EX_, README becomes READM_.
        std::string compressed = name.substr(0, name.size() - 1) + "_";
        std::string disk_file = Host("disk/" + compressed);

        // msexpand: the bytes (it names its output by dropping the underscore).
        std::string copy = Host("msexpand/" + compressed);
        // msexpand works on a copy in a folder of its own, so that its output, DRILLO.EX for
        // DRILLO.EX_, does not land among the disk's files.
        std::string command = "cp '" + disk_file + "' '" + copy + "' && cd " + Host("msexpand") + " && msexpand " +
                              compressed + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        EXPECT_TRUE(ReadHost("msexpand/" + compressed.substr(0, compressed.size() - 1)) == c.data) << c.name;

        // libmspack: the bytes, and the character that gives the name back.
        msszddd_header* header = libmspack->open(libmspack, disk_file.c_str());
        ASSERT_NE(header, nullptr) << c.name;
        EXPECT_EQ(header->format, MSSZDD_FMT_NORMAL);
        EXPECT_EQ(header->missing_char, name.back()) << c.name;
        // The header holds the expanded length, so it is compared with the source and not with the
        // size of the compressed file; for EMPTY.TXT it is 0.
        EXPECT_EQ(header->length, off_t(c.data.size())) << c.name;
        std::string out = Host("libmspack.out");
        EXPECT_EQ(libmspack->extract(libmspack, header, out.c_str()), MSPACK_ERR_OK) << c.name;
        libmspack->close(libmspack, header);
        EXPECT_TRUE(ReadHost("libmspack.out") == c.data) << c.name;

        // The platform: GetExpandedName and LZCopy, as the installer uses them.
        std::string dos = "A:\\" + compressed;
        char expanded[OFS_MAXPATHNAME];
        EXPECT_EQ(GetExpandedName(dos.c_str(), expanded), 1);
        EXPECT_EQ(std::string(expanded), "A:\\" + name);
        OFSTRUCT of_in, of_out;
        HFILE in = LZOpenFile(dos.c_str(), &of_in, OF_READ);
        HFILE to = LZOpenFile(("C:\\WORK\\" + name).c_str(), &of_out, OF_CREATE);
        // LZCopy returns the number of bytes written, the expanded size; an error would be a
        // negative value and fail the comparison as well.
        EXPECT_EQ(LZCopy(in, to), LONG(c.data.size())) << c.name;
        LZClose(in);
        LZClose(to);
        EXPECT_TRUE(ReadHost("drive_c/WORK/" + name) == c.data) << c.name;
    }
    LZDone();
    mspack_destroy_szdd_decompressor(libmspack);
}

TEST_F(BrevixDiskTest, CompressionIsWorthHaving) {
    std::string text;
    // Neighbouring lines differ only in their number, so nearly all of each line repeats the one
    // before. A compressor that found no repeats could not get under a quarter of the size.
    for (int i = 0; text.size() < 200000; ++i) text += "card " + std::to_string(i % 500) + ": uno, one; dos, two\r\n";
    WriteHost("cards.txt", text);
    // Without '=' the stored name comes from the source file, its lower case kept: cards.txt
    // becomes cards.tx_.
    ASSERT_EQ(Run("compress -o " + prefix_ + " " + Host("cards.txt")), 0) << Output();
    EXPECT_LT(ReadHost("cards.tx_").size(), text.size() / 4);
}

TEST_F(BrevixDiskTest, ScriptsInBothForms) {
    std::string plain = "@@VER@@=1.2\r\nSample Application\r\nDARKBLUE BLACK\r\nA:\\\r\nC:\\SAMPLE\r\n@@NONE@@\r\n";
    WriteHost("plain.ini", plain);
    ASSERT_EQ(Run("script --inverted " + Host("plain.ini") + " " + Host("inverted.ini")), 0) << Output();
    std::string inverted = ReadHost("inverted.ini");
    ASSERT_EQ(inverted.substr(0, 8), "&C!~Kx\r\n");
    // The inverted form is the marker line, 8 bytes with its line break and left as it is,
    // followed by the complement of each script byte, line breaks included: '@' (0x40) is stored
    // as 0xBF. Nothing is added at the end.
    ASSERT_EQ(inverted.size(), plain.size() + 8);
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(char(~inverted[8 + i]), plain[i]) << i;
    // Without an option the tool turns an inverted script into a plain one; --plain on a script
    // that is plain already must change nothing.
    ASSERT_EQ(Run("script " + Host("inverted.ini") + " " + Host("back.ini")), 0) << Output();
    EXPECT_EQ(ReadHost("back.ini"), plain);
    ASSERT_EQ(Run("script --plain " + Host("plain.ini") + " " + Host("same.ini")), 0) << Output();
    EXPECT_EQ(ReadHost("same.ini"), plain);

    // A first byte whose complement is a line break stays a byte of the first line: the complemented
    // bytes begin right after the marker's own line break.
    std::string odd = std::string(1, char(0xF2)) + "title\r\nRED BLACK\r\nA:\r\nC:\\X\r\n@@NONE@@\r\n@@NONE@@\r\n0\r\n";
    // The complement of 0xF2 is 0x0D, a carriage return. A reader that skipped all line breaks
    // after the marker would swallow this byte, and the title would lose its first character.
    WriteHost("odd.ini", odd);
    ASSERT_EQ(Run("script --inverted " + Host("odd.ini") + " " + Host("odd_inverted.ini")), 0) << Output();
    ASSERT_EQ(Run("script " + Host("odd_inverted.ini") + " " + Host("odd_back.ini")), 0) << Output();
    EXPECT_EQ(ReadHost("odd_back.ini"), odd);
    MakeHostDir("odd_disk");
    // Check gets only the folder and finds the script there by its name, install.ini here and
    // brevix.ini in a later test. The script lists no files, so the folder needs nothing else.
    WriteHost("odd_disk/install.ini", ReadHost("odd_inverted.ini"));
    EXPECT_EQ(Run("check " + Host("odd_disk")), 0) << Output();

    // A comment after the marker leaves it the marker, for Brevix's reader and for the tool alike.
    WriteHost("commented.ini", "&C!~Kx;" + ReadHost("odd_inverted.ini").substr(8));
    // The cut at 8 removes the marker with its line break, so the first complemented byte, 0x0D,
    // stands right after the ';'. The script must still come back whole, that byte included.
    ASSERT_EQ(Run("script " + Host("commented.ini") + " " + Host("commented_back.ini")), 0) << Output();
    EXPECT_EQ(ReadHost("commented_back.ini"), odd);
}

TEST_F(BrevixDiskTest, HelpAndMistakes) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(Output().find("brevix-disk compress"), std::string::npos);
    EXPECT_NE(Output().find("brevix-disk check"), std::string::npos);
    // Exit status 2 means the command line itself is wrong, with no command or an unknown one; 1
    // means a known command could not do its work, as with the missing files below.
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run("frobnicate"), 2);
    EXPECT_EQ(Run("compress " + Host("missing.txt")), 1);
    EXPECT_NE(Output().find("cannot read"), std::string::npos);
    EXPECT_EQ(Run("script " + Host("missing.ini") + " " + Host("x.ini")), 1);
    // A file whose compressed name is its own name is not written over itself.
    WriteHost("KEEP.TX_", "plain text");
    // Replacing the last character of KEEP.TX_ by an underscore gives the same name, and the
    // output folder is the source's own.
    EXPECT_EQ(Run("compress -o " + prefix_ + " " + Host("KEEP.TX_")), 1);
    EXPECT_NE(Output().find("over itself"), std::string::npos) << Output();
    EXPECT_EQ(ReadHost("KEEP.TX_"), "plain text");
}

namespace {

// A format 1.2 script whose every line is right for a disk holding A.DA_ and B.DA_ (its item starts
// the installed A.DA_).
std::string GoodScript(const std::string& files_part) {
    return "@@VER@@=1.2\r\nSample\r\nDARKBLUE BLACK @@ITA@@\r\nA:\\\r\nC:\\SAMPLE\r\n" + files_part +
           "Sample Group\r\n1\r\n@@DIR@@\\A.DA_, Sample\r\n1 ; one entry\r\nSample,Path,\"@@DIR@@, "
           "here\",SAMPLE.INI\r\n"
           "@@NONE@@\r\n";
}

}  // namespace

TEST_F(BrevixDiskTest, CheckFindsEachProblemOnItsLine) {
    // B.DA_ follows @@DISK@@ and so belongs to disk 2, yet the good script must pass with one
    // folder given, because that folder holds the file too.
    const std::string files = "2\r\nA.DA_\r\n@@DISK@@\r\n@@SUB@@\\DATA\\B.DA_\r\n";
    // The good script with one piece of it replaced.
    auto with = [&files](const std::string& from, const std::string& to) {
        // Only the first match is replaced, so the piece must be long enough to pick its line:
        // "A.DA_, Sample" hits the item and not the file line, and "\r\nSample\r\n" hits the title
        // and not the group. A piece that does not occur makes replace throw.
        std::string script = GoodScript(files);
        return script.replace(script.find(from), from.size(), to);
    };
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> problems;  // "line: text" pieces of the output; none: the check passes
    };
    const Case cases[] = {
        {"good", GoodScript(files), {}},
        {"good, inverted", "&C!~Kx\r\n", {}},  // the script above in inverted form (made below)
        // Inverted, and its first plain line is the marker again: Brevix takes that line as the title.
        {"inverted, titled like the marker", "&C!~Kx\r\n", {}},
        {"a file not on the disk", GoodScript("2\r\nA.DA_\r\nC.DA_\r\n"), {":8: C.DA_ is not on disk 1"}},
        {"a count too small",
         GoodScript("1\r\nA.DA_\r\nB.DA_\r\n"),
         {":9: the item count line \"Sample Group\" is not a count",
          ":11: a profile line needs a section, a key and a value",
          ":13: the program Sample is not installed by this set", ":13: the show field \"Path\" is neither",
          ":14: never read by Brevix"}},
        {"a count too large",
         GoodScript("3\r\nA.DA_\r\nB.DA_\r\n"),
         {":9: Sample Group is not on disk 1", ":11: the item count line \"@@DIR@@\\A.DA_, Sample\" is not a count"}},
        {"an unknown macro", GoodScript("2\r\nA.DA_\r\n@@FOO@@\\B.DA_\r\n"), {":8: unknown macro @@FOO@@"}},
        {"a file line too long",
         GoodScript("2\r\nA.DA_\r\n" + std::string(150, 'x') + "\r\n"),
         {":8: longer than 101 characters", ":8: " + std::string(101, 'x') + " is not on disk 1"}},
        {"a long title and an unknown colour",
         "Title " + std::string(40, 't') + "\r\nPURPLE BLACK\r\nA:\r\nC:\\X\r\n@@NONE@@\r\n@@NONE@@\r\n0\r\n",
         {":1: the title is longer than 40", ":2: \"PURPLE\" is not a colour name"}},
        {"the script ends in the file list",
         "T\r\nRED BLACK\r\nA:\r\nC:\\X\r\n2\r\nA.DA_\r\n",
         {":7: the script ends before the file line (1 of 2 files read)"}},
        {"an incomplete profile line",
         GoodScript(files).replace(GoodScript(files).find("Sample,Path"), 38, "Sample,Path"),
         {":14: a profile line needs a section, a key and a value"}},
        {"too long after expansion",
         "T\r\nRED BLACK\r\nA:\r\nC:\\" + std::string(90, 'd') + "\r\n@@NONE@@\r\nG\r\n1\r\n@@DIR@@\\@@DIR@@\\" +
             std::string(80, 'x') + "\r\n",
         {":8: longer than 255 characters after its macros", ":8: an item path is longer than 128",
          ":8: the item's program C:\\ddd"}},
        {"a broken version line", "@@VER@@ =1.2\r\nT\r\nRED\r\nA:\r\nC:\\X\r\n", {":1: Brevix cannot read the header"}},
        {"too large", "T\r\n" + std::string(70000, ';') + "\r\n", {":0: the script has 70005 bytes"}},
        {"a negative count", "T\r\nRED BLACK\r\nA:\r\nC:\\X\r\n-2\r\n@@NONE@@\r\n0\r\n", {":5: a negative file count"}},
        {"a group name with a colon", with("Sample Group", "Bad:Group"), {":10: the group name holds"}},
        {"a group name too long", with("Sample Group", std::string(41, 'g')), {":10: the group name is longer"}},
        {"an item with a parenthesis",
         with("A.DA_, Sample", "A.DA_, Sample (new)"),
         {":12: the item line breaks the command syntax, '(' outside double quotes"}},
        {"an item with an open quote",
         with("A.DA_, Sample", "A.DA_, \"Sample"),
         {":12: the item line breaks the command syntax, a double quote is not closed"}},
        {"an item title too long",
         with("A.DA_, Sample", "A.DA_, " + std::string(41, 't')),
         {":12: the item's title is longer than 40"}},
        {"an item x without y", with("A.DA_, Sample", "A.DA_, Sample, , , 10"), {":12: the item gives x without y"}},
        {"an item's program not in the set",
         with("A.DA_, Sample", "NONE.EXE, Sample"),
         {":12: the item's program C:\\SAMPLE\\NONE.EXE is not installed"}},
        {"a ';' that cuts a value",
         with("\"@@DIR@@, here\"", "C:\\A;C:\\B"),
         {":14: the ';' after \"Sample,Path,C:\\A\" starts a comment"}},
        {"a key with '='", with("Sample,Path", "Sample,Pa=th"), {":14: the key holds '='"}},
        {"a profile on another drive",
         with("SAMPLE.INI", "D:\\SAMPLE.INI"),
         {":14: the profile D:\\SAMPLE.INI lies on drive D:"}},
        {"a program line",
         with("@@NONE@@\r\n", "1\r\n@@DIR@@\\A.DA_,@@MIN@@\r\n"),
         {":16: starts C:\\SAMPLE\\A.DA_, which this set installs: it runs confined"}},
        {"UTF-8 text", with("\r\nSample\r\n", "\r\nCaf\xC3\xA9\r\n"), {":2: UTF-8 text (\"\xC3\xA9\")"}},
        {"a destination on another drive", with("C:\\SAMPLE", "D:\\SAMPLE"), {":5: the destination lies on drive D:"}},
        {"a file written to the source disk",
         with("@@SUB@@\\DATA", "@@SRC@@"),
         {":9: the file's destination lies on drive A:"}},
        {"an empty file and a cut compressed one",
         GoodScript("2\r\nEMPTY.DAT\r\nCUT.DA_\r\n"),
         {":7: EMPTY.DAT is empty", ":8: CUT.DA_ cannot be expanded", ":11: the item's program C:\\SAMPLE\\A.DA_"}},
    };
    MakeHostDir("disk");
    WriteHost("disk/A.DA_", "a");
    WriteHost("disk/b.da_", "b");  // names match without regard to case, as on the platform
    WriteHost("disk/EMPTY.DAT", "");
    // A compressed file that says it holds 100 bytes and ends after three.
    WriteHost("disk/CUT.DA_", std::string("SZDD\x88\xF0\x27\x33"
                                          "AT\x64\0\0\0\xFF"
                                          "abc",
                                          18));
    for (const Case& c : cases) {
        std::string script = c.script;
        // The two inverted cases carry only the marker in the table and are recognised by their
        // names, so a case renamed in one place alone would be checked without a script body.
        if (std::string(c.what) == "good, inverted") {
            for (char ch : GoodScript(files)) script += char(~ch);
        }
        if (std::string(c.what) == "inverted, titled like the marker") {
            // The decoded text begins with the marker once more, here as the title. A reader that
            // looked for the marker again after decoding would complement the rest a second time
            // and find nothing readable.
            const std::string plain = "&C!~Kx\r\nDARKBLUE BLACK\r\nA:\\\r\nC:\\SAMPLE\r\n" + files +
                                      "Sample Group\r\n1\r\n@@DIR@@\\A.DA_, Sample\r\n";
            for (char ch : plain) script += char(~ch);
        }
        WriteHost("disk/brevix.ini", script);
        int status = Run("check " + Host("disk"));
        std::string output = Output();
        EXPECT_EQ(status, c.problems.empty() ? 0 : 1) << c.what << "\n" << output;
        if (c.problems.empty()) {
            EXPECT_NE(output.find("no problems"), std::string::npos) << c.what << "\n" << output;
        }
        for (const std::string& problem : c.problems) {
            EXPECT_NE(output.find(problem), std::string::npos) << c.what << ": wanted " << problem << "\n" << output;
        }
        // Each problem takes one line of output. Equal counts, together with the searches above,
        // catch a report that the case does not expect; a passing case prints its "no problems"
        // text instead and is not counted.
        size_t lines = std::count(output.begin(), output.end(), '\n');
        if (!c.problems.empty()) {
            EXPECT_EQ(lines, c.problems.size()) << c.what << "\n" << output;
        }
    }
    // The folder still holds the script of the last case in the table, whose files are empty or
    // cut short, so the status is 1. A faultless case added at the end of the table would change
    // this result.
    EXPECT_EQ(Run("check --script " + Host("disk/brevix.ini") + " " + Host("disk")), 1);
    EXPECT_EQ(Run("check " + Host("nofolder")), 1);
}

// make over 1.44 MB disks: random (incompressible) files of 100 to 500 KB fill about four to a disk.
// Every file is on the disk the script says, expands to its source, no disk is over its room; the set
// checks clean, the first disk alone does not; a file larger than a disk is refused by name.
TEST_F(BrevixDiskTest, MakeLaysFilesOverDisksThatCheckAsASet) {
    // The standard fixes the sequence of mt19937 for a given seed, and the sizes are taken by
    // plain remainder, so each run builds the same files and the same spread over disks.
    std::mt19937 random(18);
    std::map<std::string, std::string> sources;  // compressed name -> source bytes
    std::string lines;
    MakeHostDir("src/DOCS");
    for (int i = 0; i < 14; ++i) {
        std::string data(100000 + random() % 400000, 0);
        for (char& c : data) c = char(random());
        std::string name = "F" + std::to_string(10 + i) + ".DAT";
        WriteHost("src/" + name, data);
        // Keyed by the name on the disk, F10.DAT under F10.DA_, so that the script's file lines
        // can be looked up directly below.
        sources[name.substr(0, name.size() - 1) + "_"] = data;
        lines += name + "\r\n";
    }
    WriteHost("src/DOCS/manual.txt", std::string(20000, 'm'));
    sources["MANUAL.TX_"] = std::string(20000, 'm');
    lines += "@@SUB@@\\DOCS\\MANUAL.TXT ; the manual\r\n";
    // The '*' leaves the counting to make, which must write 15 in its place, 14 random files and
    // the manual, and keep the comment behind it. The script names MANUAL.TXT while the folder
    // holds manual.txt, so the source has to be found without regard to case.
    WriteHost("set.ini", "@@VER@@=1.2\r\nSet\r\nBLUE BLACK\r\nA:\\\r\nC:\\SET\r\n* ; files\r\n" + lines +
                             "Set\r\n@@NONE@@\r\n@@NONE@@\r\n@@NONE@@\r\n");
    ASSERT_EQ(Run("make " + Host("set.ini") + " " + Host("src") + " " + Host("out")), 0) << Output();
    EXPECT_NE(Output().find("15 files on"), std::string::npos) << Output();
    EXPECT_NE(Output().find("no problems"), std::string::npos) << Output();

    // The script's file lines, disk by disk.
    std::vector<std::vector<std::string>> disks(1);
    std::istringstream script(ReadHost("out/DISK1/BREVIX.INI"));
    std::string line;
    // The line index starts at 0, so 5 is the sixth line, the file count after version, title,
    // colours, source and destination.
    for (int n = 0; std::getline(script, line); ++n) {
        // getline removes only the line feed; the carriage return would otherwise stay at the end
        // of each name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == 5) {
            EXPECT_EQ(line, "15 ; files");
        }
        if (line == "@@DISK@@") disks.emplace_back();
        // An underscore marks a file line, since no other line of this script contains one.
        // Without a backslash find_last_of gives npos, and npos + 1 is 0, so the whole line is
        // taken; "@@SUB@@\DOCS\MANUAL.TX_ ; the manual" loses its folder but keeps its comment.
        if (line.find("_") != std::string::npos) disks.back().push_back(line.substr(line.find_last_of('\\') + 1));
    }
    ASSERT_GE(disks.size(), 3u);
    EXPECT_EQ(disks.back().back(), "MANUAL.TX_ ; the manual");
    // The comment is cut off by hand, because the loop below uses the entries as file names and as
    // keys of sources.
    disks.back().back() = "MANUAL.TX_";
    mspack_system* no_system = nullptr;
    msszdd_decompressor* expander = mspack_create_szdd_decompressor(no_system);
    for (size_t d = 0; d < disks.size(); ++d) {
        const std::string folder = "out/DISK" + std::to_string(d + 1);
        uint64_t used = 0;
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Host(folder))) {
            // A file takes whole sectors of 512 bytes: 1 byte uses 512, 513 bytes use 1024.
            // Summing the plain sizes would let a disk pass that is really overfull.
            used += (entry.file_size() + 511) / 512 * 512;
            ++entries;
        }
        EXPECT_LE(used, 2847u * 512) << folder;
        // The first disk holds the script besides its files, hence one entry more; any other extra
        // file on a disk fails here.
        EXPECT_EQ(size_t(entries), disks[d].size() + (d == 0 ? 1 : 0)) << folder;
        for (const std::string& name : disks[d]) {
            msszddd_header* header = expander->open(expander, Host(folder + "/" + name).c_str());
            ASSERT_NE(header, nullptr) << folder << "/" << name;
            EXPECT_EQ(expander->extract(expander, header, Host("expanded").c_str()), MSPACK_ERR_OK);
            expander->close(expander, header);
            EXPECT_TRUE(ReadHost("expanded") == sources[name]) << folder << "/" << name;
        }
    }
    mspack_destroy_szdd_decompressor(expander);

    std::string set;
    // The folders must be given in disk order, as check numbers them by position.
    for (size_t d = 0; d < disks.size(); ++d) set += " " + Host("out/DISK" + std::to_string(d + 1));
    EXPECT_EQ(Run("check" + set), 0) << Output();
    EXPECT_EQ(Run("check " + Host("out/DISK1")), 1);
    // disks[1][0] is the first file after the first @@DISK@@, so the message must name it as
    // missing from a disk that was not given.
    EXPECT_NE(Output().find(disks[1][0] + " is not on disk 2 (not given: disk 1 was read)"), std::string::npos)
        << Output();

    // A file larger than the disk, and a set of one folder.
    EXPECT_EQ(Run("make --disk-size 300k " + Host("set.ini") + " " + Host("src") + " " + Host("small")), 1);
    EXPECT_NE(Output().find("more than one disk holds"), std::string::npos) << Output();
    // The refusal must come before anything is written, so not even the output folder may exist.
    EXPECT_FALSE(HostExists("small"));
    // Size 0 means no limit: the files that needed several disks above all go to DISK1. The run
    // also fills the folder that the last call below must refuse.
    EXPECT_EQ(Run("make --disk-size 0 --inverted " + Host("set.ini") + " " + Host("src") + " " + Host("one")), 0)
        << Output();
    EXPECT_FALSE(HostExists("one/DISK2"));
    EXPECT_EQ(ReadHost("one/DISK1/BREVIX.INI").substr(0, 6), "&C!~Kx");
    EXPECT_EQ(Run("make " + Host("set.ini") + " " + Host("src") + " " + Host("one")), 1) << "OUT is not empty";
}

#ifdef DEMO_DISK
// The demo disk that the build makes: the program expands to the freshly built Drillo under its own
// name, the script is the format 1.2 one with the Quizzle group, and the disk passes the check.
TEST_F(BrevixDiskTest, DemoDiskHoldsTheBuiltDrillo) {
    // Drive A: is the finished demo disk itself, read in place; the expanded program goes to drive
    // C: in the test's prefix.
    Settings(std::string("[drives]\nA=") + DEMO_DISK + "\n");
    char name[OFS_MAXPATHNAME];
    ASSERT_EQ(GetExpandedName("A:\\DRILLO.EX_", name), 1);
    EXPECT_STREQ(name, "A:\\DRILLO.EXE");
    OFSTRUCT of_in, of_out;
    HFILE in = LZOpenFile("A:\\DRILLO.EX_", &of_in, OF_READ);
    HFILE out = LZOpenFile("C:\\WORK\\DRILLO.EXE", &of_out, OF_CREATE);
    EXPECT_GT(LZCopy(in, out), 1000);
    LZClose(in);
    LZClose(out);
    std::ifstream built(DRILLO_PROGRAM, std::ios::binary);
    std::stringstream program;
    program << built.rdbuf();
    EXPECT_TRUE(ReadHost("drive_c/WORK/DRILLO.EXE") == program.str());

    std::ifstream script_file(std::string(DEMO_DISK) + "/BREVIX.INI", std::ios::binary);
    std::stringstream script;
    script << script_file.rdbuf();
    // A search by rfind from position 0 can match only at the very start, so the version line must
    // be the first.
    EXPECT_EQ(script.str().rfind("@@VER@@=1.2\r\n", 0), 0u);
    // The leading line break makes Quizzle a whole line, and the one string also fixes the order:
    // group name, item count, item.
    EXPECT_NE(script.str().find("\r\nQuizzle\r\n1 ; item\r\n@@DIR@@\\DRILLO.EXE, Quizzle\r\n"), std::string::npos);
    EXPECT_EQ(Run(std::string("check ") + DEMO_DISK), 0) << Output();
}
#endif
