// Device-independent bitmaps: files written by ImageMagick of 1, 4, 8 and 24 bits, hand-made 16- and
// 32-bit and RLE pictures, top-down rows, damaged and absurd input, and the way back with GetDIBits.
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "gdi_fixture.h"
#include "imagemagick.h"

using namespace gdi_test;

namespace {

// A BMP file's header and colour table, and its pixel bits, as the file holds them.
struct BmpFile {
    std::vector<uint8_t> data;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(data.data() + 14); }
    BITMAPINFOHEADER Header() const {
        BITMAPINFOHEADER h;
        std::memcpy(&h, data.data() + 14, sizeof h);
        return h;
    }
    size_t BitsOffset() const {
        DWORD offset;
        std::memcpy(&offset, data.data() + 10, 4);
        return offset;
    }
    size_t InfoSize() const { return BitsOffset() - 14; }
    const uint8_t* Bits() const { return data.data() + BitsOffset(); }
    size_t BitsSize() const { return data.size() - BitsOffset(); }
};

// A header and colour table built in memory, followed by nothing: the bits are passed apart.
struct DibInfo {
    std::vector<uint8_t> bytes;
    DibInfo(int width, int height, int bpp, DWORD compression, const std::vector<uint32_t>& table,
            DWORD size_image = 0) {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = WORD(bpp);
        h.biCompression = compression;
        h.biSizeImage = size_image;
        h.biClrUsed = DWORD(table.size());
        bytes.resize(sizeof h + 4 * table.size());
        std::memcpy(bytes.data(), &h, sizeof h);
        for (size_t i = 0; i < table.size(); ++i) {
            uint8_t* q = bytes.data() + sizeof h + 4 * i;
            q[0] = uint8_t(table[i]);
            q[1] = uint8_t(table[i] >> 8);
            q[2] = uint8_t(table[i] >> 16);
        }
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
};

class DibTest : public GdiTest {
protected:
    // Runs ImageMagick's convert to write a BMP3 file and reads it back.
    BmpFile Convert(const std::string& args) {
        std::string path = Path("picture.bmp");
        std::string command = "/usr/bin/convert " + args + " BMP3:'" + path + "' 2>&1";
        BmpFile file;
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "convert failed: " << command;
            return file;
        }
        std::ifstream in(path, std::ios::binary);
        file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return file;
    }
    // A colour memory DC, the kind a picture is usually made for.
    MemoryDc colour_{1, 1};
};

struct ConvertCase {
    const char* name;
    std::string args;
    int bits_per_pixel;
    std::function<uint32_t(int, int)> pixel;
};

std::string EightBitArgs() {
    std::string args = "-size 7x5 xc:red";
    for (int i = 0; i < 18; ++i) {
        args += " -fill 'rgb(" + std::to_string(i * 13) + "," + std::to_string(i * 7) + ",200)' -draw 'point " +
                std::to_string(i % 7) + "," + std::to_string(i / 7 + 1) + "'";
    }
    return args + " -type Palette";
}

uint32_t EightBitPixel(int x, int y) {
    int i = (y - 1) * 7 + x;
    if (y >= 1 && i < 18) return uint32_t(i * 13) << 16 | uint32_t(i * 7) << 8 | 200;
    return kRed;
}

const ConvertCase kConvertCases[] = {
    {"one_bit", "-size 7x5 xc:red -fill blue -draw 'point 1,1' -type Palette", 1,
     [](int x, int y) { return x == 1 && y == 1 ? kBlue : kRed; }},
    {"four_bits", "-size 7x5 xc:red -fill blue -draw 'point 1,1' -fill lime -draw 'point 5,3' -type Palette", 4,
     [](int x, int y) { return x == 1 && y == 1   ? kBlue
                               : x == 5 && y == 3 ? kGreen
                                                  : kRed; }},
    {"eight_bits", EightBitArgs(), 8, EightBitPixel},
    {"twenty_four_bits", "-size 7x5 xc:red -fill blue -draw 'point 1,1' -fill lime -draw 'point 6,4' -type TrueColor",
     24, [](int x, int y) { return x == 1 && y == 1   ? kBlue
                                   : x == 6 && y == 4 ? kGreen
                                                      : kRed; }},
};

