// The harness's Session: its life, and the turns the program and the test take.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "kernel/settings.h"
#include "automation/session_impl.h"
#include "shell/shell_start.h"
#include "user/user_internal.h"

namespace automation {

namespace {

// Runs a program on a thread of its own while the test drives it from another, the two taking
// turns through the headless driver. The constructor builds a temporary prefix with its settings,
// points the environment and the current folder at it, resets the platform and starts the thread;
// the destructor gets the program to end and puts the folder and environment back. Calls that hand
// over the turn pass their result to Check, which ends the process when the program does not come
// back in time. The platform's state is process-wide, so these flags allow one running Session at
// a time.
bool session_active = false;
bool program_left_running = false;  // a program that would not end keeps the platform for good

// Rounds of closing the topmost window before the destructor asks the program to quit outright.
constexpr int kCloseRounds = 8;
// These rounds come after the closing ones and only ask for a quit, so the program gets at most 8
// + 4 = 12 turns to end.
constexpr int kQuitRounds = 4;

// Returns an empty string when the folder cannot be made; the constructor then marks the session
// broken.
std::string MakePrefix() {
    const char* tmp = std::getenv("TMPDIR");
    // An 8.3-sized name, so that the folder is reachable as a DOS path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wsXXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return "";
    return name.data();
}

// The topmost visible top-level window that takes input: the one a user would close first.
HWND TopmostWindow() {
    for (HWND hwnd : user::TopLevelWindows()) {
        // A window disabled by its modal dialog is passed over, so the dialog is closed before its
        // owner.
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) return hwnd;
    }
    return 0;
}

}  // namespace

void Session::Impl::Check(display::headless::Turn turn, const std::string& action) {
    if (turn != display::headless::Turn::Overdue) return;
    std::fprintf(stderr, "automation: the program did not come back to wait for input within %d ms (%s)\n",
                 options.watchdog_ms, action.c_str());
    std::fflush(stderr);
    // The program still runs, so reading its windows races it; the message above is out already in
    // case this read fails, and the windows are the best clue there is.
    std::string windows;
    for (HWND hwnd : user::TopLevelWindows()) {
        char text[128] = "";
        GetWindowText(hwnd, text, sizeof text);
        windows += "  \"" + std::string(text) + "\"" + (IsWindowVisible(hwnd) ? " visible\n" : " hidden\n");
    }
    std::fprintf(stderr, "automation: the windows on the screen:\n%s", windows.c_str());
    std::fflush(stderr);
    ADD_FAILURE() << "the program did not come back to wait for input within " << options.watchdog_ms
                  << " ms of real time (" << action << "); the windows on the screen:\n"
                  << windows;
    // _Exit flushes no streams and runs no destructors, so nothing is torn down under the
    // program's thread, but the failure text on stdout has to be flushed by hand.
    std::fflush(stdout);
    std::_Exit(1);
}

void Session::Impl::Give(const display::Event& event, const std::string& action) {
    if (broken) return;
    Check(display::headless::Give(event, options.watchdog_ms), action);
}

Session::Session(WINMAINPROC winmain, const RESOURCETABLE* resources, Options options) : impl_(new Impl) {
    Impl& s = *impl_;
    s.options = options;
    // A second Session never gets owns_platform, so its destructor leaves the first one's folder,
    // environment and driver alone.
    if (session_active) {
        ADD_FAILURE() << "a Session is already running in this process";
        s.broken = true;
        return;
    }
    s.prefix = MakePrefix();
    if (s.prefix.empty()) {
        ADD_FAILURE() << "cannot make a temporary platform prefix";
        s.broken = true;
        return;
    }
    {
        // The inner block closes the stream, so the file is complete before anything below can
        // read it. The caller's lines belong to [platform] until one of them opens another
        // section.
        std::ofstream settings(s.prefix + "/platform.ini");
        settings << "[platform]\ndriver=headless\nwidth=" << options.width << "\nheight=" << options.height << "\n";
        for (const std::string& line : options.settings) settings << line << "\n";
    }
    s.workdir = options.workdir.empty() ? s.prefix + "/work" : options.workdir;
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, the chdir below fails and
    // reports it.
    std::filesystem::create_directories(s.workdir, ec);
    s.saved_cwd = std::filesystem::current_path(ec).string();
    if (chdir(s.workdir.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter the work folder " << s.workdir;
        s.broken = true;
        // The destructor removes the prefix only for a session that owns the platform, which this
        // one does not yet.
        std::filesystem::remove_all(s.prefix, ec);
        return;
    }
    // The desktop's menu folders lie in the prefix too, so a run never touches the user's menu.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"WIN16_PREFIX", s.prefix},
                                      {"XDG_DATA_HOME", s.prefix + "/xdg/data"},
                                      {"XDG_CONFIG_HOME", s.prefix + "/xdg/config"}}) {
        const char* before = std::getenv(name);
        // The old value is copied before setenv can change what the pointer refers to, and was_set
        // tells an empty variable from an unset one.
        s.saved_env.push_back({name, before ? before : "", before != nullptr});
        setenv(name, value.c_str(), 1);
    }
    ResetPlatformState();
    // prepare runs with the prefix, environment and work folder in place; the second reset keeps
    // the platform state it leaves from reaching the program.
    if (options.prepare) {
        options.prepare();
        ResetPlatformState();
    }
    session_active = true;
    s.owns_platform = true;

    display::headless::Reset();
    display::headless::SetWaveDevices(options.wave_devices);
    display::Use(display::HeadlessDriver());
    // Turn taking is set up before the thread exists, since the thread's first act is to enter it.
    display::headless::BeginTurns();
    // The thread refers to the Impl on the heap and to its copy of the options, not to the
    // constructor's parameter, because it outlives this call. The resources are passed as a
    // pointer and must last as long as the program.
    s.program = std::thread([&s, winmain, resources] {
        display::headless::EnterProgramThread();
        s.exit_code = shell::RunProgram(winmain, resources, s.options.cmdline.c_str(), display::HeadlessDriver());
        display::headless::LeaveProgramThread();
    });
    s.Check(display::headless::Start(options.watchdog_ms), "starting");
}

