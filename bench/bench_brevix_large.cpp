// Brevix and a 400 MB file. (1) How long after Escape the "Quit installation" question is up while the
// file is expanded: Escape comes from another thread at a random moment of the copy, as a user's key
// would. (2) The copy's throughput through Brevix's own path (InstallFile: the platform's replacement
// file, the copy in pieces that keep the dialog alive, the commit that syncs the file to disk) against
// LZCopy alone on the same file into a plain file, the two alternating in each iteration. Each run is
// a program of its own under the headless driver, the install disk as drive A:.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "automation/harness.h"
#include "brevix.h"
#include "brevixd.h"
#include "brevixf.h"
#include "brevixs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const uint32_t kExpandedBytes = 400u << 20;

double g_seconds = 0;  // measured by the program of the last run

// The install disk: LARGE.DA_, compressed all in literals (the expander's slowest case: a flag byte
// before every eight bytes), and a script that installs it.
// The disk's folder, removed when the benchmark ends (the file is large).
struct DiskFolder {
    fs::path folder;
    ~DiskFolder() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

const fs::path& Disk() {
    static DiskFolder made;
    static fs::path disk;
    if (!disk.empty()) return disk;
    char pattern[] = "/tmp/bench-brevix-large-XXXXXX";
    made.folder = mkdtemp(pattern);
    disk = made.folder / "disk";
    fs::create_directories(disk);
    std::ofstream file(disk / "LARGE.DA_", std::ios::binary);
    file << std::string("SZDD\x88\xF0\x27\x33", 8) << 'A' << 'T';
    for (int i = 0; i < 4; i++) file << char((kExpandedBytes >> (8 * i)) & 0xFF);
    std::string piece;
    for (int i = 0; i < 4096; i++) piece += std::string("\xFF") + "abcdefgh";
    for (uint32_t done = 0; done < kExpandedBytes; done += 4096 * 8) file << piece;
    std::ofstream(disk / "brevix.ini", std::ios::binary)
        << "Bench\r\nBLUE\r\nA:\\\r\nC:\\BENCH\r\n1\r\nLARGE.DA_\r\n@@STOP@@\r\n";
    return disk;
}

automation::Options DiskOptions() {
    automation::Options options;
    options.workdir = Disk().string();
    options.watchdog_ms = 300000;
    options.settings = {"[drives]", "A=" + Disk().string()};
    return options;
}

BOOL Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The file through Brevix's InstallFile, in a visible status dialog.
int BrevixCopy(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    hinstance.Sethinstance(instance);
    lstrcpy(caption, "Brevix");
    lstrcpy(source, "A:");
    lstrcpy(destination, "C:\\BENCH");
    MakeDir(destination);
    quit = 0;
    HWND dialog = CreateDialog(instance, MAKEINTRESOURCE(IDD_STATUS), 0, Quiet);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    const auto start = Clock::now();
    const int result = InstallFile(dialog, "LARGE.DA_", TRUE);
    g_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    DestroyWindow(dialog);
    return result;
}

// The same file with LZCopy alone, into a file opened with OF_CREATE.
int LZCopyAlone(HINSTANCE, HINSTANCE, LPSTR, int) {
    MakeDir("C:\\PLAIN");
    const auto start = Clock::now();
    OFSTRUCT of1 = {}, of2 = {};
    LZStart();
    HFILE from = LZOpenFile("A:\\LARGE.DA_", &of1, OF_READ);
    HFILE to = LZOpenFile("C:\\PLAIN\\LARGE.DAT", &of2, OF_CREATE);
    const LONG copied = LZCopy(from, to);
    LZClose(to);
    LZClose(from);
    LZDone();
    g_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return copied == LONG(kExpandedBytes) ? 0 : 1;
}

// LZCopy alone into the platform's replacement, committed (synced to disk): what Brevix's copy costs
// besides the pieces that keep its dialog alive.
int LZCopyCommitted(HINSTANCE, HINSTANCE, LPSTR, int) {
    MakeDir("C:\\SYNCED");
    const auto start = Clock::now();
    OFSTRUCT of = {};
    int error = 0;
    LZStart();
    HFILE from = LZOpenFile("A:\\LARGE.DA_", &of, OF_READ);
    HFILE to = OpenReplacement("C:\\SYNCED\\LARGE.DAT", &error);
    const LONG copied = LZCopy(from, to);
    const int committed = CommitReplacement(to);
    LZClose(from);
    LZDone();
    g_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return copied == LONG(kExpandedBytes) && committed == 0 ? 0 : 1;
}

double TimeProgram(WINMAINPROC program, benchmark::State& state) {
    automation::Session session(program, BrevixResources(), DiskOptions());
    if (session.Running() || session.ExitCode() != 0) state.SkipWithError("the program failed");
    return g_seconds;
}

void BM_LargeFileThroughput(benchmark::State& state) {
    // Brevix's copy, its anchor LZCopy alone, and LZCopy into a committed replacement, in turn; the
    // order turns each iteration, so that no side always finds the caches warm.
    WINMAINPROC programs[3] = {BrevixCopy, LZCopyAlone, LZCopyCommitted};
    double seconds[3] = {};
    int runs = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (int i = 0; i < 3; i++) {
            const int which = (runs + i) % 3;
            const double t = TimeProgram(programs[which], state);
            seconds[which] += t;
            iteration += t;
        }
        runs++;
        state.SetIterationTime(iteration);
    }
    const double mb = double(kExpandedBytes) / (1 << 20) * runs;
    state.counters["brevix_MBps"] = mb / seconds[0];
    state.counters["lzcopy_MBps"] = mb / seconds[1];
    state.counters["committed_MBps"] = mb / seconds[2];
    // Work over anchor, as every benchmark here prints it.
    state.counters["ratio_vs_lzcopy"] = seconds[0] / seconds[1];
    state.counters["ratio_vs_committed"] = seconds[0] / seconds[2];
}

// One run of Brevix itself: Enter through both directory dialogs, then Escape from another thread a
// random 200 to 900 ms into the copy; the time until the question waits for its answer.
void BM_EscapeToQuestion(benchmark::State& state) {
    std::mt19937 random(17);
    double total = 0, worst = 0;
    int asked = 0;
    for (auto _ : state) {
        automation::Session s(WinMain, BrevixResources(), DiskOptions());
        s.Press(VK_RETURN);
        s.Press(VK_RETURN);
        std::atomic<bool> pushed{false};
        Clock::time_point pressed;
        const int delay_ms = 200 + int(random() % 700);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            pressed = Clock::now();
            automation::headless::PushKeyPress(VK_ESCAPE);
            pushed = true;
        });
        // The copy runs on the program's thread; the test's side comes back when the question waits.
        s.WaitUntil([&] { return pushed && s.TryWindow("Brevix") != 0; }, 120000);
        const auto up = Clock::now();
        user.join();
        const HWND box = s.TryWindow("Brevix");
        if (!box || s.Text(GetDlgItem(box, -1)) != "Quit installation" || filesdone != 0) {
            state.SkipWithError("the question did not come during the copy");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(up - pressed).count();
        total += ms;
        worst = std::max(worst, ms);
        asked++;
        state.SetIterationTime(ms / 1000);
        s.Press('Y');
        s.Press(VK_RETURN);
    }
    state.counters["mean_ms"] = asked ? total / asked : 0;
    state.counters["worst_ms"] = worst;
}

}  // namespace

BENCHMARK(BM_EscapeToQuestion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_LargeFileThroughput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
