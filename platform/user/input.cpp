// Input: driver events become keyboard and mouse messages for the window they belong to, at the moment
// they are retrieved (so a focus change by an earlier key decides where the next key goes).
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "a11y/a11y.h"
#include "gdi/surface.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
struct RawEvent {
    display::Event event;
    uint32_t time;
};

std::deque<RawEvent> raw;
BYTE key_state[256];  // bit 7 down, bit 0 toggled
POINT cursor{0, 0};
bool alt_alone = false;
bool alt_released_alone = false;

// The last click, for double clicks.
struct Click {
    HWND hwnd = 0;
    UINT message = 0;  // the plain down message (client or non-client)
    uint32_t time = 0;
    POINT pt{0, 0};
    bool valid = false;
} last_click;

// The characters the driver attached to recent key messages, for TranslateMessage.
struct KeyChar {
    MSG msg;
    unsigned char ch;
};
std::deque<KeyChar> key_chars;

constexpr unsigned kDoubleClickTime = 500;  // milliseconds, Windows' default

bool KeyIsDown(int vk) { return (key_state[vk & 0xFF] & 0x80) != 0; }

struct Routed {
    MSG msg{};
    Window* target = nullptr;
    int hit = HTCLIENT;
    bool drop = false;  // the event gives no message
    bool beep_and_activate = false;
    HWND modal_popup = 0;  // for a click on a window a modal popup disabled
    bool is_double = false;
    bool key = false;
    unsigned char ch = 0;
};

