// Card list files: reading and saving a full card list (668 cards, one block each way; the save against
// plain host calls doing the same), and the File Open dialog coming up over folders of 2,000 and 5,000
// files until it is painted (through the harness, on the headless driver), each beside the host's own
// work in the same run (the dialog beside a host listing kept as the kernel keeps its own). Every benchmark sets up
// what it needs: its prefix and files, and an empty card list before the dialog.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "common/alternate.h"
#include "win16/scoped_prefix.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"

namespace {

const size_t kCardFileBytes = CARDFILE_HEADER + size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT);

void FullList() {
    card.Free();
    card.Alloc(CARDFILE_MAXCARDS);
    card.LockUp();
    std::memset(card.Getp_mem(), 'a', size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT));
    card.LockDown();
}

std::string HostOf(const char* dos) {
    char host[512];
    return DosPathToHost(dos, host, sizeof host) ? host : "";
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
    ScopedPrefix prefix("bench-cards");
    MakeDir("C:\\CARDS");
    FullList();
    FILE_CLASS file;
    OpenFile("C:\\CARDS\\FULL.CRD", &file.of, OF_PARSE);
    const std::string anchor_path = prefix.Host("drive_c/CARDS/ANCHOR.CRD");
    const std::string bytes(kCardFileBytes, 'a');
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
    card.Free();
}
BENCHMARK(BM_Save668AgainstHostSyncedReplace)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Anchor: the host reads the same file whole (open, read, close).
void BM_ReadCardFile668(benchmark::State& state) {
    ScopedPrefix prefix("bench-cards");
    MakeDir("C:\\CARDS");
    FullList();
    FILE_CLASS file;
    OpenFile("C:\\CARDS\\FULL.CRD", &file.of, OF_PARSE);
    WriteCardFile(&file);
    const std::string host = HostOf("C:\\CARDS\\FULL.CRD");
    std::vector<char> buffer(kCardFileBytes + 1);
    bench::Alternate(
        state, 20,
        [&] {
            if (ReadCardFile(&file) != CARDFILE_DONE) state.SkipWithError("read failed");
        },
        [&] {
            int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(fd, buffer.data(), buffer.size()));
            close(fd);
        });
    benchmark::DoNotOptimize(card.Getlen());
    card.Free();
}
BENCHMARK(BM_ReadCardFile668)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

// A folder of card files named both ways: 8.3 names and long ones.
void MakeCardFolder(const std::string& folder, int files) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < files; ++i) {
        const std::string name = i % 2 ? "CARD" + std::to_string(i) + ".CRD"
                                       : "Card list " + std::to_string(i) + ".crd";
        std::ofstream(folder + "/" + name) << "x";
    }
}

// The host's own kept listing of a folder, as the dialog has the kernel's: listed once (readdir and a
// stat of each entry), then kept true by an inotify watch on the folder, and listed again only when
// the watch says it changed. Each use reads the watch and gives the card files' names in order, the
// list the dialog shows.
class HostKeptListing {
public:
    explicit HostKeptListing(const std::string& folder) : folder_(folder) {
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ >= 0) inotify_add_watch(watch_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
        List();
    }
    ~HostKeptListing() {
        if (watch_ >= 0) close(watch_);
    }
    size_t CardFiles() {
        alignas(inotify_event) char events[4096];
        bool changed = false;
        while (read(watch_, events, sizeof events) > 0) changed = true;
        if (changed) List();
        std::vector<std::string> shown;
        for (const std::string& name : files_)
            if (fnmatch("*.crd", name.c_str(), FNM_CASEFOLD) == 0) shown.push_back(name);
        std::sort(shown.begin(), shown.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(shown.data());
        return shown.size();
    }

private:
    void List() {
        files_.clear();
        int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = fdopendir(dir);
        while (dirent* entry = readdir(d)) {
            struct stat st;
            if (fstatat(dir, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) files_.push_back(entry->d_name);
        }
        closedir(d);
    }
    std::string folder_;
    int watch_ = -1;
    std::vector<std::string> files_;
};

// From the Open command until the dialog has listed the folder, painted, and waits for the user.
// Drillo runs once per benchmark, in the folder as its working directory, for all the rounds the
// benchmark library asks for (its objects live for the whole run, as in a real run); its card list
// is empty, so the command asks nothing first.
void BM_FileOpenDialog(benchmark::State& state) {
    const int files = int(state.range(0));
    char pattern[] = "/tmp/bench-cards-open-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "";
    MakeCardFolder(folder, files);
    card.Free();
    std::vector<double> ours, theirs;
    {
        automation::Options options;
        options.workdir = folder;
        automation::Session s(WinMain, DrilloResources(), options);
        s.Press(VK_ESCAPE);  // the About box of the start
        HWND main = s.Window("Quizzle");
        HostKeptListing kept(folder);
        bool anchor_first = true;
        for (auto _ : state) {
            auto anchor = [&] {
                return bench::Seconds(
                    [&] {
                        if (kept.CardFiles() != size_t(files)) state.SkipWithError("the host's listing is not whole");
                    },
                    1);
            };
            const double before = anchor_first ? anchor() : 0;
            const double dialog = bench::Seconds(
                [&] {
                    PostMessage(main, WM_COMMAND, IDM_OPEN, 0);
                    s.Nudge();
                },
                1);
            const double after = anchor_first ? 0 : anchor();
            anchor_first = !anchor_first;
            HWND open = s.TryWindow("File Open");
            if (!open || s.Items(s.Control(open, IDD_FILELIST)).size() != size_t(files)) {
                state.SkipWithError("the dialog did not list the files");
                break;
            }
            s.Press(VK_ESCAPE);
            ours.push_back(dialog);
            theirs.push_back(before + after);
            state.SetIterationTime(dialog);
        }
    }
    bench::ReportAgainstAnchor(state, ours, theirs);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_FileOpenDialog)->Arg(2000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
