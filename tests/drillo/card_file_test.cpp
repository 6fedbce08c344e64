// Card list files against bytes laid out here: the header words, the card images with the bytes after
// their terminators, reading and writing both ways, the files the reader refuses, and writes that
// cannot complete leaving the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "prefix_test.h"

namespace {

std::string Word(unsigned value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

// A header with the settings words given in file order (setup.cards, all, simple, dfrontcolor,
// frontflag, dbackcolor, backflag, vertical, buttons).
std::string Header(const unsigned (&settings)[9], unsigned n, unsigned type = 0x0A1D, unsigned version = 100) {
    std::string bytes = Word(type) + Word(version);
    for (unsigned s : settings) bytes += Word(s);
    return bytes + Word(n);
}

// A 98-byte card image: each text with something after its terminator, so a reader or writer that
// copies texts instead of records shows.
std::string Card(char front_colour, const std::string& front, const std::string& back, char tag) {
    std::string card(98, '\0');
    auto put = [&](size_t at, size_t width, const std::string& text) {
        for (size_t k = 0; k < width; k++) card[at + k] = char(tag + k);  // the padding
        std::memcpy(&card[at], text.c_str(), text.size() + 1);
    };
    card[0] = front_colour;
    card[1] = 1;  // italics
    put(2, 21, front);
    put(23, 13, "FLAG.BMP");
    put(36, 13, "");
    card[49] = 4;
    card[50] = 0;
    put(51, 21, back);
    put(72, 13, "");
    put(85, 13, "DING.WAV");
    return card;
}

const unsigned kSettings[9] = {12, 0, 1, 9, 6, 12, 5, 0, 3};

class CardFileTest : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        card.Free();
        global.setup = {};
        global.Setall(0);
    }
    void TearDown() override {
        card.Free();
        PrefixTest::TearDown();
    }
    // Points fc's reopen record at a file of the work folder, as a file dialog would.
    void Choose(const char* name) {
        ASSERT_EQ(OpenFile(name, &fc.of, OF_PARSE), 0) << name;
        OemToAnsi(fc.of.szPathName, fc.filename);
    }
    // The list's records, byte for byte.
    std::string Records() {
        std::string bytes;
        card.LockUp();
        for (int16_t i = 0; i < int16_t(card.Getlen()); i++) bytes.append(card.Getp_struct(i), 98);
        card.LockDown();
        return bytes;
    }
    void Fill(const std::string& records) {
        ASSERT_TRUE(card.Alloc(int16_t(records.size() / 98)));
        card.LockUp();
        std::memcpy(card.Getp_mem(), records.data(), records.size());
        card.LockDown();
    }
    std::string Settings() {
        char text[80];
        wsprintf(text, "%d %u %u %u %u %u %u %u %u", global.Getcards(), global.Getall(), global.Getsimple(),
                 global.Getdfrontcolor(), global.Getfrontflag(), global.Getdbackcolor(), global.Getbackflag(),
                 global.Getvertical(), global.Getbuttons());
        return text;
    }
};

const std::string kThree = Card(1, "uno", "one", 'a') + Card(2, "dos", "two", 'k') + Card(15, "tres!", "three", 'u');

TEST_F(CardFileTest, ReadsTheHeaderAndTheCardsByteForByte) {
    // High bytes in every settings word: only the low bytes of the 8-bit settings count; setup.cards
    // is a whole signed word. A file longer than its cards reads its N cards.
    const unsigned settings[9] = {0xFFF6, 0x0101, 0x7F00, 0xAB09, 0x1206, 0x200C, 0xFF05, 0x0100, 0x0303};
    WriteWorkFile("THREE.CRD", Header(settings, 3, 0x0A1D, 200) + kThree + "trailing bytes");
    Choose("three.crd");
    ASSERT_EQ(ReadCardFile(&fc), CARDFILE_DONE);
    EXPECT_EQ(card.Getlen(), 3u);
    EXPECT_EQ(Records(), kThree);
    EXPECT_EQ(Settings(), "-10 1 0 9 6 12 5 0 3");
    EXPECT_FALSE(fc.IsOpen());
}

TEST_F(CardFileTest, WritesTheLayoutAndReadsItBack) {
    Fill(kThree);
    global.Setcards(-2);
    global.Setall(0);
    global.Setsimple(1);
    global.Setdfrontcolor(9);
    global.Setfrontflag(6);
    global.Setdbackcolor(12);
    global.Setbackflag(5);
    global.Setvertical(0);
    global.Setbuttons(3);
    Choose("out.crd");
    ASSERT_EQ(WriteCardFile(&fc), CARDFILE_DONE);
    const unsigned settings[9] = {0xFFFE, 0, 1, 9, 6, 12, 5, 0, 3};
    EXPECT_EQ(ReadHostFile(work_ + "/OUT.CRD"), Header(settings, 3) + kThree);

    card.Free();
    global.setup = {};
    ASSERT_EQ(ReadCardFile(&fc), CARDFILE_DONE);
    EXPECT_EQ(Records(), kThree);
    EXPECT_EQ(Settings(), "-2 0 1 9 6 12 5 0 3");
}

