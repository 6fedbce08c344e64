// Topic layout: each block's runs become words (runs glued where no space parts them), wrapped greedily
// at the width; neighbouring words of one style on a line merge into one piece so that a jump's
// underline runs on under its spaces.
#include "shell/help/help_layout.h"

#include <algorithm>

namespace help {
namespace {

constexpr int kParagraphGap = 6;
constexpr int kItemIndent = 16;
constexpr int kNumberIndent = 24;
constexpr char kBullet[] = "\x95";  // Windows-1252 bullet
constexpr size_t kLongestWord = 200;

struct Fragment {
    std::string text;
    FontKind font;
    int hotspot;
    bool tight = false;  // the first of a word that no space parts from the one before (double-byte text)
};

// A word: fragments with no space between them.
using Word = std::vector<Fragment>;

struct Metrics {
    int ascent[kFontKinds];
    int height[kFontKinds];
    int space[kFontKinds];
};

int Width(HDC hdc, const TopicFonts& fonts, FontKind font, const std::string& text) {
    SelectObject(hdc, fonts.Get(font));
    SIZE size{};
    GetTextExtentPoint(hdc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

FontKind FontFor(const Run& run, bool heading) {
    bool bold = run.bold || heading;
    if (run.jump >= 0) return bold ? kBoldJumpFont : kJumpFont;
    return bold ? kBoldFont : kBodyFont;
}

std::vector<Word> WordsOf(const Block& block, std::vector<int>* targets, bool title, const std::string& title_text) {
    std::vector<Word> words;
    bool glue = false;  // the next fragment continues the last word
    // One piece of a word, glued to the word before when glue says so.
    auto piece = [&](std::string text, FontKind font, int hotspot, bool tight) {
        Fragment f{std::move(text), font, hotspot, tight};
        if (glue && !words.empty()) words.back().push_back(f);
        else words.push_back({f});
    };
    auto add = [&](const std::string& text, FontKind font, int hotspot) {
        size_t i = 0;
        while (i <= text.size()) {
            size_t space = text.find(' ', i);
            if (space == std::string::npos) space = text.size();
            // A word longer than any line is cut into pieces that may wrap, so that no measure outgrows
            // the 16 bits of a text extent; a double-byte character is a word of its own (the scripts
            // that have them break between any two) and is never cut.
            size_t start = i;
            const bool joins_before = glue;  // the run before ended without a space
            while (start < space) {
                const bool tight = start > i || joins_before;
                if (IsDBCSLeadByte(BYTE(text[start])) && start + 1 < space) {
                    glue = false;
                    piece(text.substr(start, 2), font, hotspot, tight);
                    start += 2;
                    continue;
                }
                size_t end = start;
                while (end < space && end - start < kLongestWord &&
                       !(IsDBCSLeadByte(BYTE(text[end])) && end + 1 < space))
                    ++end;
                piece(text.substr(start, end - start), font, hotspot, tight);
                // The word's last piece joins what follows without a space; a piece cut off does not.
                glue = end == space || end - start < kLongestWord;
                start = end;
            }
            if (space < text.size()) glue = false;
            i = space + 1;
        }
    };
    if (title) {
        add(title_text, kTitleFont, -1);
        return words;
    }
    for (const Run& run : block.runs) {
        int hotspot = -1;
        if (run.jump >= 0) {
            hotspot = int(targets->size());
            targets->push_back(run.jump);
        }
        add(run.text, FontFor(run, block.kind == Block::kHeading), hotspot);
    }
    return words;
}

class Layouter {
public:
    Layouter(HDC hdc, const TopicFonts& fonts, int width, TopicLayout* out)
        : hdc_(hdc), fonts_(fonts), width_(width), out_(out) {
        for (int f = 0; f < kFontKinds; ++f) {
            SelectObject(hdc, fonts.Get(FontKind(f)));
            TEXTMETRIC tm{};
            GetTextMetrics(hdc, &tm);
            metrics_.ascent[f] = tm.tmAscent;
            metrics_.height[f] = tm.tmHeight + tm.tmExternalLeading;
            metrics_.space[f] = Width(hdc, fonts, FontKind(f), " ");
        }
    }

    // Words wrapped between left and the right margin, from y; returns the y below the last line.
    int Flow(const std::vector<Word>& words, int left, int y) {
        int right = std::max(left + 1, width_ - kTopicMargin);
        size_t i = 0;
        while (i < words.size()) {
            // One line: as many words as fit (at least one).
            std::vector<std::pair<const Word*, int>> line;  // word, its x
            int x = left;
            while (i < words.size()) {
                int w = WordWidth(words[i]);
                int space = line.empty() || words[i].front().tight ? 0 : metrics_.space[words[i].front().font];
                if (!line.empty() && x + space + w > right) break;
                x += space;
                line.push_back({&words[i], x});
                x += w;
                ++i;
            }
            y = PlaceLine(line, y);
        }
        return y;
    }

private:
    int WordWidth(const Word& word) {
        int w = 0;
        for (const Fragment& f : word) w += Width(hdc_, fonts_, f.font, f.text);
        return w;
    }

    int PlaceLine(const std::vector<std::pair<const Word*, int>>& line, int y) {
        int ascent = 0, height = 0;
        for (const auto& [word, x] : line) {
            for (const Fragment& f : *word) {
                ascent = std::max(ascent, metrics_.ascent[f.font]);
                height = std::max(height, metrics_.height[f.font]);
            }
        }
        int last = -1;  // the piece the next fragment may join
        for (const auto& [word, x0] : line) {
            int x = x0;
            bool first = true;
            for (const Fragment& f : *word) {
                int w = Width(hdc_, fonts_, f.font, f.text);
                int top = y + ascent - metrics_.ascent[f.font];
                Piece* joined = last >= 0 ? &out_->pieces[size_t(last)] : nullptr;
                if (joined && joined->font == f.font && joined->hotspot == f.hotspot) {
                    // The gap to this fragment (a space, or nothing inside a word) becomes part of the piece.
                    if (first && !f.tight) joined->text += ' ';
                    joined->text += f.text;
                    joined->rect.right = x + w;
                } else {
                    out_->pieces.push_back(
                        {TopicRect{x, top, x + w, top + metrics_.height[f.font]}, f.text, f.font, f.hotspot});
                    last = int(out_->pieces.size()) - 1;
                }
                x += w;
                first = false;
            }
        }
        return y + height;
    }

    HDC hdc_;
    const TopicFonts& fonts_;
    int width_;
    TopicLayout* out_;
    Metrics metrics_;
};

}  // namespace

TopicFonts::TopicFonts() {
    // Windows 3.1's help text: Helv at 10 points, the title at 12 points bold.
    auto make = [](int height, int weight, BYTE underline) {
        return CreateFont(height, 0, 0, 0, weight, 0, underline, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                          "Helv");
    };
    fonts_[kBodyFont] = make(-13, FW_NORMAL, 0);
    fonts_[kBoldFont] = make(-13, FW_BOLD, 0);
    fonts_[kTitleFont] = make(-16, FW_BOLD, 0);
    fonts_[kJumpFont] = make(-13, FW_NORMAL, 1);
    fonts_[kBoldJumpFont] = make(-13, FW_BOLD, 1);
}

TopicFonts::~TopicFonts() {
    for (HFONT font : fonts_) DeleteObject(font);
}

TopicLayout LayOutTopic(HDC hdc, const TopicFonts& fonts, const Topic& topic, int width) {
    TopicLayout layout;
    HGDIOBJ old = SelectObject(hdc, fonts.Get(kBodyFont));
    Layouter layouter(hdc, fonts, width, &layout);
    int y = kTopicMargin;
    y = layouter.Flow(WordsOf(Block(), nullptr, true, topic.title), kTopicMargin, y) + kParagraphGap * 2;
    for (const Block& block : topic.blocks) {
        std::vector<Word> words_of_block = WordsOf(block, &layout.targets, false, "");
        if (words_of_block.empty()) continue;
        int left = kTopicMargin;
        if (block.kind == Block::kHeading) y += kParagraphGap;
        if (block.kind == Block::kItem) {
            std::string marker = block.number.empty() ? kBullet : block.number;
            layouter.Flow({{Fragment{marker, kBodyFont, -1}}}, left + 4, y);
            left += block.number.empty() ? kItemIndent : kNumberIndent;
        }
        y = layouter.Flow(words_of_block, left, y) + kParagraphGap;
    }
    layout.height = y + kTopicMargin;
    SelectObject(hdc, old);
    return layout;
}

}  // namespace help
