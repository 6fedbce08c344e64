// The bitmap file reader: each colour depth, the colour-table size rules, files cut short or claiming
// more than they hold, and every way a file is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drillog.h"
#include "kernel/debug_output.h"
#include "prefix_test.h"
#include "imagemagick.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kLime = RGB(0, 255, 0),
               kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0), kCyan = RGB(0, 255, 255),
               kMagenta = RGB(255, 0, 255);

std::string Fixture(const std::string& name) {
    return ReadHostFile(std::string(TEST_SOURCE_DIR) + "/drillo/data/" + name);
}

// The four bytes at offset (inside bytes) replaced by value, little-endian.
std::string Put32(std::string bytes, size_t offset, uint32_t value) {
    const char word[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return bytes.replace(offset, sizeof word, word, sizeof word);
}
// Header fields by their file offsets.
const size_t kOffBits = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kClrUsed = 46, kTable = 54;

struct Pixel {
    int x, y;
    COLORREF color;
};

class OpenBitmapTest : public PrefixTest {
protected:
    static void ClearDebugOutput() { kernel::ClearDebugLines(); }
    static std::string DebugOutputText() {
        std::string text;
        for (const std::string& line : kernel::DebugLines()) text += line + "\n";
        return text;
    }
    void SetUp() override {
        PrefixTest::SetUp();
        // Bitmaps are made for the device they are drawn on: here the screen, in colour.
        dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override {
        DeleteDC(dc);
        PrefixTest::TearDown();
    }
    HBITMAP Open(const std::string& bytes) {
        WriteWorkFile("CARD.BMP", bytes);
        return global.OpenBitmap(dc, "CARD.BMP");
    }
    // Opens the bytes and checks the size and the pixels of the bitmap made; deletes it.
    void ExpectPicture(const std::string& bytes, int width, int height, const std::vector<Pixel>& pixels) {
        HBITMAP bitmap = Open(bytes);
        ASSERT_NE(bitmap, 0);
        BITMAP bm = {};
        GetObject(bitmap, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, width);
        EXPECT_EQ(bm.bmHeight, height);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        for (const Pixel& p : pixels) {
            EXPECT_EQ(GetPixel(memory, p.x, p.y), p.color) << "pixel " << p.x << "," << p.y;
        }
        SelectObject(memory, old);
        DeleteDC(memory);
        EXPECT_TRUE(DeleteObject(bitmap));
    }

    HDC dc = 0;
};

struct DepthCase {
    const char* file;
    int bits;
    int width, height;
    std::vector<Pixel> pixels;
};

const DepthCase kDepthCases[] = {
    {"bits1.bmp", 1, 2, 2, {{0, 0, kBlack}, {1, 0, kWhite}, {0, 1, kWhite}, {1, 1, kBlack}}},
    {"bits4.bmp", 4, 5, 1, {{0, 0, kRed}, {1, 0, kLime}, {2, 0, kBlue}, {3, 0, kYellow}, {4, 0, kWhite}}},
    {"bits8.bmp",
     8,
     17,
     1,
     {{0, 0, kBlack},
      {1, 0, kRed},
      {7, 0, kWhite},
      {8, 0, RGB(128, 0, 0)},
      {15, 0, RGB(192, 192, 192)},
      {16, 0, RGB(64, 32, 16)}}},
    {"bits24.bmp",
     24,
     3,
     2,
     {{0, 0, kRed}, {1, 0, kLime}, {2, 0, kBlue}, {0, 1, kYellow}, {1, 1, kCyan}, {2, 1, kMagenta}}},
};

TEST_F(OpenBitmapTest, EachDepthConverts) {
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Fixture(c.file);
        ASSERT_EQ(uint8_t(bytes[28]), c.bits) << "the fixture's depth";
        ExpectPicture(bytes, c.width, c.height, c.pixels);
        // Without a colour count the table has 2^bits entries (none for 24 bits): the same picture.
        ExpectPicture(Put32(bytes, kClrUsed, 0), c.width, c.height, c.pixels);
    }
}

TEST_F(OpenBitmapTest, ColourCountDecidesWhereTheBitsStart) {
    // bits4.bmp holds a 16-entry table; its picture uses the first 5 entries only.
    const std::string full = Fixture("bits4.bmp");
    std::string five = full.substr(0, kTable + 5 * 4) + full.substr(kTable + 16 * 4);
    five = Put32(Put32(five, kClrUsed, 5), kOffBits, kTable + 5 * 4);
    const std::vector<Pixel> pixels = kDepthCases[1].pixels;
    ExpectPicture(five, 5, 1, pixels);
    // Only the low 16 bits of the count are used.
    ExpectPicture(Put32(five, kClrUsed, 0x10005), 5, 1, pixels);
    // The bits follow the table, wherever the file header says they are.
    ExpectPicture(Put32(five, kOffBits, 0), 5, 1, pixels);
    ExpectPicture(Put32(five, kOffBits, 5000), 5, 1, pixels);
}

TEST_F(OpenBitmapTest, MissingBytesAreZero) {
    const std::string bytes = Fixture("bits24.bmp");
    // Rows run bottom-up with 12 bytes each: cutting the last row blanks the top row only.
    ExpectPicture(bytes.substr(0, bytes.size() - 12), 3, 2,
                  {{0, 0, kBlack}, {2, 0, kBlack}, {0, 1, kYellow}, {2, 1, kMagenta}});
    // Cut inside the info header: the fields past the cut read as 0 (no compression, no table).
    ExpectPicture(bytes.substr(0, 30), 3, 2, {{0, 0, kBlack}, {2, 1, kBlack}});
}

TEST_F(OpenBitmapTest, HeaderClaimingMoreThanTheFileHolds) {
    // Far more pixels than the file has: the file's bytes fill the start of the bottom row (each row
    // now 3000 bytes), the rest is black.
    const std::string bytes = Fixture("bits24.bmp");
    ExpectPicture(Put32(Put32(bytes, kWidth, 1000), kHeight, 1000), 1000, 1000,
                  {{0, 999, kYellow},
                   {2, 999, kMagenta},
                   {3, 999, kBlack},
                   {4, 999, kRed},
                   {5, 999, kLime},
                   {0, 0, kBlack},
                   {999, 998, kBlack}});
    // A colour table far longer than the file: the bits lie past the end and are all index 0.
    const std::string four = Fixture("bits4.bmp");
    const COLORREF first = RGB(uint8_t(four[kTable + 2]), uint8_t(four[kTable + 1]), uint8_t(four[kTable]));
    ExpectPicture(Put32(four, kClrUsed, 0xFFFF), 5, 1, {{0, 0, first}, {4, 0, first}});
}

TEST_F(OpenBitmapTest, FilesLargerThanSixtyFourKilobytesAreReadWhole) {
    SKIP_WITHOUT_IMAGEMAGICK();
    // 200 x 120 pixels of 24 bits: 72,054 bytes, with its top right corner last in the file.
    const std::string path = work_ + "/BIG.BMP";
    const std::string command =
        "convert -size 200x120 xc:lime -fill red -draw 'point 199,0' -draw 'point 0,119' "
        "-type truecolor -compress none BMP3:'" +
        path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = ReadHostFile(path);
    ASSERT_GT(bytes.size(), 65535u);
    ExpectPicture(bytes, 200, 120, {{199, 0, kRed}, {0, 119, kRed}, {198, 0, kLime}, {100, 60, kLime}});
}

// A 2x1 file of 16-bit 5-6-5 pixels: a 40-byte header, its three masks, then the bits.
std::string FiveSixFiveFile() {
    std::string bytes(14 + 40 + 12 + 4, '\0');
    bytes[0] = 'B', bytes[1] = 'M';
    bytes = Put32(Put32(Put32(bytes, kInfoSize, 40), kWidth, 2), kHeight, 1);
    bytes[26] = 1, bytes[28] = 16, bytes[30] = BI_BITFIELDS;
    bytes = Put32(Put32(Put32(bytes, kTable, 0xF800), kTable + 4, 0x07E0), kTable + 8, 0x001F);
    // Pure green (0x07E0), then red 16 of 31 with blue 31 (0x801F).
    const char pixels[4] = {'\xE0', '\x07', '\x1F', '\x80'};
    return bytes.replace(kTable + 12, 4, pixels, 4);
}

TEST_F(OpenBitmapTest, SixteenBitMasksCountAsPartOfTheColourTable) {
    const std::vector<Pixel> pixels = {{0, 0, kLime}, {1, 0, RGB(132, 0, 255)}};
    ExpectPicture(FiveSixFiveFile(), 2, 1, pixels);
    // Where the file header says the bits are does not matter: they follow the masks.
    ExpectPicture(Put32(FiveSixFiveFile(), kOffBits, 0), 2, 1, pixels);
}

TEST_F(OpenBitmapTest, TodaysThirtyTwoBitFilesWithAlphaLieOverWhite) {
    SKIP_WITHOUT_IMAGEMAGICK();
    // ImageMagick writes 32 bits with masks in a 124-byte header: half-transparent red, opaque blue.
    const std::string path = work_ + "/ALPHA.BMP";
    const std::string command = "convert -size 2x1 xc:'rgba(255,0,0,0.5)' -fill blue -draw 'point 1,0' BMP:'" + path +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = ReadHostFile(path);
    ASSERT_EQ(uint8_t(bytes[kInfoSize]), 124);
    ASSERT_EQ(uint8_t(bytes[30]), BI_BITFIELDS);
    const int offbits = uint8_t(bytes[kOffBits]);
    const int alpha = uint8_t(bytes[offbits + 3]);  // the first pixel's alpha byte, as stored
    const int white = (255 * (255 - alpha) + 127) / 255;
    ExpectPicture(bytes, 2, 1, {{0, 0, RGB(255, white, white)}, {1, 0, kBlue}});
}

TEST_F(OpenBitmapTest, RefusalsAreSilentButTheDebugOutputSaysWhy) {
    const std::string good = Fixture("bits24.bmp");
    std::string wrong_magic = good;
    wrong_magic[0] = 'X';
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"NotBM", wrong_magic, "not a bitmap file"},
        {"Overlapping masks", Put32(FiveSixFiveFile(), kTable + 4, 0xFFE0), "overlap"},
        // A 1-bit file of a few bytes whose header claims 64 M pixels: 8 MB fit a block, not the limit.
        {"Too many pixels", Put32(Put32(Fixture("bits1.bmp"), kWidth, 8192), kHeight, 8192),
         "too large: 8192 x 8192 pixels, at most 16384 on a side and 16777216 in all"},
        // 24 bits: what the header claims would not fit one memory block.
        {"More than a block", Put32(Put32(good, kWidth, 16384), kHeight, 16384),
         "too large: header, colours and pixels need 805306408 bytes, at most 16711680"},
        {"A colour table beyond any block", Put32(good, kInfoSize, 0xFFFFFFF0u),
         "too large: header, colours and pixels need over 4294967295 bytes, at most 16711680"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDebugOutput();
        EXPECT_EQ(Open(c.bytes), 0);
        EXPECT_NE(DebugOutputText().find(c.reason), std::string::npos) << DebugOutputText();
    }
}

