// Card list files: reading and saving a full card list (668 cards, one block each way; the save against
// plain host calls doing the same), and the File Open dialog coming up over a directory of 2,000 files
// until it is painted (through the harness, on the headless driver). Runs in a temporary prefix of its
// own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/settings.h"
#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"

namespace {

class Prefix {
public:
    Prefix() {
        char pattern[] = "/tmp/win16-bench-cards-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        // The card files are D:\ here and in the Drillo session's prefix of the dialog's benchmark
        // alike, so the benchmarks run in any order.
        std::filesystem::create_directories(Cards());
        std::ofstream(folder_ + "/platform.ini") << DriveSetting();
        setenv("WIN16_PREFIX", folder_.c_str(), 1);
        ResetPlatformState();
        std::filesystem::create_directories(folder_ + "/many");
        const std::string many = folder_ + "/many/";
        for (int i = 0; i < 2000; ++i) {
            // Card files named both ways: 8.3 names and long ones.
            const std::string name = i % 2 ? "CARD" + std::to_string(i) + ".CRD"
                                           : "Card list " + std::to_string(i) + ".crd";
            std::ofstream(many + name) << "x";
        }
        // A user's folder is still while the dialog lists it; folder listings are kept only for folders
        // that have been still for a while.
        sleep(3);
    }
    ~Prefix() { std::filesystem::remove_all(folder_); }
    // A host folder of 2,000 card files, half with 8.3 names, half with long ones.
    std::string Many() const { return folder_ + "/many"; }
    // The host folder of drive D:, the card files.
    std::string Cards() const { return folder_ + "/cards"; }
    std::string DriveSetting() const { return "[drives]\nD=" + Cards() + "\n"; }

private:
    std::string folder_;
};

Prefix& ThePrefix() {
    static Prefix prefix;
    return prefix;
}

// Points file's reopen record at a card file of drive D:.
void ChooseCardFile(FILE_CLASS* file, const std::string& name) {
    OpenFile(("D:\\" + name).c_str(), &file->of, OF_PARSE);
}

void FullList() {
    card.Free();
    card.Alloc(CARDFILE_MAXCARDS);
    card.LockUp();
    std::memset(card.Getp_mem(), 'a', size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT));
    card.LockDown();
}

// The anchors of a save: the same bytes written by plain host calls to a new file, synced and renamed
// over the old one; and the same with the folder synced after the rename, as the save does.
bool HostSyncedReplace(const std::string& path, const std::string& bytes, bool sync_folder) {
    const std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (ok && sync_folder) {
        int folder = open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = folder >= 0 && fsync(folder) == 0;
        if (folder >= 0) close(folder);
    }
    return ok;
}

// A full card list saved by Drillo's writer (a temporary made beside the file, written, synced,
// renamed over it, the folder synced) against the two anchors above, the three taking turns, each
// round starting with the next. The time is the save's; anchor_us and ratio are the first anchor's
// (fsync and rename), folder_anchor_us and folder_ratio the second's (with the folder synced too).
void BM_Save668AgainstHostSyncedReplace(benchmark::State& state) {
    ThePrefix();
    FullList();
    FILE_CLASS file;
    ChooseCardFile(&file, "FULL.CRD");
    const std::string anchor_path = ThePrefix().Cards() + "/ANCHOR.CRD";
    const std::string bytes(CARDFILE_HEADER + size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT), 'a');
    const std::function<bool()> steps[3] = {
        [&] { return WriteCardFile(&file) == CARDFILE_DONE; },
        [&] { return HostSyncedReplace(anchor_path, bytes, false); },
        [&] { return HostSyncedReplace(anchor_path, bytes, true); },
    };
    double seconds[3] = {0, 0, 0};
    bool ok = true;
    int first = 0;
    for (auto _ : state) {
        double this_save = 0;
        for (int k = 0; k < 3; k++) {
            const int step = (first + k) % 3;
            const auto start = std::chrono::steady_clock::now();
            ok = steps[step]() && ok;
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds[step] += took;
            if (step == 0) this_save = took;
        }
        state.SetIterationTime(this_save);
        first = (first + 1) % 3;
    }
    if (!ok) state.SkipWithError("a write failed");
    const double rounds = double(state.iterations());
    state.counters["anchor_us"] = seconds[1] / rounds * 1e6;
    state.counters["ratio"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0;
    state.counters["folder_anchor_us"] = seconds[2] / rounds * 1e6;
    state.counters["folder_ratio"] = seconds[2] > 0 ? seconds[0] / seconds[2] : 0;
}
BENCHMARK(BM_Save668AgainstHostSyncedReplace)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadCardFile668(benchmark::State& state) {
    ThePrefix();
    FullList();
    FILE_CLASS file;
    ChooseCardFile(&file, "FULL.CRD");
    WriteCardFile(&file);
    for (auto _ : state) {
        if (ReadCardFile(&file) != CARDFILE_DONE) state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(card.Getlen());
}
BENCHMARK(BM_ReadCardFile668)->Unit(benchmark::kMicrosecond);

// From the Open command until the dialog has listed the folder, painted, and waits for the user.
// The program runs once for all the rounds the benchmark library asks for: its objects live for the
// whole process, as they do in a real run.
automation::Session& DrilloInManyFiles() {
    static automation::Session* session = [] {
        automation::Options options;
        options.workdir = ThePrefix().Many();
        options.settings = {ThePrefix().DriveSetting()};
        auto* s = new automation::Session(WinMain, DrilloResources(), options);
        s->Press(VK_ESCAPE);  // the About box of the start
        return s;
    }();
    return *session;
}

void BM_FileOpenDialog2000Files(benchmark::State& state) {
    card.Free();  // no list to save first, whatever the benchmarks before left in it
    automation::Session& s = DrilloInManyFiles();
    HWND main = s.Window("Quizzle");
    for (auto _ : state) {
        PostMessage(main, WM_COMMAND, IDM_OPEN, 0);
        s.Nudge();
        state.PauseTiming();
        HWND open = s.TryWindow("File Open");
        if (!open || s.Items(s.Control(open, IDD_FILELIST)).size() != 2000) {
            state.SkipWithError("the dialog did not list the files");
            break;
        }
        s.Press(VK_ESCAPE);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileOpenDialog2000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
