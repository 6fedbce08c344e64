// Realized fonts and their glyphs are made once and shared by every font object that describes them.
#include "text_fixture.h"

#include "gdi/font_cache.h"
#include "gdi/text_bridge.h"

namespace text_test {
namespace {

using FontCacheTest = TextTest;

TEST_F(FontCacheTest, SameDescriptionSharesOneRealizedFont) {
    const LOGFONT lf = Font(32, "HELV", FW_BOLD, 0x10);
    HFONT first = CreateFontIndirect(&lf);
    HFONT second = CreateFontIndirect(&lf);
    ASSERT_NE(first, second);
    auto font = gdi::FontFor(first, lf);
    ASSERT_NE(font, nullptr);
    const gdi::GlyphImage* glyph = &font->Glyph('Q');
    EXPECT_EQ(gdi::FontFor(first, lf), font);
    EXPECT_EQ(gdi::FontFor(second, lf), font);
    EXPECT_EQ(&gdi::FontFor(second, lf)->Glyph('Q'), glyph);

    // Deleting both objects and making the font again, as a paint does each time, finds it again.
    DeleteObject(first);
    DeleteObject(second);
    HFONT again = CreateFontIndirect(&lf);
    EXPECT_EQ(gdi::FontFor(again, lf), font);
    DeleteObject(again);
}

TEST_F(FontCacheTest, ADifferentDescriptionOrSettingGetsItsOwnFont) {
    const LOGFONT small = Font(20);
    const LOGFONT large = Font(40);
    HFONT handle = CreateFontIndirect(&small);
    auto twenty = gdi::FontFor(handle, small);
    ASSERT_NE(twenty, nullptr);
    // The same handle seen with another description (a deleted handle's number reused).
    auto forty = gdi::FontFor(handle, large);
    ASSERT_NE(forty, nullptr);
    EXPECT_NE(forty, twenty);
    EXPECT_EQ(forty->Metrics().tmHeight, 40);

    SetPlatformSetting("antialias=0");
    auto crisp = gdi::FontFor(handle, large);
    ASSERT_NE(crisp, nullptr);
    EXPECT_NE(crisp, forty);
    EXPECT_FALSE(crisp->Antialiased());
    for (uint8_t level : crisp->Glyph('o').coverage) EXPECT_TRUE(level == 0 || level == 255);
    DeleteObject(handle);
}

// Every size of a face shares the one open face: each must draw and measure at its own size, whichever
// was realized or drawn last.
TEST_F(FontCacheTest, SizesOfOneFaceKeepTheirOwnSize) {
    gdi::FaceChoice face;
    ASSERT_TRUE(gdi::MatchFace(Font(20), &face));
    auto small = gdi::RealizedFont::Create(face, Font(20), true);
    ASSERT_NE(small, nullptr);
    const TEXTMETRIC small_metrics = small->Metrics();
    const gdi::GlyphImage small_m = small->Glyph('M');

    auto large = gdi::RealizedFont::Create(face, Font(80), true);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Metrics().tmHeight, 80);
    EXPECT_GT(large->Glyph('M').rows, 3 * small_m.rows);

    // Drawn after the large size was realized and drawn: still the small glyphs.
    const gdi::GlyphImage& w = small->Glyph('W');
    EXPECT_LT(w.rows, 20);
    auto again = gdi::RealizedFont::Create(face, Font(20), true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Metrics().tmHeight, small_metrics.tmHeight);
    EXPECT_EQ(again->Metrics().tmAscent, small_metrics.tmAscent);
    EXPECT_EQ(again->Metrics().tmAveCharWidth, small_metrics.tmAveCharWidth);
    EXPECT_EQ(again->Glyph('M').coverage, small_m.coverage);
    EXPECT_EQ(again->Glyph('W').coverage, w.coverage);
}

}  // namespace
}  // namespace text_test
