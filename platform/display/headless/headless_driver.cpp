// The headless driver: screen in memory, input from the test, a virtual clock, sound recorded.
#include "display/headless/headless.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace display {

namespace {

// Everything both sides share, guarded by mutex. One condition variable serves both directions, so
// each side waits with a test of program_has_turn and each change of that flag notifies all.
struct State {
    std::mutex mutex;
    std::condition_variable changed;

    std::deque<Event> queue;
    uint32_t now = 0;
    int wave_devices = 0;
    std::vector<Wave> played;
    uint32_t sound_ends = 0;   // virtual time the sound playing now ends
    bool sound_loops = false;  // ... or it plays until stopped
    int beeps = 0;
    int stops = 0;
    CursorShape cursor = CursorShape::Arrow;
    std::string title;
    int text_input_x = -1, text_input_y = -1, text_input_height = 0;
    bool has_clipboard = false;
    std::string clipboard;

    // Turn-taking
    bool turns = false;
    std::thread::id program_thread;
    // The program sleeps while this is false, the test while it is true.
    bool program_has_turn = false;
    bool ended = false;
    bool waiting = false;       // the program is parked in wait_event
    bool has_deadline = false;  // ... with a time-out, at virtual time deadline
    // Means something only while waiting and has_deadline are both set.
    uint32_t deadline = 0;
    bool wake = false;  // the next wait returns as a time-out
};

// Never destroyed: a program thread that would not end may still be parked on it at exit.
State& S() {
    static State* state = new State;
    return *state;
}

// Virtual times wrap at 32 bits; compare by difference.
bool Reached(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) >= 0; }

using Lock = std::unique_lock<std::mutex>;

// Runs f on the state under its lock.
template <class F>
auto Locked(F f) {
    // The result is returned by value and made before the lock is released, so callers get their
    // own copy. f must not call Locked or take the mutex itself: it is not recursive.
    State& s = S();
    Lock lock(s.mutex);
    return f(s);
}

[[noreturn]] void NothingCanCome() {
    std::fprintf(stderr,
                 "headless driver: the program waits for input, and no test gives it any "
                 "(run it in an automation::Session, or queue its input first)\n");
    std::fflush(stderr);
    std::abort();
}

bool Open(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error)
            *error = "the screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
        return false;
    }
    return true;
}

void Close() {}

void Present(const gdi::Surface&, const RECT*) {}

bool WaitEvent(Event* event, int timeout_ms) {
    State& s = S();
    Lock lock(s.mutex);
    bool limited = timeout_ms >= 0;
    // Fixed once on entry, so turns that bring no event do not lengthen the time-out. The sum may
    // wrap: at 0xFFFFFFF0 a time-out of 32 gives 0x10, and the signed difference of -32 still
    // counts as not reached.
    uint32_t deadline = s.now + uint32_t(limited ? timeout_ms : 0);
    for (;;) {
        // Queued input comes first, even when the time-out is already reached. A time-out of 0
        // therefore polls: it takes an event or returns false without giving up the turn.
        if (!s.queue.empty()) {
            *event = s.queue.front();
            s.queue.pop_front();
            return true;
        }
        if (s.wake) {
            s.wake = false;
            return false;
        }
        if (limited && Reached(s.now, deadline)) return false;
        // A wait with a time-out stops the process here too, because the virtual clock does not
        // run on by itself.
        if (!s.turns || std::this_thread::get_id() != s.program_thread) NothingCanCome();
        s.waiting = true;
        // PassTime reads the deadline to decide whether the program must run, so it is set before
        // the turn is given up.
        s.has_deadline = limited;
        s.deadline = deadline;
        s.program_has_turn = false;
        s.changed.notify_all();
        // Waiting releases the mutex, which lets the test queue events and move the clock.
        // Afterwards the loop checks everything again, since the turn alone does not say why it
        // was given.
        s.changed.wait(lock, [&s] { return s.program_has_turn; });
        s.waiting = false;
    }
}

uint32_t Ticks() {
    return Locked([&](State& s) { return s.now; });
}

int WaveDevices() {
    return Locked([&](State& s) { return s.wave_devices; });
}

