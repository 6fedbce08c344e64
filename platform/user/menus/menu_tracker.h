// The menu loop: a modal loop that owns the mouse capture and reads all input itself while a menu is
// open, from the bar (levels[0] is the bar) or from a lone popup (the system menu, TrackPopupMenu).
#pragma once

#include <vector>

#include "user/menus/menu_internal.h"

namespace menus {

class Tracker {
public:
    // system: the menu is a system menu (WM_SYSCOMMAND, MF_SYSMENU); right_button: the right button
    // chooses as the left does.
    Tracker(HWND owner, bool system, bool right_button);
    ~Tracker();
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Begins on the window's bar: WM_INITMENU, then the bar's items are read.
    bool StartBar(HMENU bar);
    // Begins on the caption's system box of a window without a bar (Alt alone).
    bool StartSystemBox();
    // Begins with a popup at x, y (or above anchor_top when it would go off the bottom of the screen).
    bool StartPopup(HMENU popup, int x, int y, int anchor_top);
    // Keeps a press inside this screen rectangle from closing a lone popup.
    void KeepOpenInside(const RECT& rect);

    // The first actions, as the input that opened the menu gives them.
    bool PressAt(POINT screen);  // a button press: opens the item there; false when there is none
    bool Mnemonic(char ch);      // false when no item has it (and the program did not choose one)
    void SelectFirst();          // keyboard opening: the first item of the innermost level

    // Runs the loop until an item is chosen or the menu is closed, then closes every level and posts
    // the chosen command.
    void Run();

    bool Done() const { return done_; }
    static bool Busy();

private:
    friend struct OpenMenuView;  // what the test harness reads of the open menu (user/harness_hooks.h)

    struct Level {
        HMENU menu = 0;
        HWND window = 0;          // the popup's window; 0 for the bar
        std::vector<RECT> items;  // screen rectangles
        RECT bounds{};            // screen rectangle of the window or the bar
        int selected = -1;
        bool system = false;  // a system menu: its choice is a WM_SYSCOMMAND
    };

    void OnMouse(const MSG& msg);
    void OnMove(POINT pt);
    void OnButtonDown(POINT pt);
    void OnButtonUp(POINT pt);
    void OnKeyDown(MSG& msg);
    int HitTest(POINT pt, int* item) const;  // the level under pt, -1 for none

    void Select(size_t level, int item);
    void SelectFirstIn(size_t level);
    void MoveInPopup(size_t level, int direction);
    void MoveAlongBar(int direction);
    bool MoveAcrossColumns(size_t level, int direction);  // false when there is no column that way
    void OpenSubmenu(size_t level, bool keyboard);
    void CloseAbove(size_t level);
    void Choose(size_t level, int item, bool keyboard);
    void Repaint(size_t level);
    void SendMenuSelect(size_t level, int item);
    void Finish();
    void FindSystemBox();
    void ShowSystemBoxSelected(bool on);

    MenuItem* ItemAt(size_t level, int item) const;
    bool IsBar(size_t level) const { return levels_[level].window == 0; }

    HWND owner_;
    bool system_;
    bool right_button_;
    std::vector<Level> levels_;
    bool done_ = false;
    bool button_down_ = false;
    bool close_on_release_ = false;  // a press on the bar item whose popup was already open
    bool by_mouse_ = false;
    WPARAM toggle_key_ = 0;  // Alt or F10, pressed while the menu was open
    bool keep_rect_set_ = false;
    RECT keep_rect_{};
    bool chosen_ = false;
    bool chosen_system_ = false;
    HMENU system_menu_ = 0;       // bar tracking: the system menu of the caption's box, if any
    RECT system_box_{};           // the box, on the screen
    bool on_system_box_ = false;  // the box is the bar's selection
    UINT chosen_id_ = 0;
    bool quit_ = false;
    WPARAM quit_code_ = 0;
};

}  // namespace menus