// One memory block holds the whole file: 16 MB less 64 KB. The largest square 24-bit picture that
// fits is 2360 x 2360; 2362 x 2362 is refused, saying so.
std::string SquareFile(int side) {
    const uint32_t stride = (uint32_t(side) * 3 + 3) / 4 * 4;
    std::string bytes(14 + 40 + size_t(stride) * side, '\0');
    bytes[0] = 'B', bytes[1] = 'M';
    bytes = Put32(Put32(Put32(Put32(bytes, kOffBits, 54), kInfoSize, 40), kWidth, side), kHeight, side);
    bytes[26] = 1, bytes[28] = 24;
    for (int x = 0; x < side; x++) bytes[54 + 3 * x + 2] = '\xFF';  // the bottom row red
    return bytes;
}

TEST_F(OpenBitmapTest, APictureFitsWhenItFitsOneMemoryBlock) {
    ExpectPicture(SquareFile(2360), 2360, 2360, {{0, 2359, kRed}, {2359, 2359, kRed}, {0, 0, kBlack}});
    ClearDebugOutput();
    EXPECT_EQ(Open(SquareFile(2362)), 0);
    EXPECT_NE(DebugOutputText().find("CARD.BMP: too large: the file holds 16741896 bytes, at most 16711680"),
              std::string::npos)
        << DebugOutputText();
}

