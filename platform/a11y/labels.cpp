/*
 * Finds the texts that name a dialog's controls by walking child windows in sibling order and
 * comparing window rectangles. LabelBefore is the base: LabelledByLabel asks it to confirm its own
 * guess, and LabelName joins its answer with the group box from GroupAround. Nothing is kept
 * between calls, so each answer follows the windows as they stand.
 */
#include "a11y/labels.h"

#include <algorithm>
#include <cctype>

#include "a11y/describe.h"
#include "win16/user.h"

namespace a11y {

namespace {

// Only the centre of inner counts, and right and bottom lie outside: with outer from 10 to 110, an
// inner of 100 to 118 (centre 109) is in, one of 100 to 120 (centre 110) is not.
bool Contains(const RECT& outer, const RECT& inner) {
    int x = (inner.left + inner.right) / 2, y = (inner.top + inner.bottom) / 2;
    return x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
}

bool NamedByLabel(Control kind) {
    return kind == Control::Edit || kind == Control::List || kind == Control::Combo || kind == Control::ScrollBar;
}

// LabelBefore and LabelledByLabel both skip these kinds; if they skipped different ones, the two
// directions would disagree.
bool Transparent(Control kind) { return kind == Control::GroupBox || kind == Control::Filler || kind == Control::Icon; }

std::string WithoutColon(std::string s) {
    while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

HWND LabelBefore(HWND ctl) {
    HWND parent = GetParent(ctl);
    if (!parent) return 0;
    HWND label = 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c && c != ctl; c = GetWindow(c, GW_HWNDNEXT)) {
        Control kind = ControlOf(c);
        if (kind == Control::Label) {
            label = c;
        } else if (!Transparent(kind)) {
            // With label, edit, edit, the second edit gets no name.
            label = 0;  // another control stands between
        }
    }
    return label;
}

HWND LabelledByLabel(HWND label) {
    for (HWND c = GetWindow(label, GW_HWNDNEXT); c; c = GetWindow(c, GW_HWNDNEXT)) {
        Control kind = ControlOf(c);
        if (Transparent(kind)) continue;
        // The first control that is not skipped decides, so of two labels in a row the first names
        // nothing.
        return NamedByLabel(kind) && LabelBefore(c) == label ? c : 0;
    }
    return 0;
}

HWND GroupAround(HWND ctl) {
    HWND parent = GetParent(ctl);
    if (!parent || !(StyleOf(ctl) & WS_CHILD)) return 0;
    RECT place{};
    GetWindowRect(ctl, &place);
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == ctl || ControlOf(c) != Control::GroupBox || Spoken(TextOf(c)).empty()) continue;
        RECT box{};
        GetWindowRect(c, &box);
        // The first matching box in sibling order wins, whatever its size.
        if (Contains(box, place)) return c;
    }
    return 0;
}

std::string LabelName(HWND ctl) {
    HWND label = LabelBefore(ctl);
    if (!label) return std::string();
    std::string text = Spoken(TextOf(label));
    HWND group = GroupAround(label);
    // Without a group the label keeps its colon; it comes off only for joining.
    if (!group || text.empty()) return text;
    // A capitalised word after the group's name reads on in lower case; "BMP:" stays as it is.
    text = WithoutColon(text);
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return WithoutColon(Spoken(TextOf(group))) + " " + text;
}

std::vector<HWND> RadioGroupOf(HWND ctl) {
    HWND parent = GetParent(ctl);
    std::vector<HWND> group;
    bool found = false;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (StyleOf(c) & WS_GROUP) {
            if (found) break;
            // Until ctl is met, each WS_GROUP throws away what was gathered; after it, the next
            // one ends the walk.
            group.clear();
        }
        if (ControlOf(c) == Control::RadioButton) group.push_back(c);
        if (c == ctl) found = true;
    }
    return found ? group : std::vector<HWND>{};
}

std::vector<HWND> ButtonsOutOfTabOrder(HWND top) {
    std::vector<HWND> buttons;
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (ControlOf(c) == Control::PushButton && IsWindowVisible(c) && !(StyleOf(c) & WS_TABSTOP) &&
            !Spoken(TextOf(c)).empty())
            buttons.push_back(c);
    auto place = [](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    };
    std::stable_sort(buttons.begin(), buttons.end(), [&](HWND a, HWND b) {
        RECT ra = place(a), rb = place(b);
        // A row means exactly equal tops: 100 and 101 are two rows.
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return buttons;
}

std::string GroupedTexts(HWND top) {
    std::string out;
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (ControlOf(c) != Control::Label || !IsWindowVisible(c) || LabelledByLabel(c)) continue;
        HWND group = GroupAround(c);
        std::string text = Spoken(TextOf(c));
        if (!group || text.empty()) continue;
        if (!out.empty()) out += ". ";
        out += WithoutColon(Spoken(TextOf(group))) + ": " + text;
    }
    return out;
}

}  // namespace a11y
