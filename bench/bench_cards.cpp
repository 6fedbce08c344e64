// The cards tool importing 668 rows (the most a card list holds): in the process, and as the whole
// program a user runs, beside the cost of starting a program that does nothing.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cards_commands.h"
#include "common/alternate.h"

extern char** environ;

namespace {

struct Files {
    std::string folder, csv, crd;
    Files() {
        char pattern[] = "/tmp/win16-bench-tool-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        csv = folder + "/words.csv";
        crd = folder + "/words.crd";
        std::ofstream out(csv);
        out << "front,back,backcolor\n";
        for (int i = 0; i < 668; i++) out << "\"palabra, " << i << "\",\"word \"\"" << i << "\"\" \u00e9\",DARKGREEN\n";
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void BM_CardsImport668InProcess(benchmark::State& state) {
    Files& f = TheFiles();
    std::istringstream in;
    std::ostringstream out, err;
    for (auto _ : state) {
        if (cards::RunCards({"import", f.csv, "-o", f.crd, "--header"}, in, out, err) != 0)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_CardsImport668InProcess)->Unit(benchmark::kMillisecond);

int Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole program as a user runs it, beside starting and ending a program that does nothing
// (/bin/true), alternating: not the same work, the cost of a start, for what the import adds to it.
void BM_CardsImport668Process(benchmark::State& state) {
    Files& f = TheFiles();
    bench::Alternate(
        state, 1,
        [&] {
            if (Spawn({CARDS_TOOL, "import", f.csv, "-o", f.crd, "--header"}) != 0) state.SkipWithError("cards failed");
        },
        [&] { Spawn({"/bin/true"}); });
}
BENCHMARK(BM_CardsImport668Process)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
