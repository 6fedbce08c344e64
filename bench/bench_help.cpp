// Opening the help viewer on drillo.hlp, as F1 does: WinHelp finds and reads the file (or takes the
// copy it read last, while its stamp stays), the viewer's window opens, lays the index topic out and
// paints it. Reading the file alone is measured beside it.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win16/scoped_prefix.h"
#include "display/driver.h"
#include "shell/help/help_file.h"
#include "shell/help/help_viewer.h"
#include "user/user_internal.h"
#include "win16.h"

namespace {

const std::string kHelpFile = std::string(SOURCE_DIR) + "/drillo/drillo.hlp";

// One open of the viewer in a fresh prefix on the headless screen, timed; -1 when it fails.
double FirstOpenSeconds() {
    ScopedPrefix prefix("bench-help");
    if (!prefix.Made()) return -1;
    std::string error;
    char dos[260];
    if (!user::Startup(display::HeadlessDriver(), &error) || !HostPathToDos(kHelpFile.c_str(), dos, sizeof dos))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const bool shown = WinHelp(0, dos, HELP_INDEX, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WinHelp(0, dos, HELP_QUIT, 0);
    user::Shutdown();
    return shown ? seconds : -1;
}

// Runs the viewer's benchmark loop with the platform started on the headless screen.
void OpenViewer(benchmark::State& state) {
    ScopedPrefix prefix("bench-help");
    if (!prefix.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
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
}

// The first time in a process: no glyph of the help's fonts rendered yet, nor any folder listed. Each
// round runs in a fresh child process, whatever ran before in this one; it sends back its time.
void BM_OpenViewerFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipe_ends[0]);
            const double seconds = FirstOpenSeconds();
            _exit(write(pipe_ends[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
        }
        close(pipe_ends[1]);
        double seconds = -1;
        const bool got = child > 0 && read(pipe_ends[0], &seconds, sizeof seconds) == sizeof seconds;
        close(pipe_ends[0]);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        if (!got || seconds < 0) {
            state.SkipWithError("the first open failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenViewerFirstTime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
