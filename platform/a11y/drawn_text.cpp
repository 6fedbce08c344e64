/*
 * Gathers the strings each window draws, joined by spaces, and hands out the windows whose text
 * differs from what was last reported. A paint only sets a flag, so the old text stays readable
 * until the new paint draws its first string.
 */
#include "a11y/drawn_text.h"

#include <map>
#include <set>

namespace a11y {

namespace {
struct Drawing {
    std::string text;
    std::string told;          // the text last given out as changed
    bool fresh_paint = false;  // the next drawing starts the text again
};
std::map<HWND, Drawing> drawings;
std::set<HWND> changed;
}  // namespace

void NoteDrawn(HWND hwnd, const char* text, int length) {
    if (!text) return;
    Drawing& d = drawings[hwnd];
    if (d.fresh_paint) d.text.clear();
    d.fresh_paint = false;
    std::string piece = length < 0 ? std::string(text) : std::string(text, size_t(length));
    if (piece.empty()) return;
    if (!d.text.empty()) d.text += ' ';
    d.text += piece;
    changed.insert(hwnd);
}

void NotePaint(HWND hwnd) {
    auto it = drawings.find(hwnd);
    if (it != drawings.end()) it->second.fresh_paint = true;
}

std::string DrawnTextOf(HWND hwnd) {
    auto it = drawings.find(hwnd);
    return it == drawings.end() ? std::string() : it->second.text;
}

std::vector<HWND> TakeChangedDrawings() {
    std::vector<HWND> out;
    for (HWND hwnd : changed) {
        Drawing& d = drawings[hwnd];
        // A repaint that draws the same words again stops here, so listeners hear only of real
        // changes.
        if (d.text == d.told) continue;
        d.told = d.text;
        out.push_back(hwnd);
    }
    changed.clear();
    return out;
}

void ForgetDrawn(HWND hwnd) {
    // Both containers must drop the handle, since an entry left in changed would create an empty
    // drawing again.
    drawings.erase(hwnd);
    changed.erase(hwnd);
}

void ForgetAllDrawn() {
    drawings.clear();
    changed.clear();
}

}  // namespace a11y
