// Where menus open: the bar by mouse or key, the system menu, TrackPopupMenu; and what the test
// harness reads of an open menu.
#include "user/look/look.h"
#include "user/menus/menu_tracker.h"
#include "user/user_internal.h"

namespace {

bool CanTrack(HWND hwnd) { return IsWindow(hwnd) && !menus::Tracker::Busy(); }

bool HasBar(HWND hwnd) { return !(DWORD(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) && menus::FindMenu(GetMenu(hwnd)); }

}  // namespace

namespace user {

void TrackMenuBar(HWND hwnd, POINT pt) {
    if (!CanTrack(hwnd) || !HasBar(hwnd)) return;
    menus::Tracker tracker(hwnd, false, false);
    if (!tracker.StartBar(GetMenu(hwnd))) return;
    if (!tracker.PressAt(pt)) return;  // on the bar, but beside its items
    tracker.Run();
}

void TrackMenuBarByKey(HWND hwnd, char mnemonic) {
    if (!CanTrack(hwnd)) return;
    if (mnemonic == ' ') {
        TrackSystemMenu(hwnd, true);
        return;
    }
    if (!HasBar(hwnd)) {
        // Alt alone selects the system box of a window without a bar; a letter has nothing to open.
        menus::Tracker tracker(hwnd, false, false);
        if (mnemonic == 0 && tracker.StartSystemBox()) {
            tracker.Run();
        } else if (mnemonic != 0) {
            MessageBeep(0);
        }
        return;
    }
    menus::Tracker tracker(hwnd, false, false);
    if (!tracker.StartBar(GetMenu(hwnd))) return;
    if (mnemonic == 0) {
        tracker.SelectFirst();  // Alt alone: the first bar item, its popup still closed
    } else if (!tracker.Mnemonic(mnemonic)) {
        return;  // no such item: the key was answered with a beep
    }
    tracker.Run();
}

void TrackSystemMenu(HWND hwnd, bool by_keyboard) {
    if (!CanTrack(hwnd)) return;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu) return;
    menus::RefreshSystemMenu(hwnd, menu);

    RECT window;
    GetWindowRect(hwnd, &window);
    // Below the caption's box; an icon lies at the bottom of the screen, so its menu goes above it.
    RECT box = window;
    if (!IsIconic(hwnd)) {
        RECT at_zero = window;
        OffsetRect(&at_zero, -window.left, -window.top);
        box = look::SysMenuBoxRect(at_zero, DWORD(GetWindowLong(hwnd, GWL_STYLE)),
                                   DWORD(GetWindowLong(hwnd, GWL_EXSTYLE)));
        OffsetRect(&box, window.left, window.top);
    }
    menus::Tracker tracker(hwnd, true, false);
    if (!tracker.StartPopup(menu, box.left, box.bottom, box.top)) return;
    if (by_keyboard) tracker.SelectFirst();
    tracker.Run();
}

}  // namespace user

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT* rect) {
    if (!CanTrack(hwnd) || !menus::FindMenu(menu)) return FALSE;
    menus::PopupLayout layout = menus::LayOutPopup(menu);
    if (flags & TPM_CENTERALIGN) {
        x -= layout.width / 2;
    } else if (flags & TPM_RIGHTALIGN) {
        x -= layout.width;
    }
    menus::Tracker tracker(hwnd, false, (flags & TPM_RIGHTBUTTON) != 0);
    if (rect) tracker.KeepOpenInside(*rect);
    if (!tracker.StartPopup(menu, x, y, y)) return FALSE;
    tracker.Run();
    return TRUE;
}
