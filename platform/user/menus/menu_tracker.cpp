// The menu loop. While a menu is open its loop takes every message: mouse and keys drive the menu,
// everything else is dispatched as usual. Items show their selection through MF_HILITE, so any
// repaint of the bar or a popup (by the window core as well) draws the menu as it is.
#include "a11y/a11y.h"
#include "user/menus/menu_tracker.h"

#include <cctype>
#include <cstdlib>

#include "user/harness_hooks.h"
#include "user/look/look.h"
#include "user/user_internal.h"

namespace menus {
namespace {

// Set by the first Tracker constructed and cleared by that one's destructor. A second Tracker made
// meanwhile neither replaces it nor clears it.
Tracker* active = nullptr;  // one menu is open at a time

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONDBLCLK);
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The int16_t casts keep the sign: a point left of or above the client area has negative
// coordinates, and 0xFFFF must become -1, not 65535.
POINT ScreenPointOf(const MSG& msg) {
    POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
    // Non-client mouse messages carry screen coordinates already.
    if (msg.message < WM_MOUSEFIRST) return pt;
    ClientToScreen(msg.hwnd, &pt);
    return pt;
}

// Both sides are compared in lower case, since MnemonicOf returns lower case. When two items share
// a letter the first one is found; grayed items match too.
int FindMnemonic(const Menu* menu, char ch) {
    char wanted = char(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!item.IsSeparator() && MnemonicOf(item.text) == wanted) return int(i);
    }
    return -1;
}

// Turns the layout's window-relative rectangles into screen ones: with the window at x 100, an
// item whose left is 3 gets 103. HitTest compares screen points only.
std::vector<RECT> Offset(const std::vector<RECT>& rects, int dx, int dy) {
    std::vector<RECT> moved = rects;
    for (RECT& r : moved) OffsetRect(&r, dx, dy);
    return moved;
}

}  // namespace

Tracker::Tracker(HWND owner, bool system, bool right_button)
    : owner_(owner), system_(system), right_button_(right_button) {
    if (!active) active = this;
}

Tracker::~Tracker() {
    // A menu that was opened but never run (its start was refused) is closed all the same.
    if (!levels_.empty()) Finish();
    if (active == this) active = nullptr;
}

bool Tracker::Busy() { return active != nullptr; }

// Looks the menu up by handle on each call instead of keeping a pointer, because the owner can
// change or destroy a menu while it handles a message. Use the result only until the next message
// is sent. An item of -1, meaning no selection, gives null.
MenuItem* Tracker::ItemAt(size_t level, int item) const {
    if (level >= levels_.size() || item < 0) return nullptr;
    Menu* menu = FindMenu(levels_[level].menu);
    if (!menu || size_t(item) >= menu->items.size()) return nullptr;
    return &menu->items[size_t(item)];
}

// ---- Starting -------------------------------------------------------------------------------------------

bool Tracker::StartBar(HMENU bar) {
    // Sent before the bar's rectangles are read, so that items the owner adds or removes here are
    // measured. The handler may also destroy the owner, hence the IsWindow check before going on.
    SendMessage(owner_, WM_INITMENU, bar, 0);
    Level level;
    level.menu = bar;
    if (!IsWindow(owner_) || !BarItemScreenRects(owner_, bar, &level.items, &level.bounds)) return false;
    if (level.items.empty()) return false;
    levels_.push_back(level);
    FindSystemBox();
    return true;
}

bool Tracker::StartSystemBox() {
    HMENU menu = GetSystemMenu(owner_, FALSE);
    if (!menu) return false;
    SendMessage(owner_, WM_INITMENU, menu, 0);
    if (!IsWindow(owner_)) return false;
    levels_.push_back(Level{});  // a bar without items: only the box can be selected
    FindSystemBox();
    // Taking the level back matters: with levels_ empty, Run returns at once and the destructor
    // has nothing to finish.
    if (!system_menu_) {
        levels_.clear();
        return false;
    }
    ShowSystemBoxSelected(true);
    return true;
}