TEST_F(DibTest, FilesOfEveryPaletteAndTrueColourDepthConvertToTheirPixels) {
    SKIP_WITHOUT_IMAGEMAGICK();
    for (const ConvertCase& c : kConvertCases) {
        SCOPED_TRACE(c.name);
        BmpFile file = Convert(c.args);
        ASSERT_GT(file.data.size(), 54u);
        ASSERT_EQ(file.Header().biBitCount, c.bits_per_pixel);
        HBITMAP bm = CreateDIBitmapChecked(colour_.dc, file.Info(), file.InfoSize(), file.Bits(), file.BitsSize());
        ASSERT_NE(bm, 0);
        EXPECT_EQ(gdi::BitmapDepth(bm), 32);
        EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(bm), c.pixel));
        // The unchecked form computes the same sizes from the header.
        HBITMAP same = CreateDIBitmap(colour_.dc, &file.Info()->bmiHeader, CBM_INIT, file.Bits(), file.Info(),
                                      DIB_RGB_COLORS);
        ASSERT_NE(same, 0);
        EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(same), c.pixel));
        DeleteObject(bm);
        DeleteObject(same);
    }
}

TEST_F(DibTest, TopDownRowsReadFromTheTop) {
    SKIP_WITHOUT_IMAGEMAGICK();
    BmpFile file = Convert(kConvertCases[3].args);
    ASSERT_EQ(file.Header().biBitCount, 24);
    // Reverse the stored rows and negate the height: the same picture, stored top row first.
    BmpFile flipped = file;
    const size_t stride = (7 * 3 + 3) / 4 * 4;
    for (int row = 0; row < 5; ++row) {
        std::memcpy(flipped.data.data() + flipped.BitsOffset() + size_t(row) * stride,
                    file.Bits() + size_t(4 - row) * stride, stride);
    }
    LONG height = -5;
    std::memcpy(flipped.data.data() + 22, &height, 4);
    HBITMAP bm = CreateDIBitmapChecked(colour_.dc, flipped.Info(), flipped.InfoSize(), flipped.Bits(),
                                       flipped.BitsSize());
    ASSERT_NE(bm, 0);
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(bm), kConvertCases[3].pixel));
    DeleteObject(bm);
}

TEST_F(DibTest, OneBitPictureIsColourForAColourDcAndMonochromeForAMonochromeOne) {
    SKIP_WITHOUT_IMAGEMAGICK();
    BmpFile file = Convert("-size 7x5 xc:white -fill black -draw 'point 2,3' -type Bilevel");
    ASSERT_EQ(file.Header().biBitCount, 1);
    auto expected = [](int x, int y) { return x == 2 && y == 3 ? kBlack : kWhite; };
    MemoryDc mono(1, 1, true);
    HBITMAP m = CreateDIBitmapChecked(mono.dc, file.Info(), file.InfoSize(), file.Bits(), file.BitsSize());
    HBITMAP c = CreateDIBitmapChecked(colour_.dc, file.Info(), file.InfoSize(), file.Bits(), file.BitsSize());
    ASSERT_NE(m, 0);
    ASSERT_NE(c, 0);
    EXPECT_EQ(gdi::BitmapDepth(m), 1);
    EXPECT_EQ(gdi::BitmapDepth(c), 32);
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(m), expected));
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(c), expected));
    DeleteObject(m);
    DeleteObject(c);
}

TEST_F(DibTest, SixteenBitFiveFiveFiveAndThirtyTwoBitPixels) {
    // 2x1, bottom-up. 16 bits: 0x7C00 pure red, 0x03FF green + blue. 32 bits: blue, green, red, unused.
    const uint8_t sixteen[] = {0x00, 0x7C, 0xFF, 0x03};
    const uint8_t thirty_two[] = {0x10, 0x20, 0x30, 0xEE, 0xFF, 0x00, 0x80, 0x00};
    struct Case {
        int bpp;
        const uint8_t* bits;
        size_t size;
        uint32_t left, right;
    } cases[] = {{16, sixteen, sizeof sixteen, 0xFF0000, 0x00FFFF},
                 {32, thirty_two, sizeof thirty_two, 0x302010, 0x8000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        DibInfo info(2, 1, c.bpp, BI_RGB, {});
        HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), c.bits, c.size);
        ASSERT_NE(bm, 0);
        EXPECT_EQ(gdi::BitmapSurface(bm)->At(0, 0), c.left);
        EXPECT_EQ(gdi::BitmapSurface(bm)->At(1, 0), c.right);
        DeleteObject(bm);
    }
}

