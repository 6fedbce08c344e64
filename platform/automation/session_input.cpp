// The harness's Session: input as a user gives it, one driver event at a time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "automation/session_impl.h"
#include "display/keymap.h"
#include "display/text_input.h"
#include "user/user_internal.h"

namespace automation {

namespace {

// Two clicks closer than this in time and place pair into a double click; the harness lets this much
// virtual time pass between single clicks at one place, as a user's hand would.
constexpr uint32_t kDoubleClickMs = 500;
// Applies to x and y separately, in pixels: 4 away still counts as the same place, 5 does not.
constexpr int kDoubleClickDistance = 4;
// A drag moves in several steps so that the program sees motion with the button held, not one
// jump.
constexpr int kDragSteps = 4;

// The bits must match those of display::Event::buttons; None gives 0 and so changes nothing in the
// held set.
unsigned ButtonBit(display::MouseButton button) {
    switch (button) {
    case display::MouseButton::Left: return 1u;
    case display::MouseButton::Right: return 2u;
    case display::MouseButton::Middle: return 4u;
    default: return 0u;
    }
}

// Ties an event's modifier bit to the key that sets it. The table's order is the order of
// pressing, and KeyUp walks it backwards by fixed indices, so a new entry needs a change there
// too.
struct Modifier {
    unsigned bit;
    int vk;
};
constexpr Modifier kModifiers[] = {
    {display::kModShift, VK_SHIFT}, {display::kModCtrl, VK_CONTROL}, {display::kModAlt, VK_MENU}};

// A menu item's text as the harness matches it: without "&" marks and without the part after a tab.
std::string PlainItemText(HMENU menu, int pos) {
    char text[256] = "";
    GetMenuString(menu, UINT(pos), text, sizeof text, MF_BYPOSITION);
    std::string plain;
    for (const char* p = text; *p && *p != '\t'; ++p) {
        // A single "&" only marks the next letter and is dropped, while "&&" stands for one real
        // "&": "Save &As\tF12" becomes "Save As" and "R&&D" becomes "R&D".
        if (*p == '&' && p[1] != '&') continue;
        if (*p == '&') ++p;
        plain += *p;
    }
    return ToUtf8(plain);
}

// The match is exact, including case and trailing dots, and the first of two equal items wins. The
// result is a position, not a command id, or -1.
int FindItem(HMENU menu, const std::string& text) {
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        if (PlainItemText(menu, pos) == text) return pos;
    }
    return -1;
}

std::string ItemList(HMENU menu) {
    std::string list;
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) list += (pos ? ", \"" : "\"") + PlainItemText(menu, pos) + "\"";
    return list;
}

// Turns a point in the window's client area into the screen coordinates that mouse events carry.
POINT ClientPoint(HWND hwnd, int x, int y) {
    POINT pt = {int16_t(x), int16_t(y)};
    ClientToScreen(hwnd, &pt);
    return pt;
}

POINT Centre(const RECT& r) { return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

}  // namespace

void Session::MoveMouse(int x, int y) {
    Impl& s = *impl_;
    display::Event e;
    e.kind = display::EventKind::MouseMove;
    e.x = x;
    e.y = y;
    e.buttons = s.buttons;
    e.mods = s.mods;
    // The place is remembered because PressButton takes no coordinates and presses wherever the
    // last move ended.
    s.mouse_x = x;
    s.mouse_y = y;
    s.Give(e, "moving the mouse to " + std::to_string(x) + "," + std::to_string(y));
}

namespace {

// buttons is the held set after the change: callers add the bit before a MouseDown and clear it
// before a MouseUp.
display::Event ButtonEvent(display::EventKind kind, int x, int y, display::MouseButton button, unsigned buttons,
                           unsigned mods) {
    display::Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons;
    e.mods = mods;
    return e;
}

}  // namespace

// Presses and releases a button where the mouse is; a second press soon after at the same place is
// the second half of a double click, unless paired is false, when time passes first.
void Session::Impl::PressButton(Session& session, display::MouseButton button, bool paired) {
    Impl& s = *this;
    uint32_t now = display::headless::Now();
    // Only a click of the same button can pair with this one, so a right click after a left one
    // needs no wait.
    bool near = s.clicked && s.click_button == button && std::abs(s.mouse_x - s.click_x) <= kDoubleClickDistance &&
                std::abs(s.mouse_y - s.click_y) <= kDoubleClickDistance;
    // The wait ends 1 ms past the limit. With the last click at 1000 and now at 1200, it lasts 500
    // + 1 - 200 = 301 ms and the press falls at 1501, 501 ms later.
    if (!paired && near && now - s.click_time <= kDoubleClickMs)
        session.Wait(int(kDoubleClickMs + 1 - (now - s.click_time)));
    std::string where = std::to_string(s.mouse_x) + "," + std::to_string(s.mouse_y);
    s.buttons |= ButtonBit(button);
    s.Give(ButtonEvent(display::EventKind::MouseDown, s.mouse_x, s.mouse_y, button, s.buttons, s.mods),
           "pressing a mouse button at " + where);
    s.buttons &= ~ButtonBit(button);
    s.Give(ButtonEvent(display::EventKind::MouseUp, s.mouse_x, s.mouse_y, button, s.buttons, s.mods),
           "releasing a mouse button at " + where);
    s.clicked = true;
    s.click_button = button;
    s.click_x = s.mouse_x;
    s.click_y = s.mouse_y;
    // Read after the release, as a wait or the turns above may have moved the clock on from the
    // value in now.
    s.click_time = display::headless::Now();
}