// Fills system_menu_ and system_box_ together. A nonzero system_menu_ is what Mnemonic and
// MoveAlongBar test to learn that the box can be selected, so it stays 0 for a minimized owner or
// one without WS_SYSMENU, and is cleared again when the box comes out empty.
void Tracker::FindSystemBox() {
    DWORD style = DWORD(GetWindowLong(owner_, GWL_STYLE));
    if (!(style & WS_SYSMENU) || IsIconic(owner_)) return;
    system_menu_ = GetSystemMenu(owner_, FALSE);
    RECT window;
    GetWindowRect(owner_, &window);
    // The box is computed for a window moved to 0,0 and then shifted back to the window's place on
    // the screen.
    RECT at_zero = window;
    OffsetRect(&at_zero, -window.left, -window.top);
    system_box_ = look::SysMenuBoxRect(at_zero, style, DWORD(GetWindowLong(owner_, GWL_EXSTYLE)));
    OffsetRect(&system_box_, window.left, window.top);
    if (IsRectEmpty(&system_box_)) system_menu_ = 0;
}

void Tracker::ShowSystemBoxSelected(bool on) {
    // Selecting the box inverts its pixels, so a second call for the same state would turn it
    // plain again while on_system_box_ still said selected.
    if (on == on_system_box_) return;
    on_system_box_ = on;
    if (!on) {
        user::RedrawFrame(owner_);  // the caption drawn afresh, the box plain again
        return;
    }
    HDC hdc = GetWindowDC(owner_);
    if (!hdc) return;
    RECT window, box = system_box_;
    GetWindowRect(owner_, &window);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
    // by that much: box left 204 in a window at 200 becomes 4.
    OffsetRect(&box, -window.left, -window.top);
    InvertRect(hdc, &box);
    ReleaseDC(owner_, hdc);
}

bool Tracker::StartPopup(HMENU popup, int x, int y, int anchor_top) {
    SendMessage(owner_, WM_INITMENU, popup, 0);
    // Both messages go out before the layout, so the owner can still enable, add or remove items.
    // Since it may also destroy itself or the menu, both are checked afterwards.
    SendMessage(owner_, WM_INITMENUPOPUP, popup, MAKELPARAM(0, system_ ? 1 : 0));
    if (!IsWindow(owner_) || !FindMenu(popup)) return false;
    PopupLayout layout = LayOutPopup(popup);
    if (layout.items.empty()) return false;
    // Flips above the anchor only when the popup fits there. On a 480-line screen, y 400, height
    // 120 and anchor_top 380 give 520, past the bottom, so y becomes 260. If neither side has
    // room, y stays as given.
    if (y + layout.height > GetSystemMetrics(SM_CYSCREEN) && anchor_top - layout.height >= 0) {
        y = anchor_top - layout.height;
    }
    Level level;
    level.menu = popup;
    level.system = system_;
    level.window = OpenPopupWindow(owner_, popup, x, y, layout);
    if (!level.window) return false;
    // The item rectangles are based on where the window really is, read back from it, so that hit
    // tests agree with the screen.
    GetWindowRect(level.window, &level.bounds);
    level.items = Offset(layout.items, level.bounds.left, level.bounds.top);
    levels_.push_back(level);
    return true;
}

void Tracker::KeepOpenInside(const RECT& rect) {
    keep_rect_ = rect;
    keep_rect_set_ = true;
}

bool Tracker::PressAt(POINT screen) {
    OnButtonDown(screen);
    // Level 0 is the bar or the lone popup. Its selection is still -1 when the press hit a gap or
    // frame, and done_ is set when the press fell outside.
    return !done_ && !levels_.empty() && levels_[0].selected >= 0;
}

