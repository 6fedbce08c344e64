/*
 * Turns a line of ANSI bytes into pen positions, using the advances of a realized font. The layout
 * loops ask the ANSI code page for each character's length, so a lead byte and its trail byte are
 * measured as one glyph. LayoutRun records where each byte goes, while RunWidth and PenAfter only
 * measure, so their arithmetic must stay in step with it or measured and drawn widths part.
 */
#include "gdi/text_layout.h"

#include <algorithm>

#include "kernel/code_page.h"

namespace gdi {
namespace {

// The nearest origin + k * step strictly right of pen. Integer division truncates toward zero, so
// a negative remainder takes one more off to reach the floor: with origin 0 and step 8, pen -3
// gives stop 0 and pen 8 gives 16.
int NextMultiple(int pen, int origin, int step) {
    step = std::max(1, step);
    const int relative = pen - origin;
    const int floor_steps = relative / step - (relative % step != 0 && relative < 0 ? 1 : 0);
    return origin + (floor_steps + 1) * step;
}

}  // namespace

int TabStops::Next(int pen) const {
    if (count <= 0 || !positions) return NextMultiple(pen, origin, default_width);
    if (count == 1) return NextMultiple(pen, origin, positions[0] > 0 ? positions[0] : default_width);
    // The first match in array order wins, so listed stops must ascend.
    for (int i = 0; i < count; ++i)
        if (origin + positions[i] > pen) return origin + positions[i];
    return NextMultiple(pen, origin, default_width);
}

uint16_t PairCode(const char* pair) { return uint16_t(uint8_t(pair[0]) << 8 | uint8_t(pair[1])); }

size_t CharAt(const char* text, size_t count, size_t i, uint16_t* code) {
    if (kernel::AnsiCodePage().CharLength(text + i, count - i) == 2) {
        *code = PairCode(text + i);
        return 2;
    }
    *code = uint8_t(text[i]);
    return 1;
}

int PenAfter(RealizedFont& font, uint8_t byte, int pen, const TabStops* tabs) {
    return (byte == '\t' && tabs) ? tabs->Next(pen) : pen + font.Advance(byte);
}

int RunWidth(RealizedFont& font, const char* text, size_t count) {
    const kernel::CodePage& page = kernel::AnsiCodePage();
    int pen = 0;
    for (size_t i = 0; i < count; ++i) {
        if (page.CharLength(text + i, count - i) == 2) {
            pen += font.Advance(PairCode(text + i));
            ++i;
        } else {
            pen += font.Advance(uint8_t(text[i]));
        }
    }
    return pen;
}

TextRun LayoutRun(RealizedFont& font, const char* text, size_t count, const int16_t* dx, const TabStops* tabs,
                  const std::vector<bool>* marks) {
    TextRun run;
    run.bytes.reserve(count);
    run.pen.reserve(count);
    int pen = 0;
    const kernel::CodePage& page = kernel::AnsiCodePage();
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == '\t' && tabs) {
            pen = tabs->Next(pen);
            continue;
        }
        // Taken before the bytes are appended, so the index names the character's first byte in
        // run.bytes; it falls behind i once a tab has been left out.
        if (marks && i < marks->size() && (*marks)[i]) run.underlined.push_back(run.bytes.size());
        if (page.CharLength(text + i, count - i) == 2) {
            // A double-byte character is one glyph: its trail byte's pen lies where the glyph ends (or,
            // with dx, where the lead byte's advance puts it).
            const uint16_t code = PairCode(text + i);
            const int advance = font.Advance(code);
            run.bytes.append(text + i, 2);
            run.pen.push_back(pen);
            run.pen.push_back(pen + (dx ? dx[i] : advance));
            // dx has an entry for the trail byte too, so both count.
            pen += dx ? dx[i] + dx[i + 1] : advance;
            ++i;
            continue;
        }
        run.bytes += char(byte);
        run.pen.push_back(pen);
        pen += dx ? dx[i] : font.Advance(byte);
    }
    run.width = pen;
    return run;
}

}  // namespace gdi
