// Device-independent bitmaps: reading a header and colour table safely, and decoding pixel bits of
// every depth and compression into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace gdi {

// One colour channel of a 16- or 32-bit pixel stored with masks: its bits and where they start.
struct DibChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // the mask shifted down: the channel's largest value
    uint8_t Scale(uint32_t pixel) const { return uint8_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max); }
};

struct DibFormat {
    int width = 0;
    int height = 0;         // always positive
    bool top_down = false;  // a negative biHeight: the first stored row is the top one
    int bits_per_pixel = 0;
    unsigned compression = BI_RGB;
    size_t row_bytes = 0;         // one stored row, padded to 32 bits
    size_t table_entries = 0;     // entries the header says follow it (they may be cut short)
    std::vector<uint32_t> table;  // the usable palette (1, 4 and 8 bits), 0x00RRGGBB
    bool masked = false;          // BI_BITFIELDS: red, green and blue (and maybe alpha) by masks
    DibChannel red, green, blue;
    DibChannel alpha;  // mask 0: no alpha channel
};

// Checks a header and reads its colour masks and table without reading past info_size bytes; entries
// that lie beyond are black. False for what cannot be decoded or is absurdly large (above
// kMaxDibPixels); the reason of a refusal goes to the platform's debug output.
bool ParseDib(const BITMAPINFO* info, size_t info_size, DibFormat* format);
// No DIB of more pixels is decoded: a card's picture never needs as many, and a header is easily made
// to claim a picture that would take gigabytes.
constexpr int64_t kMaxDibPixels = int64_t(16) * 1024 * 1024;

// The bytes of header, colour masks and colour table, and of pixel bits for `lines` rows, that a well-formed DIB
// of this header occupies. RLE bits are biSizeImage long (0 when that is not given).
size_t DibInfoSize(const BITMAPINFOHEADER& h);
size_t DibBitsSize(const BITMAPINFOHEADER& h, const DibFormat& format, size_t lines);

// A decoded DIB: its pixels top row first, and which of them the bits set (RLE escapes may skip
// pixels; uncompressed bits set the rows they hold).
struct DibImage {
    Surface pixels;
    std::vector<uint8_t> written;
    std::vector<uint8_t> whole_row;  // every pixel of the row was set
    bool Written(int x, int y) const { return written[size_t(y) * size_t(pixels.width) + size_t(x)] != 0; }
};

// Decodes scan lines start .. start + lines - 1 (counted in stored order from the first stored row)
// of uncompressed bits, or the whole picture of RLE bits. Never reads past bits_size bytes: missing
// bytes count as 0, and an RLE stream that ends early leaves the rest unset.
void DecodeDib(const DibFormat& format, const uint8_t* bits, size_t bits_size, int start, int lines, DibImage* image);

}  // namespace gdi
