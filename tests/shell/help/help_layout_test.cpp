// The help topic's layout in a double-byte code page: a text without blanks wraps between its
// characters, and never inside one.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "shell/help/help_layout.h"
#include "win16/scoped_prefix.h"

namespace {

// Lays out a run of Japanese text in a 160-pixel column under code page 932 and inspects the
// pieces that come back. The distinct tops of their rectangles count the lines, and their texts
// joined in order must give the run again.
TEST(HelpLayout, DoubleByteTextWrapsBetweenCharactersAndNeverInsideOne) {
    ScopedPrefix prefix("help-dbcs");
    std::ofstream(prefix.Path() + "/platform.ini") << "[platform]\ncodepage=932\n";
    prefix.Reload();
    gdi::Surface surface(400, 400, 0xFFFFFF);
    RECT all;
    SetRect(&all, 0, 0, 400, 400);
    HDC hdc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, {all});
    {
        // The inner scope ends before DeleteDC, so the fonts are destroyed while the DC still
        // exists.
        help::TopicFonts fonts;
        help::Topic topic;
        help::Block block;
        help::Run run;
        // Each round adds two characters of two bytes, 120 bytes in all.
        for (int i = 0; i < 30; ++i) run.text += "\x93\xFA\x83\x41";  // 日ア, thirty times
        block.runs = {run};
        topic.blocks = {block};
        const int width = 160;
        const help::TopicLayout layout = help::LayOutTopic(hdc, fonts, topic, width);
        std::set<int> lines;
        std::string joined;
        for (const help::Piece& piece : layout.pieces) {
            lines.insert(piece.rect.top);
            joined += piece.text;
            EXPECT_LE(piece.rect.right, width) << piece.rect.left;
        }
        EXPECT_GT(lines.size(), 3u) << "the text wraps";
        EXPECT_EQ(joined, run.text) << "every character once, whole";
    }
    DeleteDC(hdc);
}

}  // namespace
