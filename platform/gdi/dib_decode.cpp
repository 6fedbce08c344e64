// Parsing DIB headers and decoding their pixel bits.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/dib.h"
#include "gdi/objects.h"
#include "kernel/debug_output.h"

namespace gdi {

namespace {
uint32_t PixelOfQuad(const uint8_t* q) { return (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]; }

bool KnownDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Image row (top first) of stored scan line `scan`.
int ImageRow(const DibFormat& f, int scan) { return f.top_down ? scan : f.height - 1 - scan; }

// Sets one RLE pixel, dropping it when it falls outside the picture, so runs and deltas may pass
// an edge without a check of their own. An index beyond the colour table gives black but still
// counts as written.
void Put(const DibFormat& f, DibImage* image, int x, int scan, uint32_t index) {
    if (x < 0 || x >= f.width || scan < 0 || scan >= f.height) return;
    int y = ImageRow(f, scan);
    image->pixels.Row(y)[x] = index < f.table.size() ? f.table[index] : 0;
    image->written[size_t(y) * size_t(f.width) + size_t(x)] = 1;
}

template <class Pixel>
void FillRow(int width, uint32_t* out, Pixel pixel) {
    for (int x = 0; x < width; ++x) out[x] = pixel(x);
}

// Widens five bits to eight by repeating the top three bits at the bottom, so that both ends of
// the range are exact: 31 becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
uint32_t From555(unsigned v) {
    unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

// A masked pixel; with alpha it is composed over white, the background a picture is drawn on.
uint32_t FromMasks(const DibFormat& f, uint32_t v) {
    uint32_t r = f.red.Scale(v), g = f.green.Scale(v), b = f.blue.Scale(v);
    // The test also guards a division: Scale divides by the channel's max, which is 0 when there
    // is no alpha mask.
    if (f.alpha.mask) {
        // The share of white is kept multiplied by 255 so that each channel is divided and rounded
        // once. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127, and alpha 0 gives 255
        // whatever the colour.
        const uint32_t a = f.alpha.Scale(v), white = 255 * (255 - a);
        r = (r * a + white + 127) / 255;
        g = (g * a + white + 127) / 255;
        b = (b * a + white + 127) / 255;
    }
    return r << 16 | g << 8 | b;
}

uint32_t Word16(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }
uint32_t Word32(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// One stored row to pixels; the depth is chosen once per row, not per pixel.
void DecodeRow(const DibFormat& f, const uint8_t* row, uint32_t* out) {
    if (f.masked) {
        if (f.bits_per_pixel == 16) FillRow(f.width, out, [&](int x) { return FromMasks(f, Word16(row + 2 * x)); });
        else FillRow(f.width, out, [&](int x) { return FromMasks(f, Word32(row + 4 * x)); });
        return;
    }
    const uint32_t* table = f.table.data();
    const size_t entries = f.table.size();
    // A header may declare fewer colours than its depth can index; indices past the end come out
    // black instead of reading beyond the table.
    auto colour = [&](unsigned index) { return index < entries ? table[index] : 0u; };
    switch (f.bits_per_pixel) {
    case 1: FillRow(f.width, out, [&](int x) { return colour((row[x / 8] >> (7 - x % 8)) & 1); }); break;
    case 4: FillRow(f.width, out, [&](int x) { return colour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); }); break;
    case 8: FillRow(f.width, out, [&](int x) { return colour(row[x]); }); break;
    case 16: FillRow(f.width, out, [&](int x) { return From555(row[2 * x] | (unsigned(row[2 * x + 1]) << 8)); }); break;
    case 24: FillRow(f.width, out, [&](int x) { return PixelOfQuad(row + 3 * x); }); break;
    case 32: FillRow(f.width, out, [&](int x) { return PixelOfQuad(row + 4 * x); }); break;
    }
}

void DecodeRgb(const DibFormat& f, const uint8_t* bits, size_t size, int start, int lines, DibImage* image) {
    // Each row is decoded from this full-size copy, so DecodeRow can read row_bytes bytes without
    // bounds checks even where the input stops in mid-row.
    std::vector<uint8_t> row(f.row_bytes);
    for (int k = 0; k < lines; ++k) {
        int scan = start + k;
        if (scan < 0 || scan >= f.height) continue;
        size_t offset = size_t(k) * f.row_bytes;
        // With 8-byte rows and 20 bytes of input, row 2 starts at 16 and has 4 bytes; row 3 would
        // start at 24 and has none.
        size_t have = offset < size ? std::min(f.row_bytes, size - offset) : 0;
        if (have) std::memcpy(row.data(), bits + offset, have);
        // The buffer is reused, so without this a short row would end in pixels of the row before.
        std::fill(row.begin() + long(have), row.end(), uint8_t(0));
        int y = ImageRow(f, scan);
        DecodeRow(f, row.data(), image->pixels.Row(y));
        std::fill_n(image->written.begin() + long(size_t(y) * size_t(f.width)), f.width, uint8_t(1));
        image->whole_row[size_t(y)] = 1;
    }
}

// RLE8 and RLE4: (count, value) runs and escapes 0 (end of line), 1 (end of bitmap), 2 (delta) and
// n >= 3 (n literal pixels, padded to 16 bits). Scan lines count up from the bottom.
void DecodeRle(const DibFormat& f, const uint8_t* bits, size_t size, DibImage* image) {
    const bool four = f.compression == BI_RLE4;
    int x = 0, scan = 0;
    size_t p = 0;
    while (p + 2 <= size && scan < f.height) {
        unsigned count = bits[p], value = bits[p + 1];
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i, ++x) {
                // Four-bit runs alternate the two halves of the value, high half first: count 5
                // with value 0x12 gives 1 2 1 2 1. x does not wrap at the right edge; Put drops
                // the excess.
                unsigned index = four ? (i % 2 ? value & 0x0F : value >> 4) : value;
                Put(f, image, x, scan, index);
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++scan;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (p + 2 > size) return;
            // A delta only moves the position, to the right and to later scan lines; the pixels
            // passed over stay unwritten. A move beyond the last line ends the loop.
            x += bits[p];
            scan += bits[p + 1];
            p += 2;
        } else {
            // Five 4-bit literals take (5 + 1) / 2 = 3 bytes, and the odd byte count makes p
            // advance by 4 below. p stays put during the loop, which finds its bytes from i.
            size_t bytes = four ? (value + 1) / 2 : value;
            for (unsigned i = 0; i < value; ++i, ++x) {
                size_t at = p + (four ? i / 2 : i);
                if (at >= size) return;
                unsigned index = four ? (i % 2 ? bits[at] & 0x0F : bits[at] >> 4) : bits[at];
                Put(f, image, x, scan, index);
            }
            p += bytes + (bytes & 1);
        }
    }
}
}  // namespace

namespace {

bool Refuse(const std::string& why) {
    kernel::DebugOutput("DIB refused: " + why);
    return false;
}

// A channel mask is one run of bits inside the pixel.
bool MakeChannel(uint32_t mask, int bpp, DibChannel* channel) {
    if (mask == 0 || (bpp == 16 && mask > 0xFFFF)) return false;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const uint32_t run = mask >> shift;
    // A run of ones shares no bit with the number after it: 0x7C00 shifts down to 31, and 31 & 32
    // is 0, while 5 & 6 is 4 and is refused. For a full 32-bit mask the sum wraps to 0 and passes.
    if (run & (run + 1)) return false;  // bits with a gap between them
    *channel = {mask, shift, run};
    return true;
}

// The masks of a BI_BITFIELDS header: right after a 40-byte header, or inside a longer one (which
// may also carry an alpha mask).
bool ReadMasks(const BITMAPINFOHEADER& h, const uint8_t* bytes, size_t info_size, DibFormat* f) {
    if (h.biBitCount != 16 && h.biBitCount != 32) return Refuse("colour masks need 16 or 32 bits per pixel");
    uint32_t masks[4] = {};
    const size_t count = h.biSize >= 56 ? 4 : 3;
    if (sizeof(BITMAPINFOHEADER) + 4 * count > info_size) return Refuse("colour masks cut short");
    for (size_t i = 0; i < count; ++i) masks[i] = Word32(bytes + sizeof(BITMAPINFOHEADER) + 4 * i);
    if (!MakeChannel(masks[0], h.biBitCount, &f->red) || !MakeChannel(masks[1], h.biBitCount, &f->green) ||
        !MakeChannel(masks[2], h.biBitCount, &f->blue)) {
        return Refuse("a colour mask is zero, too wide or not one run of bits");
    }
    // A zero alpha mask is allowed and leaves alpha.mask at 0, which FromMasks takes as opaque.
    if (masks[3] && !MakeChannel(masks[3], h.biBitCount, &f->alpha)) return Refuse("bad alpha mask");
    if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]) ||
        (masks[3] & (masks[0] | masks[1] | masks[2]))) {
        return Refuse("colour masks overlap");
    }
    f->masked = true;
    return true;
}

}  // namespace

