// 16- and 32-bit DIBs whose pixels are stored by colour masks (BI_BITFIELDS): masks after a 40-byte
// header or inside a 124-byte one, of any width and place, alpha composed over white, and the masks
// that are refused with the reason in the debug output.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gdi_fixture.h"
#include "kernel/debug_output.h"

using namespace gdi_test;

namespace {

// Builds in-memory DIB headers with chosen colour masks, passes them to CreateDIBitmapChecked and
// checks either the bitmap's pixels or the refusal. MaskedHeader lays out the bytes, while Channel
// and Expected work out the right colour in floating point, apart from the converter under test.
// The accepting tests read the result through gdi::BitmapSurface. The refusing ones look in the
// kernel debug lines, which are shared between cases and so must be cleared before each call whose
// lines are counted.
struct Masks {
    uint32_t red, green, blue, alpha;
};

// A header with its masks: three after a 40-byte header, or four inside a 124-byte one.
std::vector<uint8_t> MaskedHeader(int width, int height, int bpp, const Masks& m, DWORD header_size) {
    // 52 is the 40-byte header plus three 4-byte masks. The longer header has room for the masks
    // inside it, at the same offset 40.
    std::vector<uint8_t> bytes(header_size == 40 ? 52 : header_size, 0);
    BITMAPINFOHEADER h{};
    h.biSize = header_size;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bpp);
    h.biCompression = BI_BITFIELDS;
    std::memcpy(bytes.data(), &h, sizeof h);
    const uint32_t masks[4] = {m.red, m.green, m.blue, m.alpha};
    // Only 12 bytes are copied after a 40-byte header, so m.alpha is dropped there; a case that
    // needs alpha must use the 124-byte form.
    std::memcpy(bytes.data() + 40, masks, header_size == 40 ? 12 : 16);
    return bytes;
}

// What a channel reads as on 0..255, worked out the long way round.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    // A missing mask reads as full, and returning here also keeps the loop below from searching
    // for a set bit that does not exist.
    if (!mask) return 255;
    int low = 0;
    while (!(mask >> low & 1)) ++low;
    // The mask moved down to bit 0 is also the channel's largest value: 0xF800 gives 31, so a
    // stored 16 becomes 16 * 255 / 31 = 131.6, rounded to 132.
    const double top = double(mask >> low);
    return uint32_t(std::lround(double((pixel & mask) >> low) * 255.0 / top));
}

uint32_t Expected(uint32_t pixel, const Masks& m) {
    uint32_t rgb[3] = {Channel(pixel, m.red), Channel(pixel, m.green), Channel(pixel, m.blue)};
    // Without an alpha mask the pixel is opaque and the blend is skipped.
    if (m.alpha) {
        const double a = Channel(pixel, m.alpha) / 255.0;
        for (uint32_t& c : rgb) c = uint32_t(std::lround(c * a + 255.0 * (1.0 - a)));
    }
    return rgb[0] << 16 | rgb[1] << 8 | rgb[2];
}

struct MaskCase {
    const char* name;
    int bpp;
    DWORD header_size;
    Masks masks;
};

