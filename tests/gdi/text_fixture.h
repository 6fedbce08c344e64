// What the text tests share: a fresh platform prefix, a white surface with a DC on it, fonts made and
// selected by description, and where a drawing's pixels lie.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gdi/box.h"
#include "gdi/font_face.h"
#include "gdi/font_match.h"
#include "gdi/surface.h"
#include "win16.h"
#include "win16/scoped_prefix.h"

namespace text_test {

constexpr uint32_t kWhite = 0xFFFFFF;

// A positive height asks for the cell's height, a negative one for the character height without
// internal leading. The copy stops one short of the field, and the zeroed structure supplies the
// terminator.
inline LOGFONT Font(int height, const char* face = "HELV", int weight = FW_NORMAL, BYTE pitch_and_family = 0) {
    LOGFONT lf{};
    lf.lfHeight = int16_t(height);
    lf.lfWeight = int16_t(weight);
    lf.lfPitchAndFamily = pitch_and_family;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The bounding box of the pixels that differ from the background (empty when there are none).
inline gdi::Box InkBox(const gdi::Surface& s, uint32_t background = kWhite, const gdi::Box* within = nullptr) {
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
    gdi::Box box{s.width, s.height, 0, 0};
    const gdi::Box area = within ? *within : gdi::Box{0, 0, s.width, s.height};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (s.At(x, y) != background)
                box = gdi::Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
    return box.Empty() ? gdi::Box{} : box;
}

class TextTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        scoped_.emplace("text");
        ASSERT_TRUE(scoped_->Made());
        prefix_ = scoped_->Path();
        gdi::FaceChoice face;
        // This comes before the DC is made, so hdc_ is still 0 and TearDown leaves it alone.
        if (!gdi::MatchFace(Font(16), &face)) GTEST_SKIP() << "no sans-serif font is installed";
        surface_.Resize(kWidth, kHeight, kWhite);
        RECT all;
        SetRect(&all, 0, 0, kWidth, kHeight);
        hdc_ = gdi::CreateSurfaceDC(&surface_, POINT{0, 0}, {all});
        ASSERT_NE(hdc_, 0);
        SetBkMode(hdc_, TRANSPARENT);
    }

    void TearDown() override {
        if (hdc_) DeleteDC(hdc_);
        // The DC goes first, because GDI does not allow a font to be deleted while it is selected
        // into a DC.
        for (HFONT font : fonts_) DeleteObject(font);
        scoped_.reset();
    }

    // Writes a platform setting into this test's prefix.
    void SetPlatformSetting(const std::string& line) {
        // Opening the stream empties the file, so each call replaces the setting before it. The
        // temporary stream is closed at the end of the statement, and Reload therefore finds the
        // whole text.
        std::ofstream(prefix_ + "/platform.ini") << "[platform]\n" << line << "\n";
        scoped_->Reload();
    }

    // With hdc 0 the font goes into the fixture's own DC. TearDown deletes the font, so callers
    // must not.
    HFONT Select(const LOGFONT& lf, HDC hdc = 0) {
        HFONT font = CreateFontIndirect(&lf);
        EXPECT_NE(font, 0);
        fonts_.push_back(font);
        SelectObject(hdc ? hdc : hdc_, font);
        return font;
    }

    TEXTMETRIC Metrics() {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(hdc_, &tm));
        return tm;
    }

    SIZE Extent(const char* text) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint(hdc_, text, int(std::strlen(text)), &size));
        return size;
    }

    // Only the pixels are reset; the font, colours and modes of the DC stay as they are.
    void Clear() { std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite); }

    std::string prefix_;
    std::optional<ScopedPrefix> scoped_;
    gdi::Surface surface_;
    HDC hdc_ = 0;
    std::vector<HFONT> fonts_;
};

}  // namespace text_test
