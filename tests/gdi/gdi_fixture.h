// What the GDI tests share: a fresh platform prefix, memory DCs with a bitmap of a given size, and a
// whole-picture comparison against an expected colour for every pixel.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "gdi/surface.h"
#include "win16.h"
#include "win16/scoped_prefix.h"

namespace gdi_test {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// A memory DC holding a fresh bitmap, colour or monochrome, filled with one colour.
struct MemoryDc {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HBITMAP old = 0;
    MemoryDc(int width, int height, bool mono = false, uint32_t fill = kWhite) {
        dc = CreateCompatibleDC(0);
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        Pixels().pixels.assign(Pixels().pixels.size(), fill);
    }
    ~MemoryDc() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    gdi::Surface& Pixels() const { return *gdi::BitmapSurface(bitmap); }
    uint32_t At(int x, int y) const { return Pixels().At(x, y); }
};

// Every pixel against what `expected` says it should be; reports the first few that differ.
inline ::testing::AssertionResult PixelsAre(const gdi::Surface& s, const std::function<uint32_t(int, int)>& expected) {
    std::ostringstream out;
    int wrong = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            uint32_t want = expected(x, y), got = s.At(x, y);
            if (want == got) continue;
            if (++wrong <= 5)
                out << " (" << x << "," << y << "): got " << std::hex << got << " want " << want << std::dec;
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << out.str();
}

inline bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        scoped_.emplace("gdi");
        ASSERT_TRUE(scoped_->Made());
        prefix_ = scoped_->Path();
    }
    void TearDown() override { scoped_.reset(); }
    std::string Path(const std::string& name) const { return prefix_ + "/" + name; }
    std::string prefix_;
    std::optional<ScopedPrefix> scoped_;
};

}  // namespace gdi_test