// A sound plays on the virtual clock: one played to its end has ended when play returns; one that
// returns at once plays for as long as it lasts, or until stopped when it loops.
bool PlayWave(const Wave& wave, bool sync) {
    State& s = S();
    Lock lock(s.mutex);
    // A play without a device fails and is not recorded.
    if (s.wave_devices <= 0) return false;
    s.played.push_back(wave);
    // Bytes per sample frame, at least 1 so that the division below is never by zero. 16-bit
    // stereo gives 4; at 22050 Hz, 88200 bytes are then 22050 frames, or 1000 ms.
    size_t frame = size_t(wave.channels > 0 ? wave.channels : 1) * size_t(wave.bits >= 8 ? wave.bits / 8 : 1);
    uint64_t ms = wave.rate > 0 ? uint64_t(wave.data.size() / frame) * 1000 / uint64_t(wave.rate) : 0;
    s.sound_loops = !sync && wave.loop;
    // A synchronous play leaves the clock where it is and counts as over at once; its loop flag is
    // ignored.
    s.sound_ends = sync ? s.now : s.now + uint32_t(ms);
    return true;
}

void StopWave() {
    Locked([&](State& s) {
        ++s.stops;
        s.sound_loops = false;
        // An end time equal to now counts as reached, so WavePlaying turns false without the clock
        // moving.
        s.sound_ends = s.now;
    });
}

bool WavePlaying() {
    return Locked([&](State& s) { return s.sound_loops || !Reached(s.now, s.sound_ends); });
}

void Beep(unsigned) {
    Locked([&](State& s) { ++s.beeps; });
}

void SetTextInputPlace(int x, int y, int height) {
    Locked([&](State& s) {
        s.text_input_x = x;
        s.text_input_y = y;
        s.text_input_height = height;
    });
}

bool SetClipboard(const std::string& text) {
    State& s = S();
    Lock lock(s.mutex);
    // Tells a clipboard set to empty text from one never set.
    s.has_clipboard = true;
    s.clipboard = text;
    return true;
}

bool GetClipboard(std::string* text) {
    State& s = S();
    Lock lock(s.mutex);
    if (!s.has_clipboard) return false;
    *text = s.clipboard;
    return true;
}

void SetCursorShape(CursorShape shape) {
    Locked([&](State& s) { s.cursor = shape; });
}

void SetTitle(const char* utf8) {
    Locked([&](State& s) { s.title = utf8 ? utf8 : ""; });
}

DisplayDriver driver = {
    .name = "headless",
    .open = Open,
    .close = Close,
    .present = Present,
    .frame_buffer = nullptr,
    .wait_event = WaitEvent,
    .ticks = Ticks,
    .wave_devices = WaveDevices,
    .play_wave = PlayWave,
    .stop_wave = StopWave,
    .beep = Beep,
    .set_clipboard = SetClipboard,
    .get_clipboard = GetClipboard,
    .set_cursor = SetCursorShape,
    .set_title = SetTitle,
    .wave_playing = WavePlaying,
    .wake = nullptr,
    .host_place = nullptr,
    .set_text_input_place = SetTextInputPlace,
};

}  // namespace

DisplayDriver* HeadlessDriver() { return &driver; }