TEST_F(CardFileTest, AnEmptyListIsTheHeaderAloneAndReadsBackEmpty) {
    global.Setcards(7);
    global.Setsimple(1);
    Choose("empty.crd");
    ASSERT_EQ(WriteCardFile(&fc), CARDFILE_DONE);
    const std::string bytes = ReadHostFile(work_ + "/EMPTY.CRD");
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(22), Word(0));

    Fill(kThree);
    global.Setcards(0);
    ASSERT_EQ(ReadCardFile(&fc), CARDFILE_DONE);
    EXPECT_EQ(card.Getlen(), 0u);
    EXPECT_EQ(global.Getcards(), 7);
    EXPECT_EQ(global.Getsimple(), 1);
}

TEST_F(CardFileTest, RefusedFilesChangeNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const unsigned zero[9] = {};
    const Case cases[] = {
        {"empty file", "", CARDFILE_WRONGTYPE},
        {"a text file", "[Colors]\r\ntop=RED\r\n", CARDFILE_WRONGTYPE},
        {"the type word alone", Word(0x0A1D), CARDFILE_WRONGTYPE},
        {"a header cut short", Header(kSettings, 0).substr(0, 23), CARDFILE_WRONGTYPE},
        {"fewer cards than N", Header(kSettings, 3) + kThree.substr(0, 293), CARDFILE_WRONGTYPE},
        {"N above 668", Header(zero, 669) + std::string(669 * 98, 'x'), CARDFILE_WRONGTYPE},
        {"N of 65535", Header(zero, 65535), CARDFILE_WRONGTYPE},
    };
    for (const Case& c : cases) {
        Fill(kThree.substr(0, 196));
        global.setup = {};
        global.Setcards(5);
        WriteWorkFile("BAD.CRD", c.bytes);
        Choose("bad.crd");
        EXPECT_EQ(ReadCardFile(&fc), c.result) << c.what;
        EXPECT_EQ(Records(), kThree.substr(0, 196)) << c.what;
        EXPECT_EQ(Settings(), "5 0 0 0 0 0 0 0 0") << c.what;
        EXPECT_FALSE(fc.IsOpen()) << c.what;
    }
    // 668 cards are the most, and are read.
    WriteWorkFile("FULL.CRD", Header(zero, 668) + std::string(668 * 98, 'y'));
    Choose("full.crd");
    EXPECT_EQ(ReadCardFile(&fc), CARDFILE_DONE);
    EXPECT_EQ(card.Getlen(), 668u);

    Choose("missing.crd");
    EXPECT_EQ(ReadCardFile(&fc), CARDFILE_NOOPEN);
    EXPECT_EQ(card.Getlen(), 668u);
}

TEST_F(CardFileTest, NoMemoryLeavesAnEmptyListAndTheSettings) {
    WriteWorkFile("THREE.CRD", Header(kSettings, 3) + kThree);
    Choose("three.crd");
    // Use up the handles of global memory, so the list's block cannot be had.
    std::vector<HGLOBAL> taken;
    while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1)) taken.push_back(h);
    global.Setcards(5);
    EXPECT_EQ(ReadCardFile(&fc), CARDFILE_NOMEMORY);
    for (HGLOBAL h : taken) GlobalFree(h);
    EXPECT_EQ(card.Getlen(), 0u);
    EXPECT_EQ(global.Getcards(), 5);
    card.LockUp();
    EXPECT_EQ(card.Getp_struct(), nullptr);
    card.LockDown();
}

TEST_F(CardFileTest, AWriteThatCannotCompleteLeavesTheOldFileWhole) {
    const std::string old = Header(kSettings, 3) + kThree;
    WriteWorkFile("KEEP.CRD", old);
    Fill(kThree + kThree);
    Choose("keep.crd");

    // A short write: the host refuses bytes past a file size limit.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = WriteCardFile(&fc);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, CARDFILE_NOCREATE);
    EXPECT_EQ(ReadHostFile(work_ + "/KEEP.CRD"), old);

    // A read-only file, and a folder no file can be made in.
    chmod((work_ + "/KEEP.CRD").c_str(), 0444);
    EXPECT_EQ(WriteCardFile(&fc), CARDFILE_NOCREATE);
    EXPECT_EQ(ReadHostFile(work_ + "/KEEP.CRD"), old);
    chmod((work_ + "/KEEP.CRD").c_str(), 0644);
    chmod(work_.c_str(), 0555);
    EXPECT_EQ(WriteCardFile(&fc), CARDFILE_NOCREATE);
    chmod(work_.c_str(), 0755);
    EXPECT_EQ(ReadHostFile(work_ + "/KEEP.CRD"), old);

    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    // And a write that can complete replaces it.
    EXPECT_EQ(WriteCardFile(&fc), CARDFILE_DONE);
    EXPECT_EQ(ReadHostFile(work_ + "/KEEP.CRD").size(), 24u + 6 * 98);
}

}  // namespace