// Colour-table entries 0..3 of the RLE pictures; pixels the stream skips stay black.
const std::vector<uint32_t> kRleTable = {0x111111, kRed, kGreen, kBlue};

TEST_F(DibTest, Rle8RunsLiteralsEndOfLineDeltaAndEndOfBitmap) {
    const uint8_t bits[] = {
        3,   1,              // scan 0: three of colour 1
        0,   3, 2, 3, 1, 0,  // three literal pixels 2 3 1, padded to 16 bits
        0,   0,              // end of line
        0,   2, 2, 1,        // delta: right 2, up 1: scan 2, x 2
        2,   2,              // two of colour 2
        0,   0,              // end of line: scan 3
        200, 3,              // a run longer than the row stops at its edge
        0,   1,              // end of bitmap
        5,   1,              // never read
    };
    DibInfo info(6, 4, 8, BI_RLE8, kRleTable, sizeof bits);
    HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), bits, sizeof bits);
    ASSERT_NE(bm, 0);
    const uint32_t bottom[] = {kRed, kRed, kRed, kGreen, kBlue, kRed};
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(bm), [&](int x, int y) {
        switch (y) {
        case 0: return kBlue;
        case 1: return x == 2 || x == 3 ? kGreen : kBlack;
        case 2: return kBlack;
        default: return bottom[x];
        }
    }));
    // The same stream through the unchecked call, which takes the length from biSizeImage.
    HBITMAP same = CreateDIBitmap(colour_.dc, &info.Info()->bmiHeader, CBM_INIT, bits, info.Info(), DIB_RGB_COLORS);
    ASSERT_NE(same, 0);
    EXPECT_EQ(gdi::BitmapSurface(same)->pixels, gdi::BitmapSurface(bm)->pixels);
    DeleteObject(bm);
    DeleteObject(same);
}

TEST_F(DibTest, Rle4NibbleRunsLiteralsAndEscapes) {
    const uint8_t bits[] = {
        5,    0x12,              // scan 0: 1 2 1 2 1
        0,    3,    0x32, 0x10,  // literal nibbles 3 2 1 (two bytes, already even)
        0,    0,                 // end of line
        0,    2,    3,    0,     // delta: right 3, up 0
        0,    5,    0x12, 0x31,
        0x20, 0,  // five literal nibbles 1 2 3 1 2 (three bytes, padded): the last two fall off the row
        0,    1,  // end of bitmap
    };
    DibInfo info(6, 2, 4, BI_RLE4, kRleTable, sizeof bits);
    HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), bits, sizeof bits);
    ASSERT_NE(bm, 0);
    const uint32_t bottom[] = {kRed, kGreen, kRed, kGreen, kRed, kBlue};
    const uint32_t top[] = {kBlack, kBlack, kBlack, kRed, kGreen, kBlue};
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(bm), [&](int x, int y) { return y == 0 ? top[x] : bottom[x]; }));
    DeleteObject(bm);
}

TEST_F(DibTest, RleStreamsThatRunPastThePictureOrEndEarlyStayInside) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bits;
        uint32_t top_left;  // pixel (0, 0): the top scan
    } cases[] = {
        {"delta far above the last scan", {0, 2, 0, 250, 4, 1, 0, 1}, kBlack},
        {"literal run cut short by the end of the data", {0, 0, 0, 0, 0, 0, 0, 200, 1, 1}, kRed},
        {"end of line past the last scan", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 3}, kBlack},
        {"run that fills the top scan", {0, 0, 0, 0, 0, 0, 250, 2}, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibInfo info(3, 4, 8, BI_RLE8, kRleTable, DWORD(c.bits.size()));
        HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), c.bits.data(), c.bits.size());
        ASSERT_NE(bm, 0);
        EXPECT_EQ(gdi::BitmapSurface(bm)->At(0, 0), c.top_left);
        DeleteObject(bm);
    }
}

