#include "a11y/wait.h"

#include <glib.h>
#include <poll.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "a11y/bridge.h"
#include "a11y/events.h"

namespace a11y {

namespace {

GMainContext* context = nullptr;
gint priority = 0;
std::vector<GPollFD> fds;  // what the context asked to watch this round
bool in_round = false;     // between BeforeWait and AfterWait

// The watch thread and what it shares with USER's thread. Never destroyed: a program may end through
// exit() while the bridge runs, and destroying the condition the watcher waits on would hang the
// ending (and a joinable thread's destructor would abort it).
std::thread& watcher = *new std::thread;
std::mutex& mutex = *new std::mutex;
std::condition_variable& changed = *new std::condition_variable;
std::vector<pollfd> watched;  // guarded by mutex
bool armed = false;           // a round to watch was handed over
bool polling = false;         // the watcher is in poll for it
bool cancelled = false;       // USER's wait is over: the round is not to be watched any longer
bool quitting = false;
int interrupt[2] = {-1, -1};  // a pipe: USER's thread ends the watcher's poll through it

void DrainInterrupt() {
    char drain[16];
    while (read(interrupt[0], drain, sizeof drain) > 0) {
    }
}

void Watch() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [] { return armed || quitting; });
        if (quitting) return;
        if (cancelled) {  // USER's wait ended before the watch began
            armed = false;
            changed.notify_all();
            continue;
        }
        DrainInterrupt();  // a late interrupt meant for the round before
        polling = true;
        std::vector<pollfd> list = watched;
        lock.unlock();
        list.push_back(pollfd{interrupt[0], POLLIN, 0});
        int got = poll(list.data(), nfds_t(list.size()), -1);
        bool interrupted = list.back().revents != 0;
        list.pop_back();
        lock.lock();
        polling = false;
        if (got > 0 && !interrupted) CurrentHost().wake();
        watched = list;
        armed = false;
        changed.notify_all();
    }
}

// Dispatches what is ready now, without waiting.
void DispatchReady() {
    for (int round = 0; round < 64 && g_main_context_iteration(context, FALSE); ++round) {
    }
}

}  // namespace

bool StartWaiting() {
    context = g_main_context_default();
    if (!g_main_context_acquire(context)) return false;
    if (pipe(interrupt) != 0) {
        g_main_context_release(context);
        return false;
    }
    for (int fd : interrupt) {
        int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    quitting = false;
    watcher = std::thread(Watch);
    return true;
}

void StopWaiting() {
    if (!context) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    changed.notify_all();
    if (interrupt[1] >= 0 && write(interrupt[1], "q", 1) < 0) {
    }
    if (watcher.joinable()) watcher.join();
    for (int& fd : interrupt) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    DispatchReady();
    g_main_context_release(context);
    context = nullptr;
    in_round = false;
}

int BeforeWait(int timeout_ms) {
    if (!Running() || !context || in_round) return timeout_ms;
    DispatchReady();
    TellIdleChanges();
    gboolean ready = g_main_context_prepare(context, &priority);
    gint glib_timeout = -1;
    fds.resize(8);
    for (;;) {
        gint needed = g_main_context_query(context, priority, &glib_timeout, fds.data(), gint(fds.size()));
        if (size_t(needed) <= fds.size()) {
            fds.resize(size_t(needed));
            break;
        }
        fds.resize(size_t(needed));
    }
    if (ready) glib_timeout = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        watched.clear();
        for (const GPollFD& f : fds) watched.push_back(pollfd{f.fd, short(f.events), 0});
        armed = true;
        cancelled = false;
    }
    changed.notify_all();
    in_round = true;
    if (glib_timeout < 0) return timeout_ms;
    return timeout_ms < 0 ? glib_timeout : std::min(timeout_ms, int(glib_timeout));
}

void AfterWait() {
    if (!in_round) return;
    in_round = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        cancelled = true;
        if (armed && polling && write(interrupt[1], "w", 1) < 0) {
        }
        changed.wait(lock, [] { return !armed; });
        for (size_t i = 0; i < fds.size() && i < watched.size(); ++i) fds[i].revents = gushort(watched[i].revents);
    }
    if (g_main_context_check(context, priority, fds.data(), gint(fds.size()))) g_main_context_dispatch(context);
}

}  // namespace a11y