bool ParseDib(const BITMAPINFO* info, size_t info_size, DibFormat* f) {
    if (!info || info_size < sizeof(BITMAPINFOHEADER)) return Refuse("no room for a header");
    BITMAPINFOHEADER h;
    std::memcpy(&h, info, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return Refuse("header of " + std::to_string(h.biSize) + " bytes");
    if (h.biPlanes != 1 || !KnownDepth(h.biBitCount)) {
        return Refuse(std::to_string(h.biPlanes) + " planes of " + std::to_string(h.biBitCount) + " bits");
    }
    // Widened before negating, since the lowest 32-bit height has no positive counterpart in 32
    // bits; the product below is formed in 64 bits too.
    int64_t width = h.biWidth, height = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    const std::string size = std::to_string(h.biWidth) + " x " + std::to_string(h.biHeight) + " pixels";
    if (width <= 0 || height <= 0) return Refuse(size);
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxDibPixels) {
        return Refuse("too large: " + size + ", at most " + std::to_string(kMaxBitmapSide) + " on a side and " +
                      std::to_string(kMaxDibPixels) + " in all");
    }
    bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    *f = DibFormat();
    // The format was cleared just above, before the masks are read into it; clearing it later
    // would lose them. A refusal from here on can leave it partly filled.
    if (h.biCompression == BI_BITFIELDS) {
        if (!ReadMasks(h, reinterpret_cast<const uint8_t*>(info), info_size, f)) return false;
    } else if (h.biCompression != BI_RGB && !rle) {
        return Refuse("compression " + std::to_string(h.biCompression));
    }
    if ((h.biCompression == BI_RLE8 && h.biBitCount != 8) || (h.biCompression == BI_RLE4 && h.biBitCount != 4)) {
        return Refuse("run-length compression of " + std::to_string(h.biBitCount) + " bits");
    }
    if (rle && h.biHeight < 0) return Refuse("compressed picture stored top-down");
    f->width = int(width);
    f->height = int(height);
    f->top_down = h.biHeight < 0;
    f->bits_per_pixel = h.biBitCount;
    f->compression = h.biCompression;
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes.
    f->row_bytes = (size_t(width) * h.biBitCount + 31) / 32 * 4;
    f->table_entries = DibInfoSize(h) > h.biSize ? (DibInfoSize(h) - h.biSize) / 4 : 0;
    // Capped at what the depth can index, so a huge biClrUsed cannot make a huge table: 4 bits
    // keep at most 16 entries.
    f->table.assign(h.biBitCount <= 8 ? std::min<size_t>(f->table_entries, size_t(1) << h.biBitCount) : 0, 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(info);
    for (size_t i = 0; i < f->table.size(); ++i) {
        size_t at = size_t(h.biSize) + 4 * i;
        if (at + 4 <= info_size) f->table[i] = PixelOfQuad(bytes + at);
    }
    return true;
}

size_t DibInfoSize(const BITMAPINFOHEADER& h) {
    // A zero count means a full table for depths up to 8 bits, 256 entries at 8, and none at
    // greater depths.
    size_t entries = h.biClrUsed;
    if (entries == 0 && h.biBitCount <= 8) entries = size_t(1) << h.biBitCount;
    // The three masks that follow a 40-byte header count as part of its colour table.
    if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) entries += 3;
    return size_t(h.biSize) + 4 * entries;
}

size_t DibBitsSize(const BITMAPINFOHEADER& h, const DibFormat& f, size_t lines) {
    if (f.compression != BI_RGB && f.compression != BI_BITFIELDS) return h.biSizeImage;
    return f.row_bytes * lines;
}

void DecodeDib(const DibFormat& f, const uint8_t* bits, size_t bits_size, int start, int lines, DibImage* image) {
    image->pixels.Resize(f.width, f.height, 0);
    image->written.assign(size_t(f.width) * size_t(f.height), 0);
    image->whole_row.assign(size_t(f.height), 0);
    // Null bits then decode like an empty input: uncompressed rows in the requested band are read
    // as zero bytes and marked set, while an RLE picture stays unset.
    if (!bits) bits_size = 0;
    if (f.compression == BI_RGB || f.compression == BI_BITFIELDS) DecodeRgb(f, bits, bits_size, start, lines, image);
    else DecodeRle(f, bits, bits_size, image);
}

}  // namespace gdi
