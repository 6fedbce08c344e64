// FILE_CLASS: opening through the reopen record, typed reads with short-read accounting, large
// transfers, closing.
#include <gtest/gtest.h>

#include <string>

#include "prefix_test.h"
#include "wndfile.h"

namespace {

// Drives FILE_CLASS against real files in the test's work directory. Choose prepares the reopen
// record first, because the open calls take their path from it; ReadHostFile and WriteWorkFile
// then inspect or prepare the same files from outside the class. After a read, eof is expected to
// hold the bytes delivered minus the bytes requested, so 0 means a full read and a negative value
// a short one.
class FileTest : public PrefixTest {
protected:
    // Fills the reopen record with the file's path, as the file dialogs leave it.
    void Choose(FILE_CLASS& file, const char* name) {
        // OF_PARSE fills the record without opening the file, so it also serves names that do not
        // exist yet.
        ASSERT_NE(OpenFile(name, &file.of, OF_PARSE), HFILE_ERROR) << name;
    }
};

TEST_F(FileTest, CreateAndReadGoThroughTheReopenRecord) {
    FILE_CLASS file;
    Choose(file, "CARDS.CRD");
    // The name passed alongside the record is not the one opened.
    ASSERT_NE(file.OpenCreate("OTHER.CRD"), HFILE_ERROR);
    EXPECT_TRUE(file.IsOpen());
    file.WriteWORD(0x0A1D);
    file.WriteWORD(100);
    EXPECT_EQ(file.WriteBuffer("xyz", 3), 3u);
    file.Close();
    EXPECT_EQ(file.hfile, 0);

    // Words are stored low byte first: 0x0A1D as 1D 0A, 100 as 64 00. The length 7 is given
    // because the literal contains a zero byte.
    EXPECT_EQ(ReadHostFile(work_ + "/CARDS.CRD"), std::string("\x1d\x0a\x64\x00xyz", 7));
    EXPECT_FALSE(std::filesystem::exists(work_ + "/OTHER.CRD"));

    ASSERT_NE(file.OpenRead("OTHER.CRD"), HFILE_ERROR);
    EXPECT_EQ(file.ReadWORD(), 0x0A1D);
    EXPECT_EQ(file.eof, 0);
    EXPECT_EQ(file.ReadWORD(), 100);
    char text[3] = {};
    EXPECT_EQ(file.ReadBuffer(text, 3), 3u);
    EXPECT_EQ(file.eof, 0);
    EXPECT_EQ(std::string(text, 3), "xyz");
}

TEST_F(FileTest, CreateEmptiesAnExistingFile) {
    WriteWorkFile("OLD.CRD", "old contents");
    FILE_CLASS file;
    Choose(file, "OLD.CRD");
    ASSERT_NE(file.OpenCreate("OLD.CRD"), HFILE_ERROR);
    file.WriteWORD(7);
    file.Close();
    EXPECT_EQ(ReadHostFile(work_ + "/OLD.CRD"), std::string("\x07\x00", 2));
}

TEST_F(FileTest, ShortReadsKeepWhatWasNotDelivered) {
    WriteWorkFile("SHORT.DAT", "\x34\x12\x78");
    FILE_CLASS file;
    Choose(file, "SHORT.DAT");
    ASSERT_NE(file.OpenRead("SHORT.DAT"), HFILE_ERROR);
    // Each read: the word returned and delivered - requested.
    const struct {
        WORD value;
        int eof;
    } reads[] = {{0x1234, 0}, {0x1278, -1}, {0x1278, -2}};
    // The second read gets just 0x78, which replaces the low byte of 0x1234; the third gets
    // nothing, so the word stays 0x1278.
    for (const auto& r : reads) {
        EXPECT_EQ(file.ReadWORD(), r.value);
        EXPECT_EQ(file.eof, r.eof);
    }
    file.Seek(0, 0);
    char buffer[10];
    EXPECT_EQ(file.ReadBuffer(buffer, 10), 3u);
    EXPECT_EQ(file.eof, 3 - 10);
}

TEST_F(FileTest, AFailedOpenHoldsTheErrorValueAndReadsNothing) {
    FILE_CLASS file;
    Choose(file, "MISSING.CRD");
    file.i = 0x1111;
    EXPECT_EQ(file.OpenRead("MISSING.CRD"), HFILE_ERROR);
    EXPECT_EQ(file.hfile, HFILE_ERROR);
    EXPECT_FALSE(file.IsOpen());
    // Nothing is delivered, so the seeded 0x1111 comes back and eof is 0 - 2.
    EXPECT_EQ(file.ReadWORD(), 0x1111);
    EXPECT_EQ(file.eof, -2);
    EXPECT_EQ(file.WriteBuffer("ab", 2), 0u);
    file.Close();
    EXPECT_EQ(file.hfile, 0);
}

TEST_F(FileTest, DestructionClosesTheFile) {
    WriteWorkFile("OPEN.DAT", "ab");
    HFILE handle;
    {
        FILE_CLASS file;
        Choose(file, "OPEN.DAT");
        handle = file.OpenRead("OPEN.DAT");
        ASSERT_NE(handle, HFILE_ERROR);
    }
    // Closing a handle that is already closed fails, so the error shows that the destructor closed
    // it.
    EXPECT_EQ(_lclose(handle), HFILE_ERROR);
}

TEST_F(FileTest, TransfersAboveSixtyFourKilobytesAreWhole) {
    std::string bytes(200000, '\0');
    // i * 31 alone repeats every 256 bytes. The i / 251 term makes bytes 65,536 apart differ by 5
    // or 6, so a chunk written to the wrong place shows up.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 31 + i / 251);
    FILE_CLASS file;
    Choose(file, "BIG.DAT");
    ASSERT_NE(file.OpenCreate("BIG.DAT"), HFILE_ERROR);
    EXPECT_EQ(file.WriteBuffer(bytes.data(), DWORD(bytes.size())), bytes.size());
    file.Close();
    EXPECT_EQ(ReadHostFile(work_ + "/BIG.DAT"), bytes);

    ASSERT_NE(file.OpenRead("BIG.DAT"), HFILE_ERROR);
    EXPECT_EQ(file.Seek(0, 2), LONG(bytes.size()));
    file.Seek(0, 0);
    std::string back(bytes.size() + 10, '\0');
    EXPECT_EQ(file.ReadBuffer(&back[0], DWORD(back.size())), bytes.size());
    // The unsigned difference 200,000 - 200,010, cut to a char, is -10 where char is signed.
    EXPECT_EQ(file.eof, char(bytes.size() - back.size()));
    EXPECT_EQ(back.substr(0, bytes.size()), bytes);
}

}  // namespace
