// Brevix's own time per file: what one tick of the status dialog costs besides its 100 ms wait —
// reading the line, expanding its macros, checking and expanding the file, the dialog's texts and the
// gauge. Anchor: the bare LZCopy of the same files, measured the same way. Each run is a program of
// its own under the headless driver, with the install disk as drive A:.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "automation/harness.h"
#include "brevix/disk_files.h"
#include "brevix.h"
#include "brevixd.h"
#include "brevixf.h"
#include "brevixs.h"

namespace {

namespace fs = std::filesystem;

const int kFiles = 100;
const size_t kFileBytes = 32 * 1024;

double g_seconds = 0;  // measured by the program of the last run

// The install disk: kFiles compressed files (all literals, as the expander's worst case) and a script.
const fs::path& Disk() {
    static fs::path disk;
    if (!disk.empty()) return disk;
    char pattern[] = "/tmp/bench-brevix-XXXXXX";
    disk = fs::path(mkdtemp(pattern)) / "disk";
    fs::create_directories(disk);
    std::mt19937 random(7);
    std::string script = "Bench\r\nBLUE\r\nA:\\\r\nC:\\BENCH\r\n" + std::to_string(kFiles) + "\r\n";
    for (int i = 0; i < kFiles; i++) {
        std::string bytes(kFileBytes, 0);
        for (char& c : bytes) c = char(random());
        const std::string name = "F" + std::to_string(i) + ".DA_";
        std::ofstream(disk / name, std::ios::binary) << Compressed(bytes, 'T');
        script += "@@SUB@@\\DATA\\" + name + "\r\n";
    }
    std::ofstream(disk / "brevix.ini", std::ios::binary) << script;
    return disk;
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
    for (int i = 0; i < kFiles; i++) {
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

void Run(benchmark::State& state, WINMAINPROC program) {
    automation::Options options;
    options.workdir = Disk().string();
    options.watchdog_ms = 120000;
    options.settings = {"[drives]", "A=" + Disk().string()};
    for (auto _ : state) {
        automation::Session session(program, BrevixResources(), options);
        if (session.Running() || session.ExitCode() != 0) state.SkipWithError("the program failed");
        state.SetIterationTime(g_seconds / kFiles);
    }
    state.counters["file_KB"] = double(kFileBytes) / 1024;
}

void BM_InstallerTimePerFile(benchmark::State& state) { Run(state, InstallerProgram); }
void BM_LZCopyAlonePerFile(benchmark::State& state) { Run(state, CopyProgram); }

}  // namespace

BENCHMARK(BM_InstallerTimePerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LZCopyAlonePerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