// Only the innermost level is asked. The order is the space key for the system box, then the
// items' own letters, then the owner through WM_MENUCHAR.
bool Tracker::Mnemonic(char ch) {
    if (levels_.empty()) return false;
    size_t level = levels_.size() - 1;
    if (ch == ' ' && IsBar(level) && system_menu_) {
        // The bar item must lose its highlight and the box be marked selected before OpenSubmenu
        // runs, since on_system_box_ is what makes that call open the system menu.
        Select(0, -1);
        ShowSystemBoxSelected(true);
        OpenSubmenu(0, true);
        return true;
    }
    Menu* menu = FindMenu(levels_[level].menu);
    if (!menu) return false;
    int item = FindMnemonic(menu, ch);
    if (item < 0) {
        // The program may pick the item itself (or close the menu) for a key no item has.
        UINT flags = (IsBar(level) ? 0 : MF_POPUP) | (levels_[level].system ? MF_SYSMENU : 0);
        LRESULT answer = SendMessage(owner_, WM_MENUCHAR, WPARAM(static_cast<unsigned char>(ch)),
                                     MAKELPARAM(flags, levels_[level].menu));
        if (HIWORD(answer) == 1) {
            done_ = true;
            return true;
        }
        // A high word of 2 means the low word is an item position. It comes from the program, so
        // ItemAt checks that the position exists; any other answer beeps.
        if (HIWORD(answer) != 2 || !ItemAt(level, LOWORD(answer))) {
            MessageBeep(0);
            return false;
        }
        item = LOWORD(answer);
    }
    CloseAbove(level);
    Select(level, item);
    if (IsBar(level)) {
        OpenSubmenu(level, true);
    } else {
        Choose(level, item, true);
    }
    return true;
}

void Tracker::SelectFirst() {
    if (!levels_.empty()) SelectFirstIn(levels_.size() - 1);
}

// ---- The loop ---------------------------------------------------------------------------------------------

void Tracker::Run() {
    if (levels_.empty()) return;
    // With the capture on the owner, mouse messages reach this loop even when the pointer is
    // outside the owner's window.
    SetCapture(owner_);
    while (!done_) {
        MSG msg;
        // GetMessage returns 0 for WM_QUIT and takes it off the queue. The code is kept so that
        // Finish can post it again for the program's own loop, which would otherwise never see the
        // quit.
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit_ = true;
            quit_code_ = msg.wParam;
            break;
        }
        if (IsMouseMessage(msg.message)) {
            OnMouse(msg);
        } else if (IsKeyMessage(msg.message)) {
            OnKeyDown(msg);
        } else {
            DispatchMessage(&msg);
        }
        // Another window taking the mouse, or the owner going away, ends the menu.
        if (!IsWindow(owner_)) break;
        HWND capture = GetCapture();
        // No capture at all is tolerated; only a different window holding it ends the loop.
        if (capture && capture != owner_) break;
    }
    Finish();
}

// Closes from the innermost level outwards, then releases the capture, then tells the owner, and
// last posts the command. The owner may already be destroyed here, so calls that need it are
// guarded by IsWindow.
void Tracker::Finish() {
    if (on_system_box_ && IsWindow(owner_)) ShowSystemBoxSelected(false);
    while (!levels_.empty()) {
        size_t top = levels_.size() - 1;
        // MF_HILITE is stored in the menu's own item, which outlives the tracker. Left set, it
        // would show the item as selected the next time the menu is drawn.
        if (MenuItem* item = ItemAt(top, levels_[top].selected)) item->flags &= ~UINT(MF_HILITE);
        if (levels_[top].window) {
            DestroyWindow(levels_[top].window);
        } else if (IsWindow(owner_)) {
            PaintBarNow(owner_);
        }
        levels_.pop_back();
    }
    // A capture that another window has taken in the meantime is left alone.
    if (GetCapture() == owner_) ReleaseCapture();
    if (IsWindow(owner_)) {
        // Flags of 0xFFFF with a menu of 0 are the WM_MENUSELECT form that tells a program the
        // menu has closed.
        SendMessage(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        a11y::MenuSelected(owner_, 0, -1);
        // The command comes after the menu has closed, as a posted message.
        if (chosen_) PostMessage(owner_, chosen_system_ ? WM_SYSCOMMAND : WM_COMMAND, WPARAM(chosen_id_), 0);
    }
    if (quit_) PostQuitMessage(quit_code_);
}

// ---- Mouse ------------------------------------------------------------------------------------------------

void Tracker::OnMouse(const MSG& msg) {
    POINT pt = ScreenPointOf(msg);
    // A quick second press arrives as a double-click message in place of a button-down, so both
    // count as a press. Right-button messages do nothing unless right_button_ is set; they are not
    // passed on to the window either.
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: OnMove(pt); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: OnButtonDown(pt); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: OnButtonUp(pt); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        if (right_button_) OnButtonDown(pt);
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        if (right_button_) OnButtonUp(pt);
        break;
    }
}

