// What the list box's two files share: its state, and the calls its drop-down part
// (listbox_combo.cpp) makes of the list itself (listbox.cpp).
#pragma once

#include <string>
#include <vector>

#include "user/controls/control_util.h"

namespace controls {
namespace lists {

struct Entry {
    std::string text;
    LPARAM data = 0;
    bool selected = false;  // lists of several selections
};

struct ListData : user::WindowState {
    std::vector<Entry> entries;
    int sel = -1;   // the selected entry, -1 for none
    int caret = 0;  // the entry with the focus rectangle
    int top = 0;    // the first entry shown
    HFONT font = 0;
    int item_height = 16;
    std::vector<int16_t> tabs_du;  // LB_SETTABSTOPS, dialog units
    bool focus = false;
    unsigned char typed_lead = 0;  // a lead byte typed, waiting for its trail byte
    bool captured = false;
    POINT drag_point{0, 0};  // where the pointer was last seen while dragging
    bool redraw = true;
    bool sizing = false;         // our own resize is going on
    bool wants_vscroll = false;  // created with WS_VSCROLL
    int requested_height = 0;    // the height asked for, before integral height
    // Drop-down list of a combo box
    HWND combo = 0;
    bool dropdown = false;          // the combo's popup, not its always-shown list
    bool awaiting_release = false;  // the press that opened it has not been released yet
    bool pressed_inside = false;
};

inline ListData* Data(HWND hwnd) { return StateOf<ListData>(hwnd); }
inline bool IsMulti(HWND hwnd) { return (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0; }
inline int Count(const ListData& d) { return int(d.entries.size()); }
inline bool Valid(const ListData& d, int i) { return i >= 0 && i < Count(d); }
inline bool Notifies(HWND hwnd, const ListData& d) { return !d.dropdown && (StyleOf(hwnd) & LBS_NOTIFY); }

// ---- listbox.cpp ----
// Makes entry i (-1: none) the selection, shown, without telling anyone.
void Select(HWND hwnd, ListData* d, int i);
// The entry at client y (the one above the first shown for y < 0; may be past the last).
int EntryAt(const ListData& d, int y);
// The entry a key moves to; -2 for keys the list does not use.
int TargetForKey(HWND hwnd, const ListData& d, int vk);
// The first entry after `after` (wrapping) whose text starts with ch; LB_ERR when none.
// A double-byte character comes as its lead byte (kept, no entry found yet) then its trail byte.
int NextStartingWith(ListData& d, int after, unsigned char ch);

// ---- listbox_combo.cpp ----
// Mouse messages of a combo box's drop-down list.
LRESULT ComboListMouse(HWND hwnd, ListData* d, UINT msg, LPARAM lparam);

}  // namespace lists
}  // namespace controls
