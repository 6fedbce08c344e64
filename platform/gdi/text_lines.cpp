/*
 * Cuts text into drawable lines in three passes: hard line breaks first, then "&" prefixes, then
 * word wrap. Prefixes are resolved before wrapping so that the widths measured are those of the
 * characters shown. Each byte keeps its mark in a parallel vector, and slices cut both at the same
 * indexes.
 */
#include "gdi/text_lines.h"

namespace gdi {
namespace {

// Starts with one line, so empty text still gives one empty line, and a break at the very end
// leaves an empty last line. "\r\n" counts as one break: "a\r\nb" gives "a" and "b".
std::vector<std::string> SplitAtLineBreaks(const char* text, size_t count) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < count; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

DrawTextLine ResolvePrefixes(const std::string& line, bool prefixes) {
    DrawTextLine out;
    for (size_t i = 0; i < line.size(); ++i) {
        bool marked = false;
        if (prefixes && line[i] == '&') {
            if (++i == line.size()) break;  // a lone "&" at the end shows nothing
            // After the "&" is skipped, the next byte is kept as it is; a second "&" is thus
            // output once, unmarked.
            marked = line[i] != '&';
        }
        out.bytes += line[i];
        out.marks.push_back(marked);
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

DrawTextLine Slice(const DrawTextLine& line, size_t from, size_t to) {
    DrawTextLine part;
    part.bytes = line.bytes.substr(from, to - from);
    part.marks.assign(line.marks.begin() + ptrdiff_t(from), line.marks.begin() + ptrdiff_t(to));
    return part;
}

// Greedy wrap: words are added while the pen stays within width. With every advance 10 and width
// 50, "aa bb cc" reaches 20, then exactly 50, which still fits, then 80, so it gives "aa bb" and
// "cc".
void WrapLine(RealizedFont& font, const DrawTextLine& line, int width, const TabStops* tabs,
              std::vector<DrawTextLine>* out) {
    const std::string& bytes = line.bytes;
    const size_t n = bytes.size();
    auto skip_blanks = [&](size_t i) {
        while (i < n && IsBlank(bytes[i])) ++i;
        return i;
    };
    // A double-byte character is a word of its own: the scripts that have them break between any two.
    auto skip_word = [&](size_t i) {
        uint16_t code;
        // A run of single bytes also ends where a double-byte character begins, so a break may
        // fall there without a blank.
        if (i < n && CharAt(bytes.data(), n, i, &code) == 2) return i + 2;
        while (i < n && !IsBlank(bytes[i]) && CharAt(bytes.data(), n, i, &code) == 1) ++i;
        return i;
    };
    // The pen after bytes [from, to), starting from pen; measured on, so a line costs one pass.
    auto pen_after = [&](size_t from, size_t to, int pen) {
        for (size_t i = from; i < to;) {
            uint16_t code;
            const size_t length = CharAt(bytes.data(), n, i, &code);
            pen = length == 2 ? pen + font.Advance(code) : PenAfter(font, uint8_t(code), pen, tabs);
            i += length;
        }
        return pen;
    };

    size_t start = 0;  // the first line keeps its leading blanks
    do {
        // The first word always goes on the line, however wide.
        size_t fit = skip_word(skip_blanks(start));
        int fit_pen = pen_after(start, fit, 0);
        while (fit < n) {
            const size_t next_word = skip_blanks(fit);
            if (next_word == n) break;
            const size_t next_end = skip_word(next_word);
            // Measured from fit, so the blanks before the word count, and tabs expand from the
            // line's own pen.
            const int next_pen = pen_after(fit, next_end, fit_pen);
            if (next_pen > width) break;
            fit = next_end;
            fit_pen = next_pen;
        }
        out->push_back(Slice(line, start, fit));
        // Blanks at a break belong to neither line. This start is then a non-blank or n, so each
        // further round takes at least one character and the loop ends.
        start = skip_blanks(fit);
    } while (start < n);
}

}  // namespace

std::vector<DrawTextLine> BreakDrawTextLines(RealizedFont& font, const char* text, size_t count, UINT format, int width,
                                             const TabStops* tabs) {
    std::vector<std::string> hard_lines;
    if (format & DT_SINGLELINE) hard_lines.emplace_back(text, count);
    else hard_lines = SplitAtLineBreaks(text, count);

    std::vector<DrawTextLine> lines;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const std::string& hard : hard_lines) {
        DrawTextLine line = ResolvePrefixes(hard, !(format & DT_NOPREFIX));
        if (wrap && !line.bytes.empty()) WrapLine(font, line, width, tabs, &lines);
        else lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace gdi
