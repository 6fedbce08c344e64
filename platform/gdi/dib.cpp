// CreateDIBitmap, SetDIBits, GetDIBits and SetDIBitsToDevice.
#include <algorithm>
#include <cstring>

#include "gdi/dib.h"
#include "gdi/draw.h"

using namespace gdi;

namespace {

// Copies the pixels a DIB set into a bitmap. Bottom-up pictures are anchored at the bitmap's bottom
// row, top-down ones at its top. Returns the rows that landed on the bitmap.
int PaintBitmap(BitmapObject* bm, const DibFormat& f, const DibImage& image) {
    Surface& s = bm->pixels;
    // Lines up the bottom rows: a 4-row picture on a 10-row bitmap gets shift 6 and fills rows 6
    // to 9. With 12 rows the shift is -2, and the picture's top two rows are skipped below.
    int shift = f.top_down ? 0 : s.height - f.height;
    int rows = 0;
    for (int y = 0; y < f.height; ++y) {
        int by = y + shift;
        if (by < 0 || by >= s.height) continue;
        bool any = false;
        uint32_t* out = s.Row(by);
        const uint32_t* in = image.pixels.Row(y);
        const int n = std::min(f.width, s.width);
        // A row written in full can be copied in one go. Monochrome bitmaps need each pixel
        // converted, and gaps in a partly written row must leave the bitmap's old pixels alone.
        if (image.whole_row[size_t(y)] && !bm->mono) {
            std::copy(in, in + n, out);
            ++rows;
            continue;
        }
        for (int x = 0; x < n; ++x) {
            if (!image.Written(x, y)) continue;
            out[x] = bm->mono ? MonoPixel(in[x]) : in[x];
            any = true;
        }
        rows += any ? 1 : 0;
    }
    return rows;
}

// Fails only for a handle that is not null and names no DC; *mono is then left unset, so callers
// must test the result first.
bool MonoFor(HDC hdc, bool* mono) {
    if (!hdc) {
        *mono = false;  // no DC: the screen's format
        return true;
    }
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return false;
    *mono = IsMonoDc(dc);
    return true;
}

// The 16 colours of a 4-bit DIB and, for 8 bits, those followed by a 6x6x6 colour cube and 24 greys.
std::vector<uint32_t> StandardPalette(int bpp) {
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                     0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bpp == 1) return {0x000000, 0xFFFFFF};
    std::vector<uint32_t> p(vga, vga + 16);
    if (bpp == 4) return p;
    // The cube adds 216 colours in steps of 51, from 0 to 255. With the 16 before it and the 24
    // greys after it that makes 256, just what an 8-bit index can reach.
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) p.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
        }
    }
    for (int i = 1; i <= 24; ++i) {
        // The greys run from 10 (255 / 25) to 244 (6120 / 25); black and white are already in the
        // table.
        uint32_t v = uint32_t(i * 255 / 25);
        p.push_back(v << 16 | v << 8 | v);
    }
    return p;
}

