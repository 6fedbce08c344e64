// The message queue: sending, posting, retrieving in Windows' order, dispatching.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <thread>

#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

namespace {
std::deque<MSG> posted;
bool quit_pending = false;
int quit_code = 0;
DWORD last_time = 0;
POINT last_pos{0, 0};
int send_depth = 0;
const int kPaintsBeforeFirstFrame = 64;  // at most so many retrievals skip the host's events at start
int paints_before_first_frame = kPaintsBeforeFirstFrame;

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

bool RangeHas(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

void Stamp(MSG* msg) {
    msg->time = Now();
    POINT pt;
    GetCursorPos(&pt);
    msg->pt = pt;
}

// One retrieval in Windows' order. wait: block on the driver when there is nothing.
bool Retrieve(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool wait) {
    for (;;) {
        RunSystemTimers();
        for (auto it = posted.begin(); it != posted.end(); ++it) {
            if (!Matches(*it, hwnd, first, last)) continue;
            *msg = *it;
            if (remove) posted.erase(it);
            return true;
        }
        if (quit_pending) {
            *msg = MSG{0, WM_QUIT, WPARAM(quit_code), 0, Now(), last_pos};
            if (remove) quit_pending = false;
            return true;
        }
        // What is painted is shown before the host's events are read: reading them can take a while,
        // and the picture should not wait for that. Until the first frame is shown, windows are
        // painted before the host's events are read at all: the first ones (the window mapped and
        // focused, the pointer entering) cost the driver several round trips to the display server,
        // and nothing a user did can be among them before they see the window. (A bound keeps a
        // window that never stops asking to be painted from holding the host's events back.)
        if (posted.empty()) PresentIfAllPainted();
        if (!FirstFrameShown() && paints_before_first_frame > 0 && !AllPainted()) --paints_before_first_frame;
        else PullDriverEvents(0);
        if (NextInputMessage(msg, remove, hwnd, first, last)) return true;
        if (!posted.empty() || quit_pending) continue;  // input handling may have posted (a Quit event)
        if (RangeHas(WM_PAINT, first, last)) {
            PaintDesktopIfNeeded();
            HWND h = NextWindowToPaint();
            if (h && (!hwnd || h == hwnd || IsChild(hwnd, h))) {
                if (PrepareNextPaint(Find(h))) {
                    *msg = MSG{h, WM_PAINT, 0, 0, 0, POINT{0, 0}};
                    Stamp(msg);
                    return true;
                }
                continue;  // only the frame needed painting; look again
            }
        }
        if (RangeHas(WM_TIMER, first, last) && NextTimerMessage(msg, remove, hwnd)) return true;
        if (!posted.empty() || quit_pending) continue;
        if (!wait) return false;
        display::DisplayDriver* driver = display::Current();
        PresentScreen();
        int timeout = MillisecondsToNextTimer();
        int blink = CaretBlinkDue();
        if (blink >= 0 && (timeout < 0 || blink < timeout)) timeout = blink;
        if (!driver || !driver->wait_event) {
            if (timeout < 0) return false;  // nothing can ever arrive
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            continue;
        }
        PullDriverEvents(timeout);
    }
}
}  // namespace

uint32_t Now() {
    display::DisplayDriver* driver = display::Current();
    if (driver && driver->ticks) return driver->ticks();
    return GetTickCount();
}

LRESULT SendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w || !w->proc) return 0;
    ++send_depth;
    LRESULT r = w->proc(w->hwnd, msg, wp, lp);
    --send_depth;
    return r;
}

void DropMessagesFor(HWND hwnd) {
    posted.erase(std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
}

void ClearQueue() {
    posted.clear();
    quit_pending = false;
    quit_code = 0;
    paints_before_first_frame = kPaintsBeforeFirstFrame;
}

void RunModalLoop(HWND modal, const std::function<bool()>& done) {
    MSG msg;
    while (!done()) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (modal && IsWindow(modal) && IsDialogWindow(modal) && IsDialogMessage(modal, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace user

using namespace user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND t : TopLevelWindows()) {
            if (Window* w = Find(t)) SendTo(w, message, wparam, lparam);
        }
        return 0;
    }
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return 0;
    return SendTo(w, message, wparam, lparam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND t : TopLevelWindows()) PostMessage(t, message, wparam, lparam);
        return TRUE;
    }
    if (hwnd && !Find(hwnd)) return FALSE;
    MSG m{hwnd, message, wparam, lparam, 0, POINT{0, 0}};
    Stamp(&m);
    posted.push_back(m);
    return TRUE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wparam, LPARAM lparam) {
    if (task != GetCurrentTask()) return FALSE;
    return PostMessage(0, message, wparam, lparam);
}

void PostQuitMessage(int code) {
    quit_pending = true;
    quit_code = code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    MSG local;
    if (!msg) msg = &local;
    if (!Retrieve(msg, hwnd, first, last, true, true)) {
        *msg = MSG{0, WM_QUIT, 0, 0, Now(), last_pos};
    }
    last_time = msg->time;
    last_pos = msg->pt;
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    MSG local;
    if (!msg) msg = &local;
    if (!Retrieve(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false)) {
        PresentScreen();  // a program busy in a PeekMessage loop still shows what it drew
        return FALSE;
    }
    if (remove & PM_REMOVE) {
        last_time = msg->time;
        last_pos = msg->pt;
    }
    return TRUE;
}

BOOL WaitMessage() {
    MSG msg;
    // Waits until something can be retrieved, leaving it in the queue.
    if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) return TRUE;
    for (;;) {
        display::DisplayDriver* driver = display::Current();
        if (!driver || !driver->wait_event) return FALSE;
        PresentScreen();
        int timeout = MillisecondsToNextTimer();
        PullDriverEvents(timeout);
        if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) return TRUE;
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (IsTimerProc(proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    Window* w = Find(msg->hwnd);
    if (!w || w == Desktop()) return 0;
    return SendTo(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!proc) return 0;
    return proc(hwnd, message, wparam, lparam);
}

DWORD GetMessagePos() { return DWORD(MAKELONG(last_pos.x, last_pos.y)); }

LONG GetMessageTime() { return LONG(last_time); }

BOOL InSendMessage() { return FALSE; }  // one thread: no message comes from another task

BOOL GetInputState() {
    PullDriverEvents(0);
    return HaveInput() ? TRUE : FALSE;
}

UINT RegisterWindowMessage(LPCSTR name) {
    static std::map<std::string, UINT> names;
    if (!name || !*name) return 0;
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    UINT id = UINT(0xC000 + names.size());
    if (id < 0xC000) return 0;
    names[key] = id;
    return id;
}

HTASK GetCurrentTask() { return 1; }