void Session::ClickAt(int x, int y, display::MouseButton button) {
    MoveMouse(x, y);
    impl_->PressButton(*this, button, false);
}

void Session::DoubleClickAt(int x, int y) {
    MoveMouse(x, y);
    // The first press is unpaired, so it cannot join an earlier click at this place; the second
    // follows with no wait and completes the double click.
    impl_->PressButton(*this, display::MouseButton::Left, false);
    impl_->PressButton(*this, display::MouseButton::Left, true);
}

// A window a failed lookup left at 0 gets no input: the failure is reported already.
void Session::Click(HWND hwnd) {
    if (!hwnd) return;
    POINT c = Centre(ClientScreenRect(hwnd));
    ClickAt(c.x, c.y);
}

void Session::Click(HWND hwnd, int x, int y) {
    if (!hwnd) return;
    POINT pt = ClientPoint(hwnd, x, y);
    ClickAt(pt.x, pt.y);
}

void Session::DoubleClick(HWND hwnd) {
    if (!hwnd) return;
    POINT c = Centre(ClientScreenRect(hwnd));
    DoubleClickAt(c.x, c.y);
}

void Session::DoubleClick(HWND hwnd, int x, int y) {
    if (!hwnd) return;
    POINT pt = ClientPoint(hwnd, x, y);
    DoubleClickAt(pt.x, pt.y);
}

// Control has already failed the test when it returns 0, so nothing more is reported here.
void Session::ClickControl(HWND dialog, int id) {
    HWND control = Control(dialog, id);
    if (control) Click(control);
}

void Session::Drag(int x1, int y1, int x2, int y2) {
    Impl& s = *impl_;
    MoveMouse(x1, y1);
    s.buttons |= 1;
    s.Give(ButtonEvent(display::EventKind::MouseDown, x1, y1, display::MouseButton::Left, s.buttons, s.mods),
           "starting a drag");
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the end point: from 10
        // to 31 the moves go to 15, 20, 25 and 31.
        MoveMouse(x1 + (x2 - x1) * step / kDragSteps, y1 + (y2 - y1) * step / kDragSteps);
    }
    s.buttons &= ~1u;
    s.Give(ButtonEvent(display::EventKind::MouseUp, x2, y2, display::MouseButton::Left, s.buttons, s.mods),
           "ending a drag");
    // Forgets the last click, so a click after the drag does not wait for an earlier one to age.
    s.clicked = false;
}

namespace {

// ch is the byte the key types, 0 for modifiers and releases; vk is 0 for a character whose key is
// not known.
display::Event KeyEvent(display::EventKind kind, int vk, unsigned char ch, unsigned mods) {
    display::Event e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    e.mods = mods;
    return e;
}

std::string KeyName(int vk) {
    char name[16];
    std::snprintf(name, sizeof name, "key 0x%02X", vk);
    return name;
}

}  // namespace

// Presses the missing modifiers first, then the key, each as an event with a turn of its own.
// Modifiers already held are not pressed again, and they stay held until a KeyUp releases them.
void Session::KeyDown(int vk, unsigned mods) {
    Impl& s = *impl_;
    for (const Modifier& m : kModifiers) {
        if ((mods & m.bit) && !(s.mods & m.bit)) {
            // The bit is set before the event is built, so the modifier's own key-down already
            // reports it as held.
            s.mods |= m.bit;
            s.Give(KeyEvent(display::EventKind::KeyDown, m.vk, 0, s.mods), "pressing " + KeyName(m.vk));
        }
    }
    for (const Modifier& m : kModifiers) {
        if (vk == m.vk) {
            // A modifier given both as vk and in mods was pressed by the loop above, so it gets
            // one event, not two.
            if (!(s.mods & m.bit)) {
                s.mods |= m.bit;
                s.Give(KeyEvent(display::EventKind::KeyDown, vk, 0, s.mods), "pressing " + KeyName(vk));
            }
            return;
        }
    }
    // The character is looked up with all the modifiers now held, not just those passed in this
    // call.
    s.Give(KeyEvent(display::EventKind::KeyDown, vk, display::CharForKey(vk, s.mods), s.mods),
           "pressing " + KeyName(vk));
}