unsigned NearestIndex(const std::vector<uint32_t>& palette, uint32_t pixel) {
    unsigned best = 0;
    long best_distance = -1;
    for (unsigned i = 0; i < palette.size(); ++i) {
        long dr = long((palette[i] >> 16) & 0xFF) - long((pixel >> 16) & 0xFF);
        long dg = long((palette[i] >> 8) & 0xFF) - long((pixel >> 8) & 0xFF);
        long db = long(palette[i] & 0xFF) - long(pixel & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie: white stands at 15 and again at
        // 231, the end of the cube, and 15 is chosen.
        if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
    }
    return best;
}

void EncodeRow(const uint32_t* in, int width, int bpp, const std::vector<uint32_t>& palette, bool mono, uint8_t* out,
               size_t row_bytes) {
    // The 1-bit and 4-bit cases OR their bits into the row, so it must start at zero; this also
    // clears the padding and the fourth byte of 32-bit pixels.
    std::memset(out, 0, row_bytes);
    // The last colour and its index are remembered, so a run of equal pixels searches the palette
    // once. The start value lies outside the 24-bit colours and forces a lookup for the first
    // pixel.
    uint32_t last = 0xFFFFFFFF;
    unsigned last_index = 0;
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x];
        switch (bpp) {
        case 16: {
            // Keeps the top five bits of each channel, red highest: 0xFF8000 gives 31, 16 and 0,
            // packed as 0x7E00 and stored low byte first.
            unsigned v = ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
            out[2 * x] = uint8_t(v);
            out[2 * x + 1] = uint8_t(v >> 8);
            continue;
        }
        case 24:
        case 32: {
            uint8_t* q = out + x * (bpp / 8);
            q[0] = uint8_t(p);
            q[1] = uint8_t(p >> 8);
            q[2] = uint8_t(p >> 16);
            continue;
        }
        }
        if (p != last) {
            last = p;
            // On a monochrome bitmap the pixel is already black or white, so any nonzero value is
            // 1; a colour pixel goes through MonoPixel first.
            last_index = bpp == 1 ? (mono ? (p ? 1 : 0) : (MonoPixel(p) ? 1 : 0)) : NearestIndex(palette, p);
        }
        // The leftmost pixel takes the highest bits: at 1 bit, x = 10 lands in byte 1, bit 5; at 4
        // bits, even columns take the upper half of the byte.
        if (bpp == 1) out[x / 8] |= uint8_t(last_index << (7 - x % 8));
        else if (bpp == 4) out[x / 2] |= uint8_t(last_index << (x % 2 ? 0 : 4));
        else out[x] = uint8_t(last_index);
    }
}

}  // namespace