TEST_F(OpenBitmapTest, RefusedFilesGiveNoBitmap) {
    const std::string good = Fixture("bits24.bmp");
    std::string wrong_magic = good;
    wrong_magic[1] = 'N';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"NotBM", wrong_magic},
        {"Empty", ""},
        {"ShorterThanTheFileHeader", good.substr(0, 10)},
        {"FileHeaderOnly", good.substr(0, 14)},
        {"CoreHeader", Put32(good, kInfoSize, 12)},
        {"HeaderSizeBeyondAnyBlock", Put32(good, kInfoSize, 0xFFFFFFF0u)},
        {"ZeroWidth", Put32(good, kWidth, 0)},
        {"NegativeWidth", Put32(good, kWidth, uint32_t(-3))},
        {"AbsurdSize", Put32(Put32(good, kWidth, 100000), kHeight, 100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(c.bytes), 0);
    }
    EXPECT_EQ(global.OpenBitmap(dc, ""), 0);
    EXPECT_EQ(global.OpenBitmap(dc, nullptr), 0);
    EXPECT_EQ(global.OpenBitmap(dc, "NOSUCH.BMP"), 0);
    EXPECT_EQ(global.OpenBitmap(dc, "C:\\NODIR\\CARD.BMP"), 0);
}

}  // namespace