TEST_F(DibTest, AbsurdOrUnknownHeadersAreRefused) {
    struct Case {
        const char* name;
        std::function<void(BITMAPINFOHEADER&)> damage;
    } cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"width above 16384", [](BITMAPINFOHEADER& h) { h.biWidth = 16385; }},
        {"height above 16384", [](BITMAPINFOHEADER& h) { h.biHeight = -20000; }},
        {"more than 16 M pixels", [](BITMAPINFOHEADER& h) { h.biWidth = 4097, h.biHeight = 4096; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"three bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 7; }},
        {"RLE8 at four bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8, h.biBitCount = 4; }},
        {"RLE stored top-down", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8, h.biHeight = -4; }},
        {"short header form", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
    };
    const uint8_t bits[64] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibInfo info(4, 4, 8, BI_RGB, kRleTable);
        c.damage(info.Header());
        EXPECT_EQ(CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), bits, sizeof bits), 0);
    }
    DibInfo fine(4, 4, 8, BI_RGB, kRleTable);
    EXPECT_EQ(CreateDIBitmapChecked(colour_.dc, fine.Info(), 39, bits, sizeof bits), 0) << "header cut short";
    EXPECT_EQ(CreateDIBitmapChecked(0xFFF0, fine.Info(), fine.bytes.size(), bits, sizeof bits), 0) << "stale DC";
    EXPECT_EQ(CreateDIBitmap(colour_.dc, &fine.Info()->bmiHeader, CBM_INIT, bits, fine.Info(), DIB_PAL_COLORS), 0);
    DibInfo rle_without_size(4, 4, 8, BI_RLE8, kRleTable, 0);
    EXPECT_EQ(CreateDIBitmap(colour_.dc, &rle_without_size.Info()->bmiHeader, CBM_INIT, bits, rle_without_size.Info(),
                             DIB_RGB_COLORS),
              0);
}

TEST_F(DibTest, MissingBitsAndColourTableEntriesCountAsZero) {
    // 2x2 at 8 bits, bottom-up: rows of 4 bytes. Only the bottom row and the first byte of the top are there.
    const uint8_t bits[] = {1, 2, 0, 0, 1};
    DibInfo info(2, 2, 8, BI_RGB, kRleTable);
    HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info.bytes.size(), bits, sizeof bits);
    ASSERT_NE(bm, 0);
    const uint32_t want[2][2] = {{kRed, 0x111111}, {kRed, kGreen}};
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(bm), [&](int x, int y) { return want[y][x]; }));
    DeleteObject(bm);
    // A colour table cut after its second entry: entries 2 and 3 are black.
    const uint8_t all[] = {2, 3, 0, 0, 1, 0, 0, 0};
    HBITMAP cut = CreateDIBitmapChecked(colour_.dc, info.Info(), sizeof(BITMAPINFOHEADER) + 8, all, sizeof all);
    ASSERT_NE(cut, 0);
    const uint32_t cut_want[2][2] = {{kRed, 0x111111}, {kBlack, kBlack}};
    EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(cut), [&](int x, int y) { return cut_want[y][x]; }));
    DeleteObject(cut);
}

TEST_F(DibTest, GetDibitsAndSetDibitsRoundTripAtEveryDepth) {
    MemoryDc source(9, 3);
    // Colours every depth keeps exactly: black, white and the pure primaries.
    const uint32_t colours[] = {kBlack, kWhite, kRed, kGreen, kBlue};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x) source.Pixels().Row(y)[x] = colours[(x + y) % 5];
    }
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        std::vector<uint8_t> info_bytes(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(info_bytes.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biBitCount = WORD(bpp);
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 0, 3, nullptr, info, DIB_RGB_COLORS), 3);
        EXPECT_EQ(info->bmiHeader.biWidth, 9);
        EXPECT_EQ(info->bmiHeader.biHeight, 3);
        std::vector<uint8_t> bits(info->bmiHeader.biSizeImage);
        ASSERT_EQ(bits.size(), (size_t(9) * size_t(bpp) + 31) / 32 * 4 * 3);
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 0, 3, bits.data(), info, DIB_RGB_COLORS), 3);
        HBITMAP back = CreateDIBitmapChecked(source.dc, info, info_bytes.size(), bits.data(), bits.size());
        ASSERT_NE(back, 0);
        EXPECT_TRUE(PixelsAre(*gdi::BitmapSurface(back), [&](int x, int y) {
            uint32_t p = source.At(x, y);
            return bpp == 1 ? (p == kWhite ? kWhite : kBlack) : p;  // one bit keeps only what is brighter than half
        }));
        DeleteObject(back);
    }
}