int Tracker::HitTest(POINT pt, int* item) const {
    *item = -1;
    // Counts down from the innermost level because a submenu overlaps its parent and must win
    // where both contain the point.
    for (size_t l = levels_.size(); l-- > 0;) {
        const Level& level = levels_[l];
        if (!PtInRect(&level.bounds, pt)) continue;
        for (size_t i = 0; i < level.items.size(); ++i) {
            if (PtInRect(&level.items[i], pt)) {
                *item = int(i);
                break;
            }
        }
        // Returns even when no item was hit, with *item at -1, so a popup's frame covers the items
        // of the levels beneath it.
        return int(l);
    }
    return -1;
}

void Tracker::OnMove(POINT pt) {
    int item;
    int hit = HitTest(pt, &item);
    if (hit < 0) {
        // Off every menu: the innermost popup shows no selection.
        size_t top = levels_.size() - 1;
        if (!IsBar(top)) Select(top, -1);
        return;
    }
    size_t level = size_t(hit);
    // Coming back to the item already selected changes nothing, which keeps its open submenu open.
    if (item < 0 || item == levels_[level].selected) return;
    // The bar follows the mouse only while a popup is open or the button is held.
    if (IsBar(level) && levels_.size() == 1 && !button_down_) return;
    // Reaching another item cancels a close that a press on the open bar item had prepared.
    close_on_release_ = false;
    by_mouse_ = true;
    CloseAbove(level);
    Select(level, item);
    OpenSubmenu(level, false);
}

void Tracker::OnButtonDown(POINT pt) {
    button_down_ = true;
    by_mouse_ = true;
    int item;
    int hit = HitTest(pt, &item);
    if (hit < 0) {
        if (!(keep_rect_set_ && PtInRect(&keep_rect_, pt))) done_ = true;  // a click outside closes
        return;
    }
    size_t level = size_t(hit);
    if (item < 0) return;
    if (IsBar(level)) {
        // The first click on a bar item opens its popup and the release leaves it open. A second
        // press on the same item only sets the flag, and the release there closes the menu;
        // dragging to another item first keeps it open.
        if (item == levels_[level].selected && levels_.size() > 1) {
            close_on_release_ = true;
            return;
        }
        CloseAbove(level);
        Select(level, item);
        OpenSubmenu(level, false);
        return;
    }
    // A press on the selected popup item needs no work, as the choice is made on the release.
    if (item != levels_[level].selected) {
        CloseAbove(level);
        Select(level, item);
        OpenSubmenu(level, false);
    }
}

void Tracker::OnButtonUp(POINT pt) {
    button_down_ = false;
    int item;
    int hit = HitTest(pt, &item);
    // A release off the menu leaves it open, as after the click that opened it.
    if (hit < 0 || item < 0) return;
    size_t level = size_t(hit);
    if (IsBar(level)) {
        if (close_on_release_ && item == levels_[level].selected) done_ = true;
        close_on_release_ = false;
        return;
    }
    MenuItem* chosen = ItemAt(level, item);
    // A popup item is not chosen by a release; moving onto it or pressing it has already opened
    // its submenu.
    if (chosen && !chosen->IsPopup()) Choose(level, item, false);
}

// ---- Keyboard ------------------------------------------------------------------------------------------------

