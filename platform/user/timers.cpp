// Timers on the driver's clock: WM_TIMER messages or timer procedures, one message per due timer.
#include <algorithm>
#include <vector>

#include "user/core.h"
#include "user/user_internal.h"

namespace user {

namespace {
struct Timer {
    HWND hwnd;
    UINT id;
    UINT elapse;
    TIMERPROC proc;
    // Absolute tick at which the timer fires next; it wraps, so compare it by difference.
    uint32_t due;
};
// Holds at most one timer for a pair of hwnd and id, because SetTimer replaces a match in place.
std::vector<Timer> timers;
UINT next_free_id = 1;

// Ticks wrap at 32 bits: compare by difference.
bool IsDue(uint32_t due, uint32_t now) { return int32_t(now - due) >= 0; }
}  // namespace

bool NextTimerMessage(MSG* msg, bool remove, HWND filter) {
    uint32_t now = Now();
    Timer* best = nullptr;
    for (Timer& t : timers) {
        if (filter && t.hwnd != filter) continue;
        if (!IsDue(t.due, now)) continue;
        // Picks the timer that has waited longest, across the wrap too: a due of 0xFFFFFFF0 less
        // one of 0x10 is -32, hence earlier.
        if (!best || int32_t(t.due - best->due) < 0) best = &t;
    }
    if (!best) return false;
    *msg = MSG{best->hwnd, WM_TIMER,   WPARAM(best->id), LPARAM(reinterpret_cast<intptr_t>(best->proc)),
               now,        POINT{0, 0}};
    GetCursorPos(&msg->pt);
    // Counts from now and not from the old due time: a 100 ms timer due at 1000 but fetched at
    // 1350 gives one message and is next due at 1450. Without remove the timer stays due and is
    // found again.
    if (remove) best->due = now + best->elapse;  // late timers do not pile up
    return true;
}

bool IsTimerProc(TIMERPROC proc) {
    return proc && std::any_of(timers.begin(), timers.end(), [proc](const Timer& t) { return t.proc == proc; });
}

// Gives -1 when there are no timers and 0 when one is already due, so callers must keep the two
// apart.
int MillisecondsToNextTimer() {
    if (timers.empty()) return -1;
    uint32_t now = Now();
    int best = -1;
    for (const Timer& t : timers) {
        int wait = IsDue(t.due, now) ? 0 : int(t.due - now);
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

void KillTimersOf(HWND hwnd) {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

void ClearTimers() {
    timers.clear();
    next_free_id = 1;
}

}  // namespace user

using namespace user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) return 0;
    // With neither a window nor a procedure, nothing could receive the timer.
    if (!hwnd && !proc) return 0;
    // An interval of 0 would make the timer due again the moment it is fetched.
    if (elapse_ms == 0) elapse_ms = 1;
    if (!hwnd) {
        // A timer without a window gets an id of its own.
        for (bool taken = true; taken;) {
            id = next_free_id++;
            // Skips 0 when the counter wraps, because SetTimer returns 0 for failure.
            if (next_free_id == 0) next_free_id = 1;
            taken = std::any_of(timers.begin(), timers.end(), [id](const Timer& t) { return !t.hwnd && t.id == id; });
        }
    }
    uint32_t due = Now() + elapse_ms;
    for (Timer& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            // Setting an existing timer again replaces its interval and procedure and restarts its
            // wait.
            t = Timer{hwnd, id, elapse_ms, proc, due};
            return hwnd ? TRUE : id;
        }
    }
    timers.push_back(Timer{hwnd, id, elapse_ms, proc, due});
    // A window's timer may have id 0; TRUE is returned then, so that it does not look like a
    // failure.
    return hwnd ? (id ? id : TRUE) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
