// Where the items of a menu bar and of a popup lie, in the menu font and the painter's sizes.
#include <algorithm>

#include "user/look/look.h"
#include "user/menus/menu_internal.h"

namespace menus {
namespace {

// Measures texts as the menu painter draws them.
class TextMeasure {
public:
    TextMeasure() : dc_(CreateCompatibleDC(0)) {
        if (dc_) old_font_ = SelectObject(dc_, look::MenuFont());
    }
    ~TextMeasure() {
        if (!dc_) return;
        SelectObject(dc_, old_font_);
        DeleteDC(dc_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int Width(const std::string& text) const {
        if (!dc_ || text.empty()) return 0;
        int length = int(std::min<size_t>(text.size(), 0x7FFF));
        return LOWORD(GetTextExtent(dc_, text.c_str(), length));
    }

private:
    HDC dc_;
    HGDIOBJ old_font_ = 0;
};

std::string AcceleratorText(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Coordinates are 16-bit: a menu too big for them (thousands of items, endless texts) is cut off at
// the edge of the coordinate space instead of wrapping round.
int16_t Clamp16(int v) { return int16_t(std::clamp(v, -0x8000, 0x7FFF)); }

RECT MakeRect(int left, int top, int right, int bottom) {
    return RECT{Clamp16(left), Clamp16(top), Clamp16(right), Clamp16(bottom)};
}

}  // namespace

BarLayout LayOutBar(HMENU handle, int width) {
    BarLayout layout;
    Menu* menu = FindMenu(handle);
    if (!menu) return layout;
    look::MenuMetrics m = look::GetMenuMetrics();
    TextMeasure measure;
    const int n = int(menu->items.size());
    std::vector<int> widths(static_cast<size_t>(n));
    int help = n;  // the first item that goes to the right end
    for (int i = 0; i < n; ++i) {
        const MenuItem& item = menu->items[size_t(i)];
        widths[size_t(i)] = measure.Width(VisibleLabel(item.text)) + 2 * m.bar_item_padding;
        if (help == n && (item.flags & MF_HELP)) help = i;
    }

    int x = 0, row = 0;
    auto next_row = [&] {
        ++row;
        x = 0;
    };
    auto place = [&](int i) {
        const MenuItem& item = menu->items[size_t(i)];
        int w = widths[size_t(i)];
        bool forced_break = i > 0 && (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK));
        if (x > 0 && (forced_break || x + w > width)) next_row();
        layout.items.push_back(MakeRect(x, row * m.bar_row_height, x + w, (row + 1) * m.bar_row_height));
        x += w;
    };
    layout.items.reserve(size_t(n));
    for (int i = 0; i < help; ++i) place(i);
    if (help < n) {
        int total = 0;
        for (int i = help; i < n; ++i) total += widths[size_t(i)];
        if (x > 0 && x + total > width) next_row();
        if (total <= width) x = width - total;
        for (int i = help; i < n; ++i) place(i);
    }
    layout.height = std::min((row + 1) * m.bar_row_height, 0x7FFF);
    return layout;
}

PopupLayout LayOutPopup(HMENU handle) {
    PopupLayout layout;
    Menu* menu = FindMenu(handle);
    if (!menu) return layout;
    look::MenuMetrics m = look::GetMenuMetrics();
    TextMeasure measure;
    const size_t n = menu->items.size();
    layout.items.resize(n);

    // An item with MF_MENUBREAK or MF_MENUBARBREAK begins a new column; each column is as wide as
    // its own texts need, and a bar break has a line before it.
    int x = m.popup_frame, bottom = m.popup_frame;
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        while (end < n && !(menu->items[end].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) ++end;
        if (first > 0 && (menu->items[first].flags & MF_MENUBARBREAK)) {
            layout.column_lines.push_back(x);
            x += 1;
        }
        int label_width = 0, accel_width = 0;
        for (size_t i = first; i < end; ++i) {
            const MenuItem& item = menu->items[i];
            if (item.IsSeparator()) continue;
            label_width = std::max(label_width, measure.Width(VisibleLabel(item.text)));
            accel_width = std::max(accel_width, measure.Width(AcceleratorText(item.text)));
        }
        int column_width = m.popup_check_width + label_width + m.popup_arrow_width;
        if (accel_width > 0) column_width += m.popup_accel_gap + accel_width;
        int y = m.popup_frame;
        for (size_t i = first; i < end; ++i) {
            int h = menu->items[i].IsSeparator() ? m.popup_separator_height : m.popup_item_height;
            layout.items[i] = MakeRect(x, y, x + column_width, y + h);
            y += h;
        }
        x += column_width;
        bottom = std::max(bottom, y);
        first = end;
    }
    if (n == 0) x += m.popup_check_width + m.popup_arrow_width;
    layout.width = std::min(x + m.popup_frame, 0x7FFF);
    layout.height = std::min(bottom + m.popup_frame, 0x7FFF);
    return layout;
}

}  // namespace menus