void Tracker::OnKeyDown(MSG& msg) {
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        // Control codes, such as 1 from Ctrl+A, lie below the space and are dropped without a
        // beep.
        if (msg.wParam >= ' ') Mnemonic(char(msg.wParam));
        return;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // Alt or F10 pressed inside the menu leaves it on its release, so that the release is not
        // taken for a new menu key once the menu is gone. Other releases are swallowed.
        if (toggle_key_ && msg.wParam == toggle_key_) done_ = true;
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
    // Tells SendMenuSelect to leave out MF_MOUSESELECT for selections that follow from this key.
    by_mouse_ = false;
    size_t top = levels_.size() - 1;
    switch (msg.wParam) {
    case VK_MENU:
    // Only a press seen by this loop is remembered. The release of the Alt that opened the menu
    // finds 0 here and does not close it.
    case VK_F10: toggle_key_ = msg.wParam; break;
    case VK_ESCAPE:
        if (top == 0) {
            done_ = true;
        } else {
            // Goes back one level: with the bar and two popups open, top is 2 and CloseAbove(1)
            // removes only the inner popup.
            CloseAbove(top - 1);
        }
        break;
    case VK_LEFT:
        // Left tries a column to the left first, then the parent popup, then the previous place on
        // the bar. A lone popup has no bar at level 0, so there the key may do nothing.
        if (!IsBar(top) && MoveAcrossColumns(top, -1)) break;
        if (top >= 1 && !IsBar(top - 1)) {
            CloseAbove(top - 1);  // back from a submenu to its parent popup
        } else if (IsBar(0)) {
            MoveAlongBar(-1);
        }
        break;
    case VK_RIGHT: {
        MenuItem* item = ItemAt(top, levels_[top].selected);
        // An active popup item takes Right before the columns do. From a nested submenu with
        // neither, MoveAlongBar closes every popup and goes on to the next bar menu.
        if (!IsBar(top) && item && item->IsPopup() && !item->IsInactive()) {
            OpenSubmenu(top, true);
        } else if (!IsBar(top) && MoveAcrossColumns(top, +1)) {
            break;
        } else if (IsBar(0)) {
            MoveAlongBar(+1);
        }
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (IsBar(top)) {
            OpenSubmenu(top, true);
        } else {
            MoveInPopup(top, msg.wParam == VK_DOWN ? +1 : -1);
        }
        break;
    case VK_RETURN:
        if (IsBar(top)) {
            OpenSubmenu(top, true);
        } else if (levels_[top].selected >= 0) {
            Choose(top, levels_[top].selected, true);
        }
        break;
    default:
        TranslateMessage(&msg);  // letters come back as WM_CHAR for Mnemonic
        break;
    }
}

// ---- Selection and levels ------------------------------------------------------------------------------------

void Tracker::Select(size_t level, int item) {
    // The box and a bar item are never selected together. An item of -1 leaves the box alone, so
    // callers clear the bar first and then select the box.
    if (IsBar(level) && item >= 0) ShowSystemBoxSelected(false);
    Level& l = levels_[level];
    if (l.selected == item) return;
    if (MenuItem* old = ItemAt(level, l.selected)) old->flags &= ~UINT(MF_HILITE);
    MenuItem* now = ItemAt(level, item);
    // A position that does not exist is stored as -1, so selected never names an item that was
    // missing at this point.
    l.selected = now ? item : -1;
    if (now) {
        now->flags |= MF_HILITE;
        // The owner's handler may change the menu, so the item pointers are not used after this
        // call. The repaint follows it and draws from the flags.
        SendMenuSelect(level, item);
    }
    Repaint(level);
}

void Tracker::SelectFirstIn(size_t level) {
    Menu* menu = FindMenu(levels_[level].menu);
    if (!menu) return;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (!menu->items[i].IsSeparator()) {
            Select(level, int(i));
            return;
        }
    }
}

void Tracker::MoveInPopup(size_t level, int direction) {
    Menu* menu = FindMenu(levels_[level].menu);
    if (!menu || menu->items.empty()) return;
    const int n = int(menu->items.size());
    int current = levels_[level].selected;
    // With nothing selected, the start lies just outside the list, so Down lands on item 0 and Up
    // on item n - 1.
    if (current < 0) current = direction > 0 ? -1 : n;
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative, hence the added n: from item 0 of 5, Up
        // gives -1, then 4. At most n steps are tried, so a menu of separators alone ends the loop
        // without a selection.
        int i = ((current + direction * step) % n + n) % n;
        if (!menu->items[size_t(i)].IsSeparator()) {
            CloseAbove(level);
            Select(level, i);
            return;
        }
    }
}

