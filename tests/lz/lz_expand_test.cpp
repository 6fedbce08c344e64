// Compressed files made by mscompress expand byte for byte; plain files copy unchanged; damaged
// compressed files give LZCopy's error.
#include <cstring>
#include <vector>

#include "lz/lz_fixture.h"

TEST_F(LzTest, FilesFromMscompressExpandByteForByte) {
    struct Case {
        const char* what;
        std::string data;
    };
    // The longer cases go past 65535 bytes, so a size or position kept in 16 bits would wrap and
    // fail here.
    const Case cases[] = {
        {"sixteen bytes", "0123456789abcdef"},  // mscompress 0.4 writes shorter files wrongly
        {"text", "hello hello hello world, the quick brown fox jumps over the lazy dog\r\n"},
        {"blanks only", std::string(5000, ' ')},
        {"one run", std::string(70000, 'a')},
        {"mixed, several windows", SampleData(300000, 1)},
    };
    ASSERT_EQ(LZStart(), 1);
    for (const Case& c : cases) {
        WriteHost("drive_c/WORK/SAMPLE.DA_", MsCompress(c.data));
        // A successful copy returns the expanded size, not the size of the compressed file.
        EXPECT_EQ(CopyThrough("SAMPLE.DA_", "SAMPLE.DAT"), LONG(c.data.size())) << c.what;
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of thousands of
        // bytes.
        EXPECT_TRUE(ReadHost("drive_c/WORK/SAMPLE.DAT") == c.data) << c.what;
    }
    LZDone();
}

TEST_F(LzTest, ReadAndSeekGiveTheExpandedBytes) {
    std::string data = SampleData(20000, 2);
    WriteHost("drive_c/WORK/DATA.BI_", MsCompress(data));
    OFSTRUCT of;
    HFILE file = LZOpenFile("DATA.BI_", &of, OF_READ);
    // Handles from LZ_TABLE_BIAS upwards belong to the LZ calls, so this shows that the file was
    // recognised as compressed.
    ASSERT_GE(file, LZ_TABLE_BIAS);
    std::vector<char> buffer(30000);
    EXPECT_EQ(LZRead(file, buffer.data(), 100), 100);
    EXPECT_EQ(std::string(buffer.data(), 100), data.substr(0, 100));
    // Positions count expanded bytes. Origin 0 is the start, 1 the current position and 2 the end,
    // so 9000 and then 500 onwards gives 9500.
    EXPECT_EQ(LZSeek(file, 9000, 0), 9000);
    EXPECT_EQ(LZSeek(file, 500, 1), 9500);
    // Asks for more than is left and gets the rest: 20000 - 9500 = 10500. The next read, at the
    // end, gives 0 and no error.
    EXPECT_EQ(LZRead(file, buffer.data(), 30000), 10500);
    EXPECT_EQ(std::string(buffer.data(), 10500), data.substr(9500));
    EXPECT_EQ(LZRead(file, buffer.data(), 10), 0);
    EXPECT_EQ(LZSeek(file, -20000, 2), 0);
    // One byte past the end or before the start is refused, while the start itself, reached from
    // the end by -20000, is allowed.
    EXPECT_EQ(LZSeek(file, 1, 2), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(file, -1, 0), LZERROR_BADVALUE);
    LZClose(file);
}

TEST_F(LzTest, PlainFilesCopyUnchanged) {
    // An empty file, one shorter than the four letters SZDD, and one that differs at the fourth
    // letter must all count as plain.
    const std::string cases[] = {"", "SZD", "SZDX plain text that merely begins like a header", SampleData(100000, 3)};
    for (const std::string& data : cases) {
        WriteHost("drive_c/WORK/PLAIN.TXT", data);
        OFSTRUCT of;
        HFILE file = LZOpenFile("PLAIN.TXT", &of, OF_READ);
        EXPECT_GE(file, 0);
        EXPECT_LT(file, LZ_TABLE_BIAS);  // the kernel's own handle
        LZClose(file);
        EXPECT_EQ(CopyThrough("PLAIN.TXT", "COPY.TXT"), LONG(data.size()));
        EXPECT_TRUE(ReadHost("drive_c/WORK/COPY.TXT") == data);
        char name[OFS_MAXPATHNAME];
        EXPECT_EQ(GetExpandedName("C:\\WORK\\PLAIN.TXT", name), 1);
        EXPECT_STREQ(name, "C:\\WORK\\PLAIN.TXT");
    }
}