HBITMAP CreateDIBitmapChecked(HDC hdc, const BITMAPINFO* info, size_t info_size, const void* bits, size_t bits_size) {
    DibFormat f;
    bool mono;
    // The DC, the header and the bits are checked before NewBitmap, so a refused call leaves no
    // bitmap behind.
    if (!MonoFor(hdc, &mono) || !ParseDib(info, info_size, &f)) return 0;
    if (!bits && bits_size) return 0;
    HBITMAP h = NewBitmap(f.width, f.height, mono);
    BitmapObject* bm = FindBitmap(h);
    if (!bm) return 0;
    DibImage image;
    DecodeDib(f, static_cast<const uint8_t*>(bits), bits_size, 0, f.height, &image);
    PaintBitmap(bm, f, image);
    return h;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (!header) return 0;
    // Without CBM_INIT only the header's size matters. The sign of the height, which tells the row
    // order, is dropped because there are no rows to place.
    if (!(init & CBM_INIT)) {
        bool mono;
        if (!MonoFor(hdc, &mono)) return 0;
        LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        return NewBitmap(header->biWidth, height, mono);
    }
    DibFormat f;
    // From here on the picture's size comes from info, not from header. This first parse is given
    // the header's length alone; CreateDIBitmapChecked parses again with the length from
    // DibInfoSize.
    if (!info || !bits || usage != DIB_RGB_COLORS || !ParseDib(info, sizeof(BITMAPINFOHEADER), &f)) return 0;
    size_t bits_size = DibBitsSize(info->bmiHeader, f, size_t(f.height));
    if (bits_size == 0) return 0;  // compressed bits of unknown length
    return CreateDIBitmapChecked(hdc, info, DibInfoSize(info->bmiHeader), bits, bits_size);
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    bool mono;
    BitmapObject* bm = FindBitmap(bitmap);
    DibFormat f;
    if (!bm || !bits || usage != DIB_RGB_COLORS || !MonoFor(hdc, &mono)) return 0;
    if (!info || !ParseDib(info, DibInfoSize(info->bmiHeader), &f)) return 0;
    // The length is worked out from lines, not from the picture's full height, because the caller
    // passes only that band of rows.
    size_t bits_size = DibBitsSize(info->bmiHeader, f, lines);
    if (bits_size == 0) return 0;
    DibImage image;
    DecodeDib(f, static_cast<const uint8_t*>(bits), bits_size, int(start), int(lines), &image);
    return PaintBitmap(bm, f, image);
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    bool mono;
    BitmapObject* bm = FindBitmap(bitmap);
    if (!bm || !info || usage != DIB_RGB_COLORS || !MonoFor(hdc, &mono)) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const Surface& s = bm->pixels;
    // A depth of 0 asks for the bitmap's own format and is filled in as 1 or 32 before the check
    // below.
    if (h.biBitCount == 0) h.biBitCount = bm->mono ? 1 : 32;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    // The sign has to be read before biHeight is overwritten below; it decides the row order of
    // the output.
    bool top_down = h.biHeight < 0;
    // Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, and (240 + 31) /
    // 32 * 4 gives 32 bytes.
    size_t row_bytes = (size_t(s.width) * size_t(bpp) + 31) / 32 * 4;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = s.width;
    h.biHeight = top_down ? -s.height : s.height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(row_bytes * size_t(s.height));
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    if (!bits) return s.height;  // the caller asked for the sizes only

    std::vector<uint32_t> palette = bpp <= 8 ? StandardPalette(bpp) : std::vector<uint32_t>{};
    // The colour table follows the header in the caller's memory, as many entries as the depth has.
    uint8_t* table = reinterpret_cast<uint8_t*>(info) + sizeof(BITMAPINFOHEADER);
    for (size_t i = 0; i < palette.size(); ++i) {
        // Entries are stored blue first. An 8-bit request writes 256 of them, 1024 bytes behind
        // the header, so the caller's structure needs that much room.
        const RGBQUAD q{uint8_t(palette[i]), uint8_t(palette[i] >> 8), uint8_t(palette[i] >> 16), 0};
        std::memcpy(table + 4 * i, &q, sizeof q);
    }
    auto* out = static_cast<uint8_t*>(bits);
    int done = 0;
    for (UINT k = 0; k < lines; ++k) {
        long scan = long(start) + long(k);
        // Stops at the bitmap's last row, so the result can be smaller than lines. Scan 0 is the
        // bottom row unless top_down is set: in a bitmap of 100 rows it is y = 99.
        if (scan >= s.height) break;
        int y = top_down ? int(scan) : s.height - 1 - int(scan);
        EncodeRow(s.Row(y), s.width, bpp, palette, bm->mono, out + size_t(k) * row_bytes, row_bytes);
        ++done;
    }
    return done;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = DrawableDc(hdc);
    DibFormat f;
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || !ParseDib(info, DibInfoSize(info->bmiHeader), &f)) return 0;
    size_t bits_size = DibBitsSize(info->bmiHeader, f, lines);
    if (bits_size == 0) return 0;
    DibImage image;
    DecodeDib(f, static_cast<const uint8_t*>(bits), bits_size, int(start), int(lines), &image);
    Canvas canvas(TargetSurface(dc), EffectiveClip(dc));
    const bool mono = IsMonoDc(dc);
    width = Coord16(width);
    height = Coord16(height);
    sx = Coord16(sx);
    sy = Coord16(sy);
    // Only the part of the rectangle that lies on the picture is drawn.
    const int first_i = std::max(0, -sx), end_i = std::min(width, f.width - sx);
    for (int j = 0; j < height; ++j) {
        // (sx, sy) is the picture's lower-left corner for bottom-up DIBs, its upper-left otherwise.
        int iy = f.top_down ? sy + j : f.height - sy - height + j;
        // For a bottom-up picture of 10 rows with sy = 2 and height = 4, iy runs from 4 to 7,
        // which leaves out the two lowest rows. Rows off the picture are skipped.
        if (iy < 0 || iy >= f.height) continue;
        for (int i = first_i; i < end_i; ++i) {
            int ix = sx + i;
            // Pixels outside the band given by start and lines, or otherwise not set by the data,
            // leave the destination as it was.
            if (!image.Written(ix, iy)) continue;
            uint32_t p = image.pixels.Row(iy)[ix];
            canvas.Plot(SurfaceX(dc, x + i), SurfaceY(dc, y + j), SolidInk(mono ? MonoPixel(p) : p), kRopPatCopy);
        }
    }
    // The count is the number of lines passed in, however few of them the rectangle or the clip
    // let through.
    return int(lines);
}