bool Tracker::MoveAcrossColumns(size_t level, int direction) {
    const Level& l = levels_[level];
    Menu* menu = FindMenu(l.menu);
    if (!menu || l.selected < 0 || size_t(l.selected) >= l.items.size()) return false;
    const RECT& from = l.items[size_t(l.selected)];
    // The nearest column on that side, and in it the item nearest the selected one's height.
    int column = -1, best = -1;
    for (size_t i = 0; i < l.items.size() && i < menu->items.size(); ++i) {
        const RECT& r = l.items[i];
        // An item counts only if it lies wholly past the selected one's edge, which rules out the
        // selected item's own column.
        bool beyond = direction > 0 ? r.left >= from.right : r.right <= from.left;
        if (!beyond || menu->items[i].IsSeparator()) continue;
        bool nearer_column = column < 0 || (direction > 0 ? r.left < column : r.left > column);
        // A nearer column replaces the best item outright, whatever its height; heights are
        // compared only within one column. From a top of 40, items at 0, 20 and 40 give the last
        // one, and a tie keeps the earlier item.
        if (nearer_column) {
            column = r.left;
            best = int(i);
        } else if (r.left == column && std::abs(r.top - from.top) < std::abs(l.items[size_t(best)].top - from.top)) {
            best = int(i);
        }
    }
    if (best < 0) return false;
    CloseAbove(level);
    Select(level, best);
    return true;
}

void Tracker::MoveAlongBar(int direction) {
    // The caption's system box, when there is one, is the place before the first item.
    const int n = int(levels_[0].items.size());
    // The places form a ring in which the box has index n. With 3 items and a box there are 4
    // places: Left from item 0 gives 3, the box, and Right from the box gives 0. Without a box,
    // next never reaches n.
    const int places = n + (system_menu_ ? 1 : 0);
    if (n == 0) return;
    // Must be read before CloseAbove(0), which leaves only the bar. An open popup is then replaced
    // by the new place's popup, while a closed bar just moves its selection.
    bool was_open = levels_.size() > 1;
    int current = on_system_box_ ? n : levels_[0].selected;
    int next = current < 0 ? (direction > 0 ? 0 : places - 1) : ((current + direction) % places + places) % places;
    CloseAbove(0);
    if (next == n) {
        Select(0, -1);
        ShowSystemBoxSelected(true);
    } else {
        Select(0, next);
    }
    if (was_open) OpenSubmenu(0, true);
}

void Tracker::OpenSubmenu(size_t level, bool keyboard) {
    CloseAbove(level);
    int index = levels_[level].selected;
    HMENU popup = 0;
    RECT anchor{};
    bool system = levels_[level].system;
    if (IsBar(level) && on_system_box_) {
        popup = system_menu_;
        anchor = system_box_;
        // The box has no position among the bar's items, so WM_INITMENUPOPUP is given 0.
        index = 0;
        system = true;
        RefreshSystemMenu(owner_, popup);
    } else {
        MenuItem* item = ItemAt(level, index);
        if (!item || !item->IsPopup() || item->IsInactive()) return;
        popup = item->popup;
        anchor = levels_[level].items[size_t(index)];
    }
    if (!FindMenu(popup)) return;
    SendMessage(owner_, WM_INITMENUPOPUP, popup, MAKELPARAM(index, system ? 1 : 0));
    // The owner may have destroyed itself or the popup while handling the message. The layout
    // comes after it so that the owner's changes are measured.
    if (!IsWindow(owner_) || !FindMenu(popup)) return;
    PopupLayout layout = LayOutPopup(popup);
    if (layout.items.empty()) return;

    // This reference is good only until push_back below, which may move the levels in memory.
    const Level& parent = levels_[level];
    int x, y;
    if (IsBar(level)) {
        // Below the bar item; above it when there is no room below.
        x = anchor.left;
        y = anchor.bottom;
        if (y + layout.height > GetSystemMetrics(SM_CYSCREEN) && anchor.top - layout.height >= 0) {
            y = anchor.top - layout.height;
        }
    } else {
        // Beside the parent item; on the parent's left when there is no room on its right.
        int frame = look::GetMenuMetrics().popup_frame;
        // The popup overlaps the parent by one frame width and sits one frame higher than the
        // item: with a frame of 3, a parent right of 200 and an item top of 50, it goes to 197,
        // 47. On the left, a parent left of 500 and a width of 120 give 383, again overlapping by
        // 3.
        x = parent.bounds.right - frame;
        y = anchor.top - frame;
        if (x + layout.width > GetSystemMetrics(SM_CXSCREEN) && parent.bounds.left - layout.width >= 0) {
            x = parent.bounds.left - layout.width + frame;
        }
    }
    Level opened;
    opened.menu = popup;
    opened.system = system;
    opened.window = OpenPopupWindow(owner_, popup, x, y, layout);
    if (!opened.window) return;
    GetWindowRect(opened.window, &opened.bounds);
    opened.items = Offset(layout.items, opened.bounds.left, opened.bounds.top);
    levels_.push_back(opened);
    if (keyboard) SelectFirstIn(levels_.size() - 1);
}

