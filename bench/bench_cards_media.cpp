// The cards tool importing a package of 668 notes with 668 JPEGs (800x600) and 668 MP3s (three
// seconds) as the whole program a user runs, beside `unzip -o` of the same package; the two alternate
// run by run. The counters: the ratio of the medians, the cards run's peak memory (its largest
// resident set, in KiB) and the cores the media were converted on.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/alternate.h"

extern char** environ;

namespace {

int Run(const std::vector<std::string>& args, long* peak_kb = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    if (peak_kb) *peak_kb = std::max(*peak_kb, long(usage.ru_maxrss));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Package {
    std::string folder, apkg;
    bool ok = false;
    Package() {
        char pattern[] = "/tmp/win16-bench-media-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::string media = folder + "/media";
        std::filesystem::create_directories(media);
        apkg = folder + "/deck.apkg";
        const std::string make =
            "/usr/bin/convert -size 800x600 plasma:fractal -quality 85 " + media + "/pic.jpg && " +
            "/usr/bin/python3 -c \"import wave, math, struct; w = wave.open('" + media +
            "/tone.wav', 'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(44100); "
            "w.writeframes(b''.join(struct.pack('<h', int(9000 * math.sin(i * 0.05))) for i in range(132300)))\" && "
            "lame --quiet " +
            media + "/tone.wav " + media + "/tone.mp3 && cd " + media +
            " && for i in $(seq 0 667); do cp pic.jpg pic$i.jpg; cp tone.mp3 tone$i.mp3; done && rm pic.jpg "
            "tone.mp3 tone.wav && /usr/bin/python3 " +
            SOURCE_DIR + "/tests/tools/anki_fixture.py legacy " + apkg + " " + media + " 668";
        ok = std::system(make.c_str()) == 0;
        std::filesystem::remove_all(media);
    }
    ~Package() { std::filesystem::remove_all(folder); }
};

Package& ThePackage() {
    static Package package;
    return package;
}

void BM_CardsImportMediaAgainstUnzip(benchmark::State& state) {
    Package& p = ThePackage();
    if (!p.ok) {
        state.SkipWithError("the package could not be made");
        return;
    }
    // Each run writes into a folder of its own, empty, as a first import does; none is removed while
    // the clock runs.
    int runs = 0;
    auto fresh = [&](const char* kind) {
        const std::string dir = p.folder + "/" + kind + std::to_string(runs++);
        std::filesystem::create_directories(dir);
        return dir;
    };
    long peak_kb = 0;
    bool failed = false;
    bench::Alternate(
        state, 1,
        [&] {
            const std::string dir = fresh("cards");
            failed |= Run({CARDS_TOOL, "import", p.apkg, "-o", dir + "/DECK.CRD", "--complex"}, &peak_kb) != 0;
        },
        [&] {
            failed |= Run({"unzip", "-o", "-q", p.apkg, "-d", fresh("unzip")}) != 0;
        });
    if (failed) state.SkipWithError("cards or unzip failed");
    state.counters["peak_kib"] = double(peak_kb);
    state.counters["cores"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_CardsImportMediaAgainstUnzip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

}  // namespace
