// Brevix's own time per file: what one tick of the status dialog costs besides its 100 ms wait —
// reading the line, expanding its macros, checking and expanding the file, the dialog's texts and the
// gauge — over 10 and over 1,000 files. Anchor: the bare LZCopy of the same files, measured the same
// way and alternating with the installer run by run; the counter beyond_us is the installer's time
// per file beyond LZCopy's, which stays flat as the destination fills. Each run is a program of its
// own under the headless driver, with the install disk as drive A:.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <algorithm>

#include "automation/harness.h"
#include "brevix/disk_files.h"
#include "brevix.h"
#include "brevixd.h"
#include "brevixf.h"
#include "brevixs.h"

namespace {

namespace fs = std::filesystem;

const size_t kFileBytes = 8 * 1024;
int g_files = 0;  // the files of the running benchmark

double g_seconds = 0;  // measured by the program of the last run

// An install disk of its own for a benchmark: files compressed files (all literals, as the expander's
// worst case) and a script; removed when the benchmark ends.
class Disk {
public:
    explicit Disk(int files) {
        char pattern[] = "/tmp/bench-brevix-XXXXXX";
        root_ = mkdtemp(pattern);
        disk_ = root_ / "disk";
        Make(files);
    }
    ~Disk() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& path() const { return disk_; }

private:
    void Make(int files);
    fs::path root_, disk_;
};

void Disk::Make(int files) {
    const fs::path& disk = disk_;
    fs::create_directories(disk);
    std::mt19937 random(7);
    std::string script = "Bench\r\nBLUE\r\nA:\\\r\nC:\\BENCH\r\n" + std::to_string(files) + "\r\n";
    for (int i = 0; i < files; i++) {
        std::string bytes(kFileBytes, 0);
        for (char& c : bytes) c = char(random());
        const std::string name = "F" + std::to_string(i) + ".DA_";
        std::ofstream(disk / name, std::ios::binary) << Compressed(bytes, 'T');
        script += "@@SUB@@\\DATA\\" + name + "\r\n";
    }
    std::ofstream(disk / "brevix.ini", std::ios::binary) << script;
}

BOOL Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Copies the file list through CopyNextFile in a visible status dialog, timing only the copying.
int InstallerProgram(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    hinstance.Sethinstance(instance);
    lstrcpy(caption, "Brevix");
    char line[SHORTLINE_SIZE];
    if (LoadScript() || ReadLine(line, sizeof line)) return 1;
    MakeDirectory(0, destination, TRUE);
    filestotal = WORD(GetCount(line));
    filesdone = 0;
    stepresult = 0;
    HWND dialog = CreateDialog(instance, MAKEINTRESOURCE(IDD_STATUS), 0, Quiet);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    const auto start = std::chrono::steady_clock::now();
    while (filesdone < filestotal && stepresult == 0) CopyNextFile(dialog);
    g_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DestroyWindow(dialog);
    FreeScript();
    return stepresult;
}

// The same files with LZCopy alone.
int CopyProgram(HINSTANCE, HINSTANCE, LPSTR, int) {
    MakeDir("C:\\PLAIN");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < g_files; i++) {
        char from[64], to[64];
        wsprintf(from, "A:\\F%d.DA_", i);
        wsprintf(to, "C:\\PLAIN\\F%d.DAT", i);
        OFSTRUCT of1 = {}, of2 = {};
        LZStart();
        HFILE source = LZOpenFile(from, &of1, OF_READ);
        HFILE destination = LZOpenFile(to, &of2, OF_CREATE);
        LZCopy(source, destination);
        LZClose(destination);
        LZClose(source);
        LZDone();
    }
    g_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return 0;
}

// Seconds per file of one run of a program over the disk.
double RunOnce(const Disk& disk, WINMAINPROC program, benchmark::State& state) {
    automation::Options options;
    options.workdir = disk.path().string();
    options.watchdog_ms = 600000;
    options.settings = {"[drives]", "A=" + disk.path().string()};
    automation::Session session(program, BrevixResources(), options);
    if (session.Running() || session.ExitCode() != 0) state.SkipWithError("the program failed");
    return g_seconds / g_files;
}

void BM_InstallerTimePerFile(benchmark::State& state) {
    g_files = int(state.range(0));
    const Disk disk(g_files);
    std::vector<double> installer, plain;
    bool plain_first = true;
    for (auto _ : state) {
        if (plain_first) plain.push_back(RunOnce(disk, CopyProgram, state));
        installer.push_back(RunOnce(disk, InstallerProgram, state));
        if (!plain_first) plain.push_back(RunOnce(disk, CopyProgram, state));
        plain_first = !plain_first;
        state.SetIterationTime(installer.back());
    }
    std::sort(installer.begin(), installer.end());
    std::sort(plain.begin(), plain.end());
    const double median_installer = installer[installer.size() / 2], median_plain = plain[plain.size() / 2];
    state.counters["files"] = g_files;
    state.counters["file_KB"] = double(kFileBytes) / 1024;
    state.counters["lzcopy_us"] = median_plain * 1e6;
    state.counters["beyond_us"] = (median_installer - median_plain) * 1e6;
}

}  // namespace

BENCHMARK(BM_InstallerTimePerFile)->Arg(10)->Iterations(11)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstallerTimePerFile)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);