// Keeps levels 0 to level, with their selections. Each closed level's highlight is cleared while
// its entry is still there, since ItemAt needs the entry to find the menu.
void Tracker::CloseAbove(size_t level) {
    while (levels_.size() > level + 1) {
        Level& top = levels_.back();
        if (MenuItem* item = ItemAt(levels_.size() - 1, top.selected)) item->flags &= ~UINT(MF_HILITE);
        if (top.window) DestroyWindow(top.window);
        levels_.pop_back();
    }
}

// Sends nothing itself: it records the command and sets done_, and Finish posts it once the
// windows are gone. Separators and inactive items return early, which leaves the menu open.
void Tracker::Choose(size_t level, int index, bool keyboard) {
    MenuItem* item = ItemAt(level, index);
    if (!item || item->IsSeparator()) return;
    if (item->IsPopup()) {
        OpenSubmenu(level, keyboard);
        return;
    }
    if (item->IsInactive()) return;  // a grayed item can be selected, never chosen
    chosen_ = true;
    chosen_system_ = levels_[level].system;
    chosen_id_ = item->id;
    done_ = true;
}

void Tracker::Repaint(size_t level) {
    if (IsBar(level)) {
        PaintBarNow(owner_);
    } else {
        RedrawPopupWindow(levels_[level].window);
    }
}

void Tracker::SendMenuSelect(size_t level, int index) {
    MenuItem* item = ItemAt(level, index);
    if (!item) return;
    // The flags travel in one 16-bit half of lParam, so only the low word is kept. For a popup
    // item, wParam carries the submenu's handle in place of an id.
    UINT flags = (item->flags & 0xFFFF) | MF_HILITE | (by_mouse_ ? MF_MOUSESELECT : 0) |
                 (levels_[level].system ? MF_SYSMENU : 0);
    WPARAM which = item->IsPopup() ? WPARAM(item->popup) : WPARAM(item->id);
    SendMessage(owner_, WM_MENUSELECT, which, MAKELPARAM(flags, levels_[level].menu));
    if (!levels_[level].system) a11y::MenuSelected(owner_, levels_[level].menu, index);
}

// The innermost popup that is open and its items, for the test harness.
struct OpenMenuView {
    // Null while no tracker exists, before a level is opened, and while only the bar is active.
    // The pointer goes into levels_, so it must not be kept past the next opening or closing of a
    // level.
    static const Tracker::Level* InnermostPopup() {
        if (!active || active->levels_.empty() || active->IsBar(active->levels_.size() - 1)) return nullptr;
        return &active->levels_.back();
    }
};

}  // namespace menus

namespace user {

HMENU OpenPopupMenu() {
    const auto* level = menus::OpenMenuView::InnermostPopup();
    return level ? level->menu : 0;
}

// On failure *rect is left as it was.
bool OpenPopupItemScreenRect(int pos, RECT* rect) {
    const auto* level = menus::OpenMenuView::InnermostPopup();
    if (!level || pos < 0 || !rect || size_t(pos) >= level->items.size()) return false;
    *rect = level->items[size_t(pos)];
    return true;
}

}  // namespace user