Session::~Session() {
    Impl& s = *impl_;
    if (!s.prefix.empty() && s.program.joinable()) {
        // Rounds 0 to 7 close the topmost window, one per turn, so nested dialogs go one after
        // another; rounds 8 to 11, and any round that finds no such window, post a quit instead.
        for (int round = 0; round < kCloseRounds + kQuitRounds && Running(); ++round) {
            HWND top = TopmostWindow();
            if (round < kCloseRounds && top) {
                PostMessage(top, WM_CLOSE, 0, 0);
            } else {
                PostQuitMessage(0);
            }
            s.Check(display::headless::Nudge(s.options.watchdog_ms), "closing the program");
        }
        if (Running()) {
            ADD_FAILURE() << "the program did not end when its windows were closed and it was asked to quit;"
                             " left running\n"
                          << Describe();
            // Its thread stays parked in the driver for good, holding on to this state and to the platform.
            s.program.detach();
            program_left_running = true;
        } else {
            // The thread must be gone before turn taking ends, the platform is reset and the Impl
            // it refers to is deleted.
            s.program.join();
            display::headless::EndTurns();
        }
    }
    if (s.owns_platform) {
        // Leaves the work folder first, as by default it lies inside the prefix that is removed
        // below.
        if (chdir(s.saved_cwd.c_str()) != 0)
            std::fprintf(stderr, "automation: cannot go back to %s\n", s.saved_cwd.c_str());
        for (const Impl::SavedVariable& saved : s.saved_env) {
            if (saved.was_set) {
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name.c_str());
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(s.prefix, ec);
        // With the program left running, session_active stays true, so any later Session in this
        // process is refused.
        if (!program_left_running) {
            ResetPlatformState();
            session_active = false;
        }
    }
    if (!program_left_running) delete impl_;
}

// A broken session counts as not running, which also ends the loops that wait on the program.
bool Session::Running() const { return !impl_->broken && !display::headless::ProgramEnded(); }

// Stays 0 until the program has returned, so read it once Running() is false.
int Session::ExitCode() const { return impl_->exit_code; }

const std::string& Session::Prefix() const { return impl_->prefix; }

const std::string& Session::WorkDir() const { return impl_->workdir; }

// The time that passes is the driver's virtual time; the watchdog limits the real time the program
// may take over it. Zero or less gives the program no turn.
void Session::Wait(int ms) {
    if (impl_->broken || ms <= 0) return;
    impl_->Check(display::headless::PassTime(uint32_t(ms), impl_->options.watchdog_ms),
                 "waiting " + std::to_string(ms) + " ms");
}

void Session::Give(const display::Event& event) { impl_->Give(event, "giving an event"); }

void Session::Nudge() {
    if (impl_->broken) return;
    impl_->Check(display::headless::Nudge(impl_->options.watchdog_ms), "letting the program run");
}

// Tests the condition before any time passes and again after each step. With max_ms 25 the steps
// are 10, 10 and 5 ms. The condition can be called twice in a row at the end, so it must bear
// repeated calls.
bool Session::WaitUntil(const std::function<bool()>& cond, int max_ms) {
    constexpr int kStep = 10;
    for (int waited = 0; !cond(); waited += kStep) {
        if (waited >= max_ms || !Running()) return cond();
        Wait(std::min(kStep, max_ms - waited));
    }
    return true;
}

}  // namespace automation