TEST_F(DibTest, SetDibitsChangesOnlyTheGivenScanLines) {
    MemoryDc target(2, 3, false, kWhite);
    // Scan lines 1 and 2 counted from the bottom: the middle and top rows.
    const uint8_t bits[] = {0, 0, 0, 0, 1, 1, 0, 0};
    DibInfo info(2, 3, 8, BI_RGB, kRleTable);
    SelectObject(target.dc, target.old);  // bits are set on a bitmap no DC holds
    EXPECT_EQ(SetDIBits(0, target.bitmap, 1, 2, bits, info.Info(), DIB_RGB_COLORS), 2);
    EXPECT_TRUE(PixelsAre(target.Pixels(), [](int, int y) { return y == 0 ? kRed : y == 1 ? 0x111111 : kWhite; }));
    SelectObject(target.dc, target.bitmap);
}

TEST_F(DibTest, SetDibitsToDeviceDrawsTheSourceRectangleFromTheLowerLeftCorner) {
    // 4x3 at 8 bits, bottom-up; each pixel's index is its column + 1 on the bottom row, 0 above.
    const uint8_t bits[] = {1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    DibInfo info(4, 3, 8, BI_RGB, kRleTable);
    MemoryDc dest(6, 6, false, kWhite);
    // Two columns from x 1 and two rows from the bottom: drawn at (3, 2) .. (5, 4).
    EXPECT_EQ(SetDIBitsToDevice(dest.dc, 3, 2, 2, 2, 1, 0, 0, 3, bits, info.Info(), DIB_RGB_COLORS), 3);
    EXPECT_TRUE(PixelsAre(dest.Pixels(), [](int x, int y) {
        if (!Inside(x, y, 3, 2, 5, 4)) return kWhite;
        if (y == 2) return 0x111111u;
        return x == 3 ? kGreen : kBlue;
    }));
}

TEST_F(DibTest, HostileHeadersAndBitsGiveABitmapOfTheHeadersSizeOrNothing) {
    // Random headers, colour tables and bits, cut at random lengths: every result is refused or is a
    // bitmap exactly as large as the header says (run under the sanitizers, nothing is read or
    // written out of bounds).
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int depths[] = {0, 1, 2, 4, 8, 16, 24, 32, 33};
    int made = 0;
    for (int round = 0; round < 3000; ++round) {
        const int width = pick(-2, 40), height = pick(-40, 40), bpp = depths[pick(0, 8)];
        const DWORD compression = DWORD(pick(0, 3));
        std::vector<uint32_t> table(size_t(pick(0, 20)));
        for (uint32_t& c : table) c = uint32_t(random()) & 0xFFFFFF;
        DibInfo info(width, height, bpp, compression, table, DWORD(pick(0, 200)));
        info.Header().biClrUsed = DWORD(pick(0, 300));
        std::vector<uint8_t> bits(size_t(pick(0, 600)));
        for (uint8_t& b : bits) b = uint8_t(pick(0, 3) == 0 ? 0 : random());
        const size_t info_size = size_t(pick(0, int(info.bytes.size())));
        HBITMAP bm = CreateDIBitmapChecked(colour_.dc, info.Info(), info_size, bits.data(), bits.size());
        if (!bm) continue;
        ++made;
        BITMAP b{};
        ASSERT_EQ(GetObject(bm, sizeof b, &b), int(sizeof b));
        EXPECT_EQ(b.bmWidth, width);
        EXPECT_EQ(b.bmHeight, height < 0 ? -height : height);
        DeleteObject(bm);
    }
    EXPECT_GT(made, 100);  // the sweep reaches the decoders, not only the refusals
}

}  // namespace