// mods names the modifiers to let go after the key. The key comes up first, so its release still
// reports them as held.
void Session::KeyUp(int vk, unsigned mods) {
    Impl& s = *impl_;
    bool modifier_key = false;
    for (const Modifier& m : kModifiers) {
        if (vk == m.vk) {
            modifier_key = true;
            s.mods &= ~m.bit;
        }
    }
    s.Give(KeyEvent(display::EventKind::KeyUp, vk, 0, s.mods), "releasing " + KeyName(vk));
    if (modifier_key) return;
    // Releases in the reverse of the order KeyDown pressed: Alt, Ctrl, Shift.
    for (int i = 2; i >= 0; --i) {
        const Modifier& m = kModifiers[i];
        if ((mods & m.bit) && (s.mods & m.bit)) {
            s.mods &= ~m.bit;
            s.Give(KeyEvent(display::EventKind::KeyUp, m.vk, 0, s.mods), "releasing " + KeyName(m.vk));
        }
    }
}

void Session::Press(int vk, unsigned mods) {
    // Only the modifiers this press adds are released after it.
    unsigned added = mods & ~impl_->mods;
    KeyDown(vk, mods);
    KeyUp(vk, added);
}

void Session::Type(const std::string& text) {
    Impl& s = *impl_;
    std::string ansi;
    // The whole text is converted before the first key, so text that cannot be typed fails the
    // test with no part of it entered.
    if (!ToAnsi(text, &ansi)) {
        ADD_FAILURE() << "\"" << text << "\" cannot be typed: it is not UTF-8 text of the code page's characters";
        return;
    }
    for (char c : ansi) {
        unsigned char ch = static_cast<unsigned char>(c);
        int vk = 0;
        bool shift = false;
        // Shift is pressed and released around each character that needs it, unless the test
        // already holds it.
        if (display::KeyForChar(ch, &vk, &shift)) {
            Press(vk, shift ? display::kModShift : 0);
        } else {
            // A character of another layout: its key is unknown here, as a foreign key's is to the sdl driver.
            s.Give(KeyEvent(display::EventKind::KeyDown, 0, ch, s.mods), "typing a character");
            s.Give(KeyEvent(display::EventKind::KeyUp, 0, 0, s.mods), "typing a character");
        }
    }
}

void Session::TypeText(const std::string& utf8) {
    Impl& s = *impl_;
    std::vector<display::Event> events;
    // The beep does not stop the typing: the events that were made are still given below.
    if (display::TextInputEvents(utf8.c_str(), s.mods, &events) > 0 && display::Current())
        display::Current()->beep(MB_OK);
    for (const display::Event& event : events) s.Give(event, "typing text");
}

// Walks the path by clicking: the first name on the menu bar, each later one in the popup then
// open. A click returns once the program waits for input again, so the next popup can be looked up
// at once. A missing item fails the test and ends the walk.
void Session::ChooseMenu(HWND window, std::initializer_list<std::string> path) {
    if (impl_->broken || !window || path.size() == 0) return;
    HMENU bar = GetMenu(window);
    auto it = path.begin();
    int pos = bar ? FindItem(bar, *it) : -1;
    RECT r;
    if (pos < 0 || !user::MenuBarItemScreenRect(window, pos, &r)) {
        ADD_FAILURE() << "the menu bar of window 0x" << std::hex << window << std::dec << " has no item \"" << *it
                      << "\"" << (bar ? "; it has " + ItemList(bar) : std::string("; it has no menu"));
        return;
    }
    POINT c = Centre(r);
    ClickAt(c.x, c.y);
    for (++it; it != path.end(); ++it) {
        HMENU popup = user::OpenPopupMenu();
        pos = popup ? FindItem(popup, *it) : -1;
        if (pos < 0 || !user::OpenPopupItemScreenRect(pos, &r)) {
            ADD_FAILURE() << "no open menu has an item \"" << *it << "\""
                          << (popup ? "; the open one has " + ItemList(popup) : std::string("; no menu is open"));
            // Backs out of the open menus, one Escape per level and at most four, so that a failed
            // choice does not leave the program in its menu.
            for (int i = 0; i < 4 && user::OpenPopupMenu(); ++i) Press(VK_ESCAPE);
            return;
        }
        c = Centre(r);
        ClickAt(c.x, c.y);
    }
}

// Returns when the program next waits for input, which need not mean that it has ended; Running()
// tells.
void Session::CloseHostWindow() {
    display::Event e;
    e.kind = display::EventKind::Quit;
    impl_->Give(e, "closing the host window");
}

void Session::EndSession() {
    display::Event e;
    e.kind = display::EventKind::EndSession;
    impl_->Give(e, "ending the session");
}

}  // namespace automation
