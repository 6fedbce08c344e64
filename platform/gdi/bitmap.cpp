// Device-dependent bitmaps: monochrome (1 bit, 1 = white) or colour (32 bits: blue, green, red, 0).
#include <cstring>
#include <vector>

#include "gdi/dc.h"

namespace gdi {

// Creates bitmaps and carries their bits to and from the packed rows that callers use. Inside,
// every pixel is a whole uint32_t, even in a monochrome bitmap; the packed form is met only in
// callers' buffers and in the temporary copy of CreateBitmapIndirect. Packed monochrome rows are
// padded to 16 bits, so a width of 17 takes 4 bytes. GetBitmapBits and SetBitmapBits share
// WalkBits, which pairs each packed byte with its pixel row.
int BitmapRowBytes(int width, bool mono) { return mono ? (width + 15) / 16 * 2 : width * 4; }

HBITMAP NewBitmap(int width, int height, bool mono) {
    // The product is taken in 64 bits, so it cannot overflow before it is compared.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        int64_t(width) * height > kMaxBitmapPixels) {
        return 0;
    }
    auto bm = std::make_unique<BitmapObject>();
    bm->mono = mono;
    bm->pixels.Resize(width, height, 0);
    return AddObject(std::move(bm));
}

// Points at the bitmap's own pixels, not a copy, so it must not be used once the bitmap is
// deleted.
Surface* BitmapSurface(HBITMAP bitmap) {
    BitmapObject* bm = FindBitmap(bitmap);
    return bm ? &bm->pixels : nullptr;
}

int BitmapDepth(HBITMAP bitmap) {
    BitmapObject* bm = FindBitmap(bitmap);
    if (!bm) return 0;
    return bm->mono ? 1 : 32;
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsperpixel, const void* bits) {
    UINT depth = planes * bitsperpixel;
    if (depth != 1 && depth != 32) return 0;
    HBITMAP h = NewBitmap(width, height, depth == 1);
    // The caller's buffer must hold height full packed rows, as the count comes from the size
    // alone.
    if (h && bits) SetBitmapBits(h, DWORD(BitmapRowBytes(width, depth == 1)) * DWORD(height), bits);
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    HBITMAP h = CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, nullptr);
    if (!h || !bm->bmBits) return h;
    // The caller's rows are bmWidthBytes apart; ours may be closer together.
    const int ours = BitmapRowBytes(bm->bmWidth, BitmapDepth(h) == 1);
    // Shorter rows would make the copy below read past the last one.
    if (bm->bmWidthBytes < ours) {
        DeleteObject(h);
        return 0;
    }
    std::vector<uint8_t> packed(size_t(ours) * size_t(bm->bmHeight));
    const auto* in = static_cast<const uint8_t*>(bm->bmBits);
    for (int y = 0; y < bm->bmHeight; ++y) {
        // With width 16, monochrome, and bmWidthBytes 4, ours is 2: row 3 is read at byte 12 and
        // written at byte 6.
        std::memcpy(&packed[size_t(y) * size_t(ours)], in + size_t(y) * size_t(bm->bmWidthBytes), size_t(ours));
    }
    SetBitmapBits(h, DWORD(packed.size()), packed.data());
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    if (width == 0 || height == 0) return NewBitmap(1, 1, true);
    // A fresh memory DC holds a monochrome bitmap, so what is compatible with it is monochrome too.
    return NewBitmap(width, height, IsMonoDc(dc));
}

// Walks the bytes of a bitmap's bits in order, at most count of them.
template <class Visit>
static LONG WalkBits(BitmapObject* bm, LONG count, Visit visit) {
    if (count <= 0) return 0;
    const int row_bytes = BitmapRowBytes(bm->pixels.width, bm->mono);
    LONG done = 0;
    for (int y = 0; y < bm->pixels.height; ++y) {
        uint32_t* row = bm->pixels.Row(y);
        for (int i = 0; i < row_bytes; ++i) {
            // Checked before the visit, so a buffer of count bytes is never overrun, even when
            // count ends inside a row.
            if (done == count) return done;
            visit(row, i, done);
            ++done;
        }
    }
    return done;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    BitmapObject* bm = FindBitmap(bitmap);
    if (!bm || !bits) return 0;
    auto* out = static_cast<uint8_t*>(bits);
    const int width = bm->pixels.width;
    return WalkBits(bm, count, [&](uint32_t* row, int i, LONG n) {
        uint8_t byte = 0;
        if (bm->mono) {
            for (int b = 0; b < 8; ++b) {
                int x = i * 8 + b;
                // The top bit is the leftmost pixel. At width 10 the second byte covers x 8 to 15,
                // but only 8 and 9 are read; the padding stays 0.
                if (x < width && row[x]) byte |= uint8_t(0x80 >> b);
            }
        } else {
            byte = i % 4 == 3 ? 0 : uint8_t(row[i / 4] >> (8 * (i % 4)));
        }
        out[n] = byte;
    });
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    BitmapObject* bm = FindBitmap(bitmap);
    if (!bm || !bits) return 0;
    auto* in = static_cast<const uint8_t*>(bits);
    const int width = bm->pixels.width;
    // A larger count would turn negative as a LONG, and WalkBits would then copy nothing.
    LONG limit = count > 0x7FFFFFFFu ? 0x7FFFFFFF : LONG(count);
    return WalkBits(bm, limit, [&](uint32_t* row, int i, LONG n) {
        uint8_t byte = in[n];
        if (bm->mono) {
            for (int b = 0; b < 8; ++b) {
                int x = i * 8 + b;
                if (x < width) row[x] = (byte & (0x80 >> b)) ? 0xFFFFFFu : 0u;
            }
        } else if (i % 4 != 3) {
            int shift = 8 * (i % 4);
            uint32_t& p = row[i / 4];
            // Replaces one colour byte and keeps the others, so a count ending inside a pixel
            // leaves its remaining bytes as they were.
            p = (p & ~(0xFFu << shift)) | (uint32_t(byte) << shift);
        }
    });
}