UINT ButtonMessage(display::EventKind kind, display::MouseButton button) {
    if (kind == display::EventKind::MouseMove) return WM_MOUSEMOVE;
    bool down = kind == display::EventKind::MouseDown;
    switch (button) {
    case display::MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case display::MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

WPARAM MouseKeys(const display::Event& e) {
    unsigned buttons = e.buttons;
    unsigned bit = e.button == display::MouseButton::Right ? 2u : e.button == display::MouseButton::Middle ? 4u : 1u;
    if (e.kind == display::EventKind::MouseDown) buttons |= bit;
    if (e.kind == display::EventKind::MouseUp) buttons &= ~bit;
    WPARAM w = 0;
    if (buttons & 1) w |= MK_LBUTTON;
    if (buttons & 2) w |= MK_RBUTTON;
    if (buttons & 4) w |= MK_MBUTTON;
    if (e.mods & display::kModShift) w |= MK_SHIFT;
    if (e.mods & display::kModCtrl) w |= MK_CONTROL;
    return w;
}

// The deepest visible window at a screen point, passing over the windows in skip (and so their children).
Window* DeepestWindowAt(Window* root, POINT pt, const std::vector<Window*>& skip = {}) {
    for (HWND c : root->children) {
        Window* w = Find(c);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (!RectContains(WindowRectOnScreen(w), pt.x, pt.y)) continue;
        if (std::find(skip.begin(), skip.end(), w) != skip.end()) continue;
        if (!(w->style & WS_MINIMIZE) && RectContains(ClientRectOnScreen(w), pt.x, pt.y)) {
            return DeepestWindowAt(w, pt, skip);
        }
        return w;
    }
    return root;
}

// The enabled popup that a disabled top-level window waits for (a modal dialog), topmost first.
HWND ModalPopupOf(Window* top) {
    for (HWND t : TopLevelWindows()) {
        Window* o = Find(t);
        if (!o || o == top || !(o->style & WS_VISIBLE) || (o->style & WS_DISABLED)) continue;
        for (Window* cur = o; cur; cur = Find(cur->owner)) {
            if (cur->owner == top->hwnd) return t;
        }
    }
    return 0;
}

void RouteMouse(const RawEvent& r, Routed* out) {
    const display::Event& e = r.event;
    POINT pt{int16_t(e.x), int16_t(e.y)};
    UINT client_msg = ButtonMessage(e.kind, e.button);
    Window* w = Find(GetCapture());
    int hit = HTCLIENT;
    if (!w) {
        w = DeepestWindowAt(Desktop(), pt);
        // HTTRANSPARENT passes the point on to the window below: a sibling under it (the controls in a
        // group box), else its parent.
        std::vector<Window*> transparent;
        for (;;) {
            if (!w || w == Desktop()) {
                out->drop = true;
                return;
            }
            Window* top = TopLevelOf(w);
            if (top && (top->style & WS_DISABLED)) {
                out->drop = true;
                out->beep_and_activate = e.kind == display::EventKind::MouseDown;
                out->modal_popup = ModalPopupOf(top);
                return;
            }
            if (w->style & WS_DISABLED) {
                out->drop = true;
                return;
            }
            hit = int(int16_t(SendTo(w, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))));
            if (hit != HTTRANSPARENT) break;
            transparent.push_back(w);
            w = DeepestWindowAt(Desktop(), pt, transparent);
        }
        if (hit == HTERROR || hit == HTNOWHERE) {
            out->drop = true;
            out->beep_and_activate = hit == HTERROR && e.kind == display::EventKind::MouseDown;
            return;
        }
    }
    out->target = w;
    out->hit = hit;
    UINT message = client_msg;
    LPARAM lp;
    WPARAM wp;
    if (hit == HTCLIENT) {
        POINT c = pt;
        ScreenToClient(w->hwnd, &c);
        lp = MAKELPARAM(c.x, c.y);
        wp = MouseKeys(e);
    } else {
        message = WM_NCMOUSEMOVE + (client_msg - WM_MOUSEMOVE);
        lp = MAKELPARAM(pt.x, pt.y);
        wp = WPARAM(hit);
    }
    if (e.kind == display::EventKind::MouseDown && last_click.valid && last_click.hwnd == w->hwnd &&
        last_click.message == message && r.time - last_click.time <= kDoubleClickTime &&
        std::abs(pt.x - last_click.pt.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(pt.y - last_click.pt.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        bool allowed = hit != HTCLIENT || (w->cls && (w->cls->style & CS_DBLCLKS));
        if (allowed) {
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            out->is_double = true;
        }
    }
    out->msg = MSG{w->hwnd, message, wp, lp, r.time, pt};
}

void RouteKey(const RawEvent& r, Routed* out) {
    const display::Event& e = r.event;
    HWND focus = GetFocus();
    Window* w = Find(focus ? focus : GetActiveWindow());
    if (!w) {
        out->drop = true;
        return;
    }
    bool down = e.kind == display::EventKind::KeyDown;
    bool alt = (e.mods & display::kModAlt) || e.vk == VK_MENU;  // each event carries the modifiers held
    bool ctrl = (e.mods & display::kModCtrl) != 0;
    bool sys = (alt && !ctrl) || e.vk == VK_F10 || !focus;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lp = 1;
    if (alt && !ctrl) lp |= 1u << 29;
    if (!down || KeyIsDown(e.vk) || e.repeat) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    out->target = w;
    out->key = true;
    out->ch = down ? e.ch : 0;
    out->msg = MSG{w->hwnd, message, WPARAM(e.vk & 0xFF), LPARAM(lp), r.time, cursor};
}

void SyncModifiers(const display::Event& e) {
    struct Mod {
        int vk;
        unsigned bit;
    } mods[] = {{VK_SHIFT, display::kModShift}, {VK_CONTROL, display::kModCtrl}, {VK_MENU, display::kModAlt}};
    for (const Mod& m : mods) {
        bool is_this_key = e.vk == m.vk &&
                           (e.kind == display::EventKind::KeyDown || e.kind == display::EventKind::KeyUp);
        bool down = is_this_key ? e.kind == display::EventKind::KeyDown : (e.mods & m.bit) != 0;
        SetKeyDown(m.vk, down);
    }
}

// What taking an event changes: key states, the cursor, double-click memory, activation by a click.
// Returns false when the click activated a window that eats it.
bool Apply(const RawEvent& r, Routed* routed) {
    const display::Event& e = r.event;
    SyncModifiers(e);
    if (e.kind == display::EventKind::KeyDown || e.kind == display::EventKind::KeyUp) {
        bool down = e.kind == display::EventKind::KeyDown;
        if (e.vk != VK_SHIFT && e.vk != VK_CONTROL && e.vk != VK_MENU) SetKeyDown(e.vk, down);
        if (e.vk == VK_MENU) {
            if (down && !e.repeat) alt_alone = true;
            alt_released_alone = !down && alt_alone;
            if (!down) alt_alone = false;
        } else {
            if (down) alt_alone = false;
            alt_released_alone = false;
        }
        if (routed->key && routed->ch) {
            key_chars.push_back(KeyChar{routed->msg, routed->ch});
            if (key_chars.size() > 16) key_chars.pop_front();
        }
        return true;
    }
    cursor = POINT{int16_t(e.x), int16_t(e.y)};
    if (e.kind == display::EventKind::MouseDown || e.kind == display::EventKind::MouseUp) {
        int vk = e.button == display::MouseButton::Right    ? VK_RBUTTON
                 : e.button == display::MouseButton::Middle ? VK_MBUTTON
                                                            : VK_LBUTTON;
        SetKeyDown(vk, e.kind == display::EventKind::MouseDown);
        alt_alone = false;
    }
    if (routed->beep_and_activate) {
        MessageBeep(0);
        if (routed->modal_popup) ActivateWindow(routed->modal_popup, WA_CLICKACTIVE);
    }
    if (routed->drop || !routed->target) return false;
    HWND h = routed->target->hwnd;
    if (GetCapture() == 0) {
        SendTo(routed->target, WM_SETCURSOR, h, MAKELPARAM(routed->hit, routed->msg.message));
    }
    if (e.kind == display::EventKind::MouseDown) {
        Window* w = Find(h);
        UINT plain = routed->msg.message;
        if (routed->is_double) plain -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        if (routed->is_double) {
            last_click.valid = false;
        } else {
            last_click = Click{h, plain, r.time, routed->msg.pt, true};
        }
        // A press on a child tells its parents, up to the top-level window.
        for (Window* c = w; c && (c->style & WS_CHILD) && !(c->exstyle & WS_EX_NOPARENTNOTIFY);) {
            Window* p = Find(c->parent);
            if (!p) break;
            POINT pt = routed->msg.pt;
            ScreenToClient(p->hwnd, &pt);
            HWND ph = p->hwnd;
            SendTo(p, WM_PARENTNOTIFY, WPARAM(plain), MAKELPARAM(pt.x, pt.y));
            if (!Find(h)) return false;
            c = Find(ph);
        }
        if (!(w = Find(h))) return false;
        Window* top = w ? TopLevelOf(w) : nullptr;
        if (top && top->hwnd != GetActiveWindow()) {
            LRESULT ma = SendTo(w, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(routed->hit, plain));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
                if (Find(top->hwnd)) ActivateWindow(top->hwnd, WA_CLICKACTIVE);
            }
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        }
        if (!Find(h)) return false;
    }
    return true;
}
}  // namespace

namespace {
// Windows 3.1 has no wheel: a turn scrolls the window under the pointer that has a vertical scroll bar,
// three lines a notch, as if its arrows were clicked.
void ScrollByWheel(const display::Event& e) {
    POINT pt{int16_t(e.x), int16_t(e.y)};
    Window* w = DeepestWindowAt(Desktop(), pt);
    while (w && w != Desktop() && !(w->style & WS_VSCROLL)) w = Find(w->parent);
    if (!w || w == Desktop() || (w->style & WS_DISABLED) || e.wheel == 0) return;
    WPARAM code = e.wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
    int lines = 3 * (e.wheel > 0 ? e.wheel : -e.wheel);
    for (int i = 0; i < lines && i < 30; ++i) PostMessage(w->hwnd, WM_VSCROLL, code, 0);
    PostMessage(w->hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
}
}  // namespace

namespace {
bool IsKey(const display::Event& e) {
    return e.kind == display::EventKind::KeyDown || e.kind == display::EventKind::KeyUp;
}

// Each key goes to the screen reader before the program, as a toolkit's keys do (nothing without one).
bool OfferedToScreenReader(const display::Event& e) {
    a11y::Key key{e.kind == display::EventKind::KeyDown ? 1 : 0,
                  e.vk,
                  e.ch,
                  (e.mods & display::kModShift) ? 1 : 0,
                  (e.mods & display::kModCtrl) ? 1 : 0,
                  (e.mods & display::kModAlt) ? 1 : 0,
                  e.scancode,
                  unsigned(Now())};
    return a11y::KeyOffered(key);
}
}  // namespace

void PullDriverEvents(int timeout_ms) {
    display::DisplayDriver* driver = display::Current();
    if (!driver || !driver->wait_event) return;
    display::Event e;
    // The accessibility bridge answers the bus while the program waits (its time-out may be shorter).
    bool waits = timeout_ms != 0;
    if (waits) timeout_ms = a11y::BeforeWait(timeout_ms);
    bool got = driver->wait_event(&e, timeout_ms);
    if (waits) a11y::AfterWait();
    while (got) {
        if (e.kind == display::EventKind::Resize) {
            if (e.width > 0 && e.height > 0) ScreenResized(e.width, e.height);
        } else if (e.kind == display::EventKind::HostFocus) {
            a11y::HostFocusChanged(e.focused != 0);  // the screen reader follows the host's window switches
        } else if (e.kind == display::EventKind::MouseWheel) {
            ScrollByWheel(e);
        } else if (IsKey(e) && OfferedToScreenReader(e)) {
            // The screen reader took the key (a command of its own): the program never sees it.
        } else if (e.kind != display::EventKind::None) {
            raw.push_back(RawEvent{e, Now()});
        }
        got = driver->wait_event(&e, 0);
    }
}

bool HaveInput() { return !raw.empty(); }

void ClearInput() {
    raw.clear();
    key_chars.clear();
    for (BYTE& k : key_state) k = 0;
    last_click = Click{};
    alt_alone = alt_released_alone = false;
}

void SetKeyDown(int vk, bool down) {
    BYTE& k = key_state[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = BYTE(down ? (k | 0x80) : (k & ~0x80));
}

bool AltReleasedAlone() { return alt_released_alone; }

namespace {
Window* RootOwner(Window* w) {
    while (w && w->owner && Find(w->owner)) w = Find(w->owner);
    return w;
}

// The host window was closed: the program's main window closes, as from its system menu. That is the
// active window, or the window that owns it (a dialog open over the main window does not keep the
// program alive). A window standing for a program of its own (the help viewer) is not the program's:
// with it active, the topmost visible window of the program closes.
Window* QuitTarget() {
    Window* active = RootOwner(Find(GetActiveWindow()));
    Window* target = active && !active->own_task ? active : nullptr;
    if (!target) {
        for (HWND t : TopLevelWindows()) {
            Window* o = RootOwner(Find(t));
            if (o && (o->style & WS_VISIBLE) && !o->own_task) {
                target = o;
                break;
            }
        }
    }
    if (!target) target = active;  // nothing of the program is left to close but that window
    return target;
}

void CloseOnQuit() {
    if (Window* target = QuitTarget()) SendTo(target, WM_CLOSE, 0, 0);
}

// The session ends: the program's main window is asked whether it may end (WM_QUERYENDSESSION) and
// told the answer (WM_ENDSESSION). A window that may end and is still there closes as after its close
// box, so a program that knows nothing of sessions ends as it always did.
void EndSessionOnQuit() {
    Window* target = QuitTarget();
    if (!target) return;
    const HWND hwnd = target->hwnd;
    const BOOL ends = SendTo(target, WM_QUERYENDSESSION, 0, 0) != 0;
    if (Window* w = Find(hwnd)) SendTo(w, WM_ENDSESSION, ends, 0);
    if (Window* w = ends ? Find(hwnd) : nullptr) SendTo(w, WM_CLOSE, 0, 0);
}
}  // namespace

bool NextInputMessage(MSG* msg, bool remove, HWND filter, UINT first, UINT last) {
    // The first event that gives a matching message; earlier ones for other windows wait their turn.
    for (size_t i = 0; i < raw.size();) {
        RawEvent r = raw[i];
        if (r.event.kind == display::EventKind::Quit || r.event.kind == display::EventKind::EndSession) {
            if (i != 0) return false;  // the close waits until the input before it is taken
            raw.pop_front();
            if (r.event.kind == display::EventKind::Quit) CloseOnQuit();
            else EndSessionOnQuit();
            continue;
        }
        Routed routed;
        bool is_key = r.event.kind == display::EventKind::KeyDown || r.event.kind == display::EventKind::KeyUp;
        if (is_key) {
            RouteKey(r, &routed);
        } else {
            RouteMouse(r, &routed);
        }
        if (routed.drop) {
            if (i == 0) {
                raw.pop_front();
                Apply(r, &routed);
            } else {
                ++i;
            }
            continue;
        }
        const MSG& m = routed.msg;
        bool match = (!filter || m.hwnd == filter || IsChild(filter, m.hwnd)) &&
                     ((first == 0 && last == 0) || (m.message >= first && m.message <= last));
        if (!match) {
            ++i;
            continue;
        }
        if (!remove) {
            *msg = m;
            return true;
        }
        raw.erase(raw.begin() + long(i));
        if (!Apply(r, &routed)) continue;
        *msg = routed.msg;
        return true;
    }
    return false;
}

}  // namespace user

using namespace user;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    unsigned char ch = 0;
    for (auto it = key_chars.rbegin(); it != key_chars.rend(); ++it) {
        const MSG& m = it->msg;
        if (m.hwnd == msg->hwnd && m.message == msg->message && m.wParam == msg->wParam && m.lParam == msg->lParam &&
            m.time == msg->time) {
            ch = it->ch;
            break;
        }
    }
    bool alt = (msg->lParam & (1 << 29)) != 0;
    if (!ch && msg->message == WM_SYSKEYDOWN && alt) {
        // Alt+key types no character of its own: the key's letter makes the WM_SYSCHAR.
        int vk = msg->wParam;
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (vk >= 'A' && vk <= 'Z') ch = (unsigned char)(shift ? vk : vk - 'A' + 'a');
        if (vk >= '0' && vk <= '9') ch = (unsigned char)vk;
        if (vk == VK_SPACE) ch = ' ';
        if (vk == VK_RETURN) ch = '\r';
        if (vk == VK_BACK) ch = 8;
    }
    if (!ch) return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    PostMessage(msg->hwnd, message, ch, msg->lParam);
    return TRUE;
}

int16_t GetKeyState(int vk) {
    BYTE k = key_state[vk & 0xFF];
    return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int16_t GetAsyncKeyState(int vk) { return int16_t(KeyIsDown(vk) ? 0x8000 : 0); }

void GetCursorPos(POINT* pt) {
    if (pt) *pt = cursor;
}

void SetCursorPos(int x, int y) { cursor = POINT{int16_t(x), int16_t(y)}; }

int ShowCursor(BOOL show) {
    static int count = 0;
    count += show ? 1 : -1;
    return count;
}

UINT GetDoubleClickTime() { return kDoubleClickTime; }