// The masks of each row must be unbroken and apart from each other, or the bitmap is refused. Two
// bits of alpha can only read as 0, 85, 170 or 255.
const MaskCase kMaskCases[] = {
    {"16 bits 5-6-5 after a 40-byte header", 16, 40, {0xF800, 0x07E0, 0x001F, 0}},
    {"16 bits 5-5-5 after a 40-byte header", 16, 40, {0x7C00, 0x03E0, 0x001F, 0}},
    {"16 bits 4-4-4-4 with alpha in a 124-byte header", 16, 124, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"32 bits 8-8-8 after a 40-byte header", 32, 40, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {"32 bits 8-8-8-8 with alpha in a 124-byte header", 32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {"32 bits blue first, 8-8-8, in a 124-byte header", 32, 124, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {"32 bits 10-10-10 with two bits of alpha", 32, 124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
    {"32 bits one-bit channels in odd places", 32, 124, {0x00000100, 0x00800000, 0x00000002, 0}},
};

class DibMaskTest : public GdiTest {
protected:
    // Only the colour format of this DC matters; the bitmaps made for it take their size from
    // their own headers.
    MemoryDc colour_{1, 1};
};

TEST_F(DibMaskTest, EveryPixelReadsAsItsMasksSay) {
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        const int width = 5, height = 3;
        std::vector<uint8_t> info = MaskedHeader(width, height, c.bpp, c.masks, c.header_size);
        // Rows are padded to 32 bits: five 16-bit pixels are 80 bits, and (80 + 31) / 32 * 4 = 12
        // bytes, the last two being padding.
        const size_t row_bytes = (size_t(width) * size_t(c.bpp) + 31) / 32 * 4;
        std::vector<uint8_t> bits(row_bytes * height, 0);
        std::vector<uint32_t> stored(size_t(width) * height);
        for (int scan = 0; scan < height; ++scan) {
            for (int x = 0; x < width; ++x) {
                uint32_t v = random();
                if (c.bpp == 16) v &= 0xFFFF;
                stored[size_t(scan) * width + x] = v;
                // Copies the first bpp / 8 bytes of v, which are its low bytes on a little-endian
                // machine.
                std::memcpy(bits.data() + size_t(scan) * row_bytes + size_t(x) * (c.bpp / 8), &v, size_t(c.bpp / 8));
            }
        }
        HBITMAP bm = CreateDIBitmapChecked(colour_.dc, reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(),
                                           bits.data(), bits.size());
        ASSERT_NE(bm, 0);
        const gdi::Surface* s = gdi::BitmapSurface(bm);
        for (int scan = 0; scan < height; ++scan) {
            for (int x = 0; x < width; ++x) {
                // Bottom-up: the first stored row is the bottom one.
                EXPECT_EQ(s->At(x, height - 1 - scan), Expected(stored[size_t(scan) * width + x], c.masks))
                    << "pixel " << x << "," << height - 1 - scan;
            }
        }
        DeleteObject(bm);
    }
}

TEST_F(DibMaskTest, HalfTransparentRedLiesOverWhite) {
    const Masks argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    std::vector<uint8_t> info = MaskedHeader(2, 1, 32, argb, 124);
    const uint32_t bits[2] = {0x80FF0000, 0x00000000};  // red at alpha 128; black fully transparent
    HBITMAP bm = CreateDIBitmapChecked(colour_.dc, reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(), bits,
                                       sizeof bits);
    ASSERT_NE(bm, 0);
    // Alpha is 128 / 255, so white adds 255 - 128 = 127 to each channel: red is 128 + 127 = 255,
    // green and blue are 0 + 127 = 0x7F.
    EXPECT_EQ(gdi::BitmapSurface(bm)->At(0, 0), 0xFF7F7Fu);
    EXPECT_EQ(gdi::BitmapSurface(bm)->At(1, 0), 0xFFFFFFu) << "a transparent pixel shows the white behind it";
    DeleteObject(bm);
}

TEST_F(DibMaskTest, BadMasksAreRefusedAndSayWhy) {
    // Each row breaks one rule, and reason is a piece of the message expected for it. In the
    // second row 0xF800 and 0x0FE0 share bit 0x0800; in the fourth, 0xF0F00000 has four clear bits
    // between its two runs.
    struct Case {
        const char* name;
        int bpp;
        Masks masks;
        const char* reason;
    } cases[] = {
        {"a zero mask", 16, {0xF800, 0, 0x001F, 0}, "zero"},
        {"overlapping masks", 16, {0xF800, 0x0FE0, 0x001F, 0}, "overlap"},
        {"alpha over a colour", 32, {0xFF0000, 0xFF00, 0xFF, 0x00FF0000}, "overlap"},
        {"a mask with a gap", 32, {0xF0F00000, 0xFF00, 0xFF, 0}, "one run"},
        {"a mask wider than 16 bits", 16, {0x1F0000, 0x07E0, 0x001F, 0}, "too wide"},
        {"masks at 24 bits", 24, {0xFF0000, 0xFF00, 0xFF, 0}, "16 or 32"},
    };
    const uint8_t bits[64] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kernel::ClearDebugLines();
        // The 124-byte header is needed here because the alpha case would lose its fourth mask
        // after a 40-byte one.
        std::vector<uint8_t> info = MaskedHeader(2, 2, c.bpp, c.masks, 124);
        EXPECT_EQ(CreateDIBitmapChecked(colour_.dc, reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(), bits,
                                        sizeof bits),
                  0);
        std::vector<std::string> lines = kernel::DebugLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    // Masks that a 40-byte header says follow it, but that are not there.
    std::vector<uint8_t> cut = MaskedHeader(2, 2, 16, {0xF800, 0x07E0, 0x001F, 0}, 40);
    // The size given is 48, which ends after the second mask (40 + 8), so blue lies outside the
    // data even though the vector holds it.
    EXPECT_EQ(CreateDIBitmapChecked(colour_.dc, reinterpret_cast<const BITMAPINFO*>(cut.data()), 48, bits, sizeof bits),
              0);
}

TEST_F(DibMaskTest, PicturesAboveSixteenMegapixelsAreRefused) {
    // 4097 * 4096 is 16,781,312 pixels, one row of 4096 more than 2^24 when counted along the
    // shorter side. No bits are passed, as the refusal has to come from the header alone.
    std::vector<uint8_t> info = MaskedHeader(4097, 4096, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 40);
    kernel::ClearDebugLines();
    EXPECT_EQ(
        CreateDIBitmapChecked(colour_.dc, reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(), nullptr, 0),
        0);
    ASSERT_EQ(kernel::DebugLines().size(), 1u);
    EXPECT_NE(kernel::DebugLines()[0].find("4097 x 4096"), std::string::npos);
}

}  // namespace
