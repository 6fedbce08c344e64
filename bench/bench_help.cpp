// Opening the help viewer on drillo.hlp, as F1 does: WinHelp finds and reads the file, the viewer's
// window opens, lays the index topic out and paints it. Reading the file alone is measured beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/settings.h"
#include "display/driver.h"
#include "shell/help/help_file.h"
#include "shell/help/help_viewer.h"
#include "user/user_internal.h"
#include "win16.h"

namespace {

const std::string kHelpFile = std::string(SOURCE_DIR) + "/drillo/drillo.hlp";

// Runs the viewer's benchmark loop with the platform started on the headless screen.
void OpenViewer(benchmark::State& state) {
    char prefix[] = "/tmp/bench_help_XXXXXX";
    if (!mkdtemp(prefix)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("WIN16_PREFIX", prefix, 1);
    ResetPlatformState();
    std::string error;
    if (!user::Startup(display::HeadlessDriver(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    char dos[260];
    if (!HostPathToDos(kHelpFile.c_str(), dos, sizeof dos)) state.SkipWithError("no DOS path for drillo.hlp");
    for (auto _ : state) {
        if (!WinHelp(0, dos, HELP_INDEX, 0)) state.SkipWithError("WinHelp failed");
        state.PauseTiming();
        WinHelp(0, dos, HELP_QUIT, 0);
        state.ResumeTiming();
    }
    user::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(prefix, ignored);
}

// The first time in a process: no glyph of the help's fonts rendered yet (this runs first).
void BM_OpenViewerFirstTime(benchmark::State& state) { OpenViewer(state); }
BENCHMARK(BM_OpenViewerFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

// Again and again, as F1 pressed later in a session.
void BM_OpenViewerOnDrilloHelp(benchmark::State& state) { OpenViewer(state); }
BENCHMARK(BM_OpenViewerOnDrilloHelp)->Unit(benchmark::kMillisecond);

void BM_ReadDrilloHelp(benchmark::State& state) {
    std::ifstream in(kHelpFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (auto _ : state) {
        help::HelpFile file;
        std::string error;
        if (!help::ParseHelpFile(text.str(), &file, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_ReadDrilloHelp)->Unit(benchmark::kMillisecond);

}  // namespace