TEST_F(LzTest, DamagedCompressedFilesGiveLzCopysError) {
    std::string data = SampleData(40000, 4);
    std::string good = MsCompress(data);
    // Makes sure that the half file below still has plenty of data behind its header.
    ASSERT_GT(good.size(), 1000u);
    auto with_length = [&](uint32_t length) {
        std::string s = good;
        // The expanded length sits in bytes 10 to 13, low byte first: 40001 is 0x9C41 and is
        // stored as 41 9C 00 00.
        for (int i = 0; i < 4; ++i) s[size_t(10 + i)] = char(length >> (8 * i));
        return s;
    };
    std::string wrong_magic = good;
    wrong_magic[5] = 'x';
    std::string other_method = good;
    other_method[8] = 'B';
    struct Case {
        const char* what;
        std::string bytes;
        LONG error;
    };
    // Every case keeps the first four bytes, SZDD, so the file still opens as compressed and the
    // damage is reported by the copy or the read.
    const Case cases[] = {
        {"cut in the data", good.substr(0, good.size() / 2), LZERROR_READ},
        {"cut after the header", good.substr(0, 14), LZERROR_READ},
        {"cut in the header", good.substr(0, 9), LZERROR_READ},
        {"wrong magic after SZDD", wrong_magic, LZERROR_READ},
        {"method B", other_method, LZERROR_UNKNOWNALG},
        {"huge length", with_length(0xFFFFFFFFu), LZERROR_READ},
        {"length one byte long", with_length(uint32_t(data.size() + 1)), LZERROR_READ},
        {"length one byte short", with_length(uint32_t(data.size() - 1)), LZERROR_READ},
    };
    for (const Case& c : cases) {
        WriteHost("drive_c/WORK/BROKEN.DA_", c.bytes);
        EXPECT_EQ(CopyThrough("BROKEN.DA_", "BROKEN.DAT"), c.error) << c.what;
        OFSTRUCT of;
        HFILE file = LZOpenFile("BROKEN.DA_", &of, OF_READ);
        ASSERT_GE(file, LZ_TABLE_BIAS) << c.what;
        char buffer[64];
        // Reading just the first 64 bytes must fail as well, even where the damage is much further
        // on, such as a length that is wrong by one.
        EXPECT_EQ(LZRead(file, buffer, sizeof buffer), c.error) << c.what;
        LZClose(file);
    }
}

TEST_F(LzTest, HandlesAreChecked) {
    WriteHost("drive_c/WORK/A.DA_", MsCompress("some data, long enough"));
    OFSTRUCT of;
    HFILE compressed = LZOpenFile("A.DA_", &of, OF_READ);
    HFILE plain = LZOpenFile("B.TXT", &of, OF_CREATE);
    ASSERT_GE(compressed, LZ_TABLE_BIAS);
    ASSERT_GE(plain, 0);
    // An LZ handle can only be a source. The destination has to be a kernel handle, so even an
    // open compressed file is refused here.
    EXPECT_EQ(LZCopy(compressed, compressed), LZERROR_BADOUTHANDLE);
    // The last place in the table, which is not open at this point.
    EXPECT_EQ(LZCopy(compressed, HFILE(LZ_TABLE_BIAS + LZ_MAX_OPEN - 1)), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZCopy(HFILE(LZ_TABLE_BIAS + 5), plain), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZCopy(HFILE(60), plain), LZERROR_BADINHANDLE);
    // The bad handle is reported even though no bytes are asked for and the buffer is null.
    EXPECT_EQ(LZRead(HFILE(LZ_TABLE_BIAS + 5), nullptr, 0), LZERROR_BADINHANDLE);
    // The refused calls above must not have moved or closed either file: all 22 bytes still
    // arrive.
    EXPECT_EQ(LZCopy(compressed, plain), 22);
    LZClose(compressed);
    LZClose(plain);
    EXPECT_EQ(ReadHost("drive_c/WORK/B.TXT"), "some data, long enough");
    // With both handles bad, the error for the destination is the one returned.
    EXPECT_EQ(LZCopy(compressed, plain), LZERROR_BADOUTHANDLE);  // both closed now

    // Every LZ handle in use: the next compressed file cannot be taken over.
    std::vector<HFILE> open;
    for (int i = 0; i < LZ_MAX_OPEN; ++i) open.push_back(LZOpenFile("A.DA_", &of, OF_READ));
    for (HFILE h : open) EXPECT_GE(h, LZ_TABLE_BIAS);
    HFILE extra = OpenFile("A.DA_", &of, OF_READ);
    EXPECT_EQ(LZInit(extra), LZERROR_GLOBALLOC);
    // LZInit failed and did not take the handle over, so it is still closed as a kernel handle.
    _lclose(extra);
    for (HFILE h : open) LZClose(h);
    // Closing gives the places in the table back, so a compressed file opens again.
    HFILE again = LZOpenFile("A.DA_", &of, OF_READ);
    EXPECT_GE(again, LZ_TABLE_BIAS);
    LZClose(again);
}