namespace headless {

// Of the turn-taking fields only wake is cleared; BeginTurns and EndTurns look after the others.
void Reset() {
    State& s = S();
    Lock lock(s.mutex);
    s.queue.clear();
    s.now = 0;
    s.wave_devices = 0;
    s.played.clear();
    s.sound_ends = 0;
    s.sound_loops = false;
    s.beeps = 0;
    s.stops = 0;
    s.cursor = CursorShape::Arrow;
    s.title.clear();
    s.text_input_x = s.text_input_y = -1;
    s.text_input_height = 0;
    s.has_clipboard = false;
    s.clipboard.clear();
    s.wake = false;
}

void SetWaveDevices(int count) {
    Locked([&](State& s) { s.wave_devices = count; });
}

void PushEvent(const Event& event) {
    // Wakes nobody: a parked program finds the event when it is next given the turn.
    Locked([&](State& s) { s.queue.push_back(event); });
}

void AdvanceTime(uint32_t ms) {
    // Gives the program no turn, even if its deadline is passed by this.
    Locked([&](State& s) { s.now += ms; });
}

uint32_t Now() { return Ticks(); }

std::vector<Wave> Played() {
    return Locked([&](State& s) { return s.played; });
}

int Beeps() {
    return Locked([&](State& s) { return s.beeps; });
}

RECT TextInputPlace() {
    return Locked([&](State& s) {
        // The right and bottom edges are exclusive: a caret at 100,50 with height 16 gives
        // 100,50,101,66.
        return RECT{int16_t(s.text_input_x), int16_t(s.text_input_y), int16_t(s.text_input_x + 1),
                    int16_t(s.text_input_y + s.text_input_height)};
    });
}

int Stops() {
    return Locked([&](State& s) { return s.stops; });
}

CursorShape LastCursorShape() {
    return Locked([&](State& s) { return s.cursor; });
}

std::string Title() {
    return Locked([&](State& s) { return s.title; });
}

// ---- Turn-taking ----------------------------------------------------------------------------------------

namespace {

// Hands the turn to the program and waits (real time, at most watchdog_ms) for it to come back.
Turn HandOver(State& s, Lock& lock, int watchdog_ms) {
    // An ended program could never give the turn back, and the wait would run to the watchdog.
    if (s.ended) return Turn::Ended;
    s.program_has_turn = true;
    s.changed.notify_all();
    bool back = s.changed.wait_for(lock, std::chrono::milliseconds(watchdog_ms), [&s] { return !s.program_has_turn; });
    // The turn is not taken back here: the program keeps it until it next waits or ends.
    if (!back) return Turn::Overdue;
    return s.ended ? Turn::Ended : Turn::Waiting;
}

}  // namespace

void BeginTurns() {
    State& s = S();
    Lock lock(s.mutex);
    s.turns = true;
    s.ended = false;
    s.waiting = false;
    // Set before the thread exists, so that Start blocks until the first wait however late the
    // thread gets going.
    s.program_has_turn = true;
    s.program_thread = std::thread::id();
}

void EnterProgramThread() {
    // Must come before the program's first wait that finds no input, as WaitEvent parks only the
    // thread recorded here.
    Locked([&](State& s) { s.program_thread = std::this_thread::get_id(); });
}

void LeaveProgramThread() {
    State& s = S();
    Lock lock(s.mutex);
    // Stays set until the next BeginTurns, so later calls to Give, PassTime or Nudge return Ended
    // without blocking.
    s.ended = true;
    s.program_has_turn = false;
    s.changed.notify_all();
}

Turn Start(int watchdog_ms) {
    State& s = S();
    Lock lock(s.mutex);
    // BeginTurns has already given the turn, so this only waits. If the program is parked by now,
    // it returns at once.
    bool back = s.changed.wait_for(lock, std::chrono::milliseconds(watchdog_ms), [&s] { return !s.program_has_turn; });
    if (!back) return Turn::Overdue;
    return s.ended ? Turn::Ended : Turn::Waiting;
}

Turn Give(const Event& event, int watchdog_ms) {
    State& s = S();
    Lock lock(s.mutex);
    if (s.ended) return Turn::Ended;
    s.queue.push_back(event);
    return HandOver(s, lock, watchdog_ms);
}

Turn PassTime(uint32_t ms, int watchdog_ms) {
    State& s = S();
    Lock lock(s.mutex);
    uint32_t target = s.now + ms;
    // Steps from deadline to deadline. From 1000, with a program that waits 50 ms each time,
    // passing 120 runs it at 1050 and 1100; its next deadline, 1150, lies beyond the target, and
    // the clock ends at 1120.
    while (!s.ended && s.waiting && s.has_deadline && Reached(target, s.deadline)) {
        // A deadline already behind, as after AdvanceTime, must not set the clock back.
        if (!Reached(s.now, s.deadline)) s.now = s.deadline;
        Turn turn = HandOver(s, lock, watchdog_ms);
        // The clock then stays at the deadline reached, short of the target.
        if (turn != Turn::Waiting) return turn;
    }
    s.now = target;
    return s.ended ? Turn::Ended : Turn::Waiting;
}

Turn Nudge(int watchdog_ms) {
    State& s = S();
    Lock lock(s.mutex);
    if (s.ended) return Turn::Ended;
    // Used up by the first wait that finds the queue empty; events already queued are delivered
    // before it.
    s.wake = true;
    return HandOver(s, lock, watchdog_ms);
}

bool ProgramEnded() {
    return Locked([&](State& s) { return s.ended; });
}

void EndTurns() {
    State& s = S();
    Lock lock(s.mutex);
    // The ended flag is kept, so ProgramEnded still answers for the last run.
    s.turns = false;
    s.program_thread = std::thread::id();
}

}  // namespace headless

}  // namespace display
