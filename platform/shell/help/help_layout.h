// Laying out a help topic for the viewer: words wrapped at the view's width into pieces of one style,
// each with its place, and the jumps (hotspots) in reading order.
#pragma once

#include <string>
#include <vector>

#include "shell/help/help_file.h"
#include "win16.h"

namespace help {

// The fonts of a topic: body text, bold, the title, and the underlined kinds jumps use.
enum FontKind { kBodyFont, kBoldFont, kTitleFont, kJumpFont, kBoldJumpFont, kFontKinds };

class TopicFonts {
public:
    TopicFonts();
    ~TopicFonts();
    TopicFonts(const TopicFonts&) = delete;
    TopicFonts& operator=(const TopicFonts&) = delete;
    HFONT Get(FontKind kind) const { return fonts_[kind]; }

private:
    HFONT fonts_[kFontKinds];
};

// A rectangle in topic coordinates (0 at the top of the topic); a long topic outgrows 16 bits.
struct TopicRect {
    int left, top, right, bottom;
};

struct Piece {
    TopicRect rect;
    std::string text;
    FontKind font;
    int hotspot;  // index into TopicLayout::targets, or -1
};

struct TopicLayout {
    std::vector<Piece> pieces;
    std::vector<int> targets;  // per hotspot: the topic it jumps to
    int height = 0;            // of the whole topic, margins included
};

// The margins around a topic's text, in pixels.
constexpr int kTopicMargin = 8;

TopicLayout LayOutTopic(HDC hdc, const TopicFonts& fonts, const Topic& topic, int width);

}  // namespace help
