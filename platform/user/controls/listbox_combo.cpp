// A list box as a combo box's drop-down list: while it is shown it has the mouse, as a menu does, and
// the combo box moves its highlight with the keys (combo_link.h).
#include <algorithm>

#include "user/controls/combo_link.h"
#include "user/controls/listbox_internal.h"

namespace controls {
namespace lists {

// ---- The drop-down list of a combo box ----------------------------------------------------------------------

bool InsideClient(HWND hwnd, POINT pt) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, pt) != 0;
}

// The list has the mouse while it is open: a press outside closes it, a press on its scroll bar
// scrolls it, a release over an entry chooses that entry.
LRESULT ComboListMouse(HWND hwnd, ListData* d, UINT msg, LPARAM lparam) {
    POINT pt = MousePoint(lparam);
    bool inside = InsideClient(hwnd, pt);
    HWND combo = d->combo;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (inside) Select(hwnd, d, std::min(EntryAt(*d, pt.y), Count(*d) - 1));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (inside) {
            d->pressed_inside = true;
            Select(hwnd, d, std::min(EntryAt(*d, pt.y), Count(*d) - 1));
            return 0;
        }
        POINT screen = pt;
        ClientToScreen(hwnd, &screen);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        RECT bar;
        if (PtInRect(&wr, screen) && user::GetWindowScrollBarRect(hwnd, SB_VERT, &bar)) {
            user::TrackWindowScrollBar(hwnd, SB_VERT, screen);
            if (IsWindowVisible(hwnd)) SetCapture(hwnd);
            return 0;
        }
        ComboListCancelled(combo);
        return 0;
    }
    case WM_LBUTTONUP: {
        bool opening_release = d->awaiting_release;
        d->awaiting_release = false;
        bool was_inside = d->pressed_inside;
        d->pressed_inside = false;
        if (opening_release) ComboButtonReleased(combo);
        if (inside && Valid(*d, EntryAt(*d, pt.y))) {
            ComboListChose(combo);
        } else if (!opening_release && !was_inside) {
            ComboListCancelled(combo);
        }
        return 0;
    }
    default: return 0;
    }
}

}  // namespace lists

using namespace lists;

// ---- The combo box's side of the list ----------------------------------------------------------------------------

void AttachListToCombo(HWND list, HWND combo, bool dropdown) {
    if (ListData* d = Data(list)) {
        d->combo = combo;
        d->dropdown = dropdown;
    }
}

void StartComboListTracking(HWND list, bool by_mouse) {
    ListData* d = Data(list);
    if (!d) return;
    d->awaiting_release = by_mouse;
    d->pressed_inside = false;
    SetCapture(list);
}

bool ComboListKey(HWND list, int vk) {
    ListData* d = Data(list);
    if (!d) return false;
    int target = TargetForKey(list, *d, vk);
    if (target == -2) return false;
    if (Count(*d) > 0) Select(list, d, std::max(0, std::min(target, Count(*d) - 1)));
    return true;
}

bool ComboListChar(HWND list, unsigned char ch) {
    ListData* d = Data(list);
    if (!d || ch < 0x20) return false;
    int i = NextStartingWith(*d, d->sel, ch);
    if (i >= 0) Select(list, d, i);
    return true;
}

int ListEntryStartingWith(HWND list, int after, unsigned char ch) {
    ListData* d = Data(list);
    return d ? NextStartingWith(*d, after, ch) : LB_ERR;
}

}  // namespace controls
