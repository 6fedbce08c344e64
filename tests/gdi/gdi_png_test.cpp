// Screenshots: SaveDCAsPng read back with libpng.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

using Screenshots = GdiTest;

// Reads an 8-bit RGB PNG into 0x00RRGGBB pixels; false when it is not one.
bool ReadPng(const std::string& path, gdi::Surface* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // Holds one row of packed RGB bytes at a time, three per pixel. It is declared ahead of setjmp
    // so that an error jump does not pass over its construction or destruction.
    std::vector<png_byte> row;
    // libpng reports an error by jumping back here with a non-zero value. The block is then
    // skipped and the cleanup below still runs, with ok left false.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
        // Other colour types and depths are refused before the surface is resized, so the caller's
        // surface is untouched in that case.
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
            out->Resize(width, height);
            row.resize(size_t(width) * 3);
            for (int y = 0; y < height; ++y) {
                png_read_row(png, row.data(), nullptr);
                for (int x = 0; x < width; ++x) {
                    const png_byte* p = &row[size_t(x) * 3];
                    // The file stores red first, so the bytes 19, 31, 2 become 0x131F02.
                    out->Row(y)[x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                }
            }
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

TEST_F(Screenshots, MemoryDcSavesItsWholeBitmap) {
    // Thirteen pixels make 39 bytes of RGB, not a multiple of four, so a mistake about row padding
    // would shift the later rows.
    MemoryDc m(13, 7);
    for (int y = 0; y < 7; ++y) {
        // Red grows with x up to 228 and green with y up to 186. Both fit a byte, so each pixel is
        // unique and a swapped, mirrored or shifted image cannot compare equal.
        for (int x = 0; x < 13; ++x)
            m.Pixels().Row(y)[x] = uint32_t(x * 19) << 16 | uint32_t(y * 31) << 8 | uint32_t(x + y);
    }
    std::string path = Path("memory.png");
    ASSERT_TRUE(SaveDCAsPng(m.dc, path.c_str()));
    gdi::Surface back;
    ASSERT_TRUE(ReadPng(path, &back));
    EXPECT_EQ(back.width, 13);
    EXPECT_EQ(back.height, 7);
    EXPECT_EQ(back.pixels, m.Pixels().pixels);
}

TEST_F(Screenshots, WindowDcSavesTheAreaItDrawsOn) {
    gdi::Surface surface(30, 20, kWhite);
    RECT area{5, 4, 17, 12};
    // The DC's origin sits on the area's top left corner, so the area is 12 by 8 in its own
    // coordinates.
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{5, 4}, {area});
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    // This is surface pixel (16, 11), the last one inside the area. Together with the red one it
    // pins both ends of the saved rectangle.
    SetPixel(dc, 11, 7, RGB(0, 0, 255));
    std::string path = Path("window.png");
    ASSERT_TRUE(SaveDCAsPng(dc, path.c_str()));
    gdi::Surface back;
    ASSERT_TRUE(ReadPng(path, &back));
    EXPECT_EQ(back.width, 12);
    EXPECT_EQ(back.height, 8);
    EXPECT_TRUE(PixelsAre(back, [](int x, int y) {
        return x == 0 && y == 0 ? kRed : x == 11 && y == 7 ? kBlue : kWhite;
    }));
    DeleteDC(dc);
}

TEST_F(Screenshots, BadDcOrPathFailsAndLeavesNoFile) {
    MemoryDc m(2, 2);
    EXPECT_FALSE(SaveDCAsPng(m.dc, Path("no/such/folder/shot.png").c_str()));
    EXPECT_FALSE(SaveDCAsPng(0xFFF2, Path("stale.png").c_str()));
    EXPECT_FALSE(std::ifstream(Path("stale.png")).good());
    EXPECT_FALSE(SaveDCAsPng(m.dc, nullptr));
    // The rectangle lies wholly beyond the 2 by 2 bitmap, so there is no pixel left to save.
    RECT outside{50, 50, 60, 60};
    EXPECT_FALSE(gdi::SavePng(m.Pixels(), Path("empty.png").c_str(), &outside));
}

}  // namespace
