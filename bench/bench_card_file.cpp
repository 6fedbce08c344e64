// Card list files: reading and writing a full card list (668 cards, one block each way), and the File
// Open dialog coming up over a directory of 2,000 files until it is painted (through the harness, on
// the headless driver). Runs in a temporary prefix of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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
        setenv("WIN16_PREFIX", folder_.c_str(), 1);
        ResetPlatformState();
        MakeDir("C:\\CARDS");
        SetCurrentDir("C:\\CARDS");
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

private:
    std::string folder_;
};

Prefix& ThePrefix() {
    static Prefix prefix;
    return prefix;
}

void FullList() {
    card.Free();
    card.Alloc(CARDFILE_MAXCARDS);
    card.LockUp();
    std::memset(card.Getp_mem(), 'a', size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT));
    card.LockDown();
}

void BM_WriteCardFile668(benchmark::State& state) {
    ThePrefix();
    FullList();
    FILE_CLASS file;
    OpenFile("C:\\CARDS\\FULL.CRD", &file.of, OF_PARSE);
    for (auto _ : state) {
        if (WriteCardFile(&file) != CARDFILE_DONE) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteCardFile668)->Unit(benchmark::kMicrosecond);

// The anchor: the same bytes written by the host alone, to a new file renamed over the old one.
void BM_HostReplace668(benchmark::State& state) {
    ThePrefix();
    char host[512];
    DosPathToHost("C:\\CARDS\\ANCHOR.CRD", host, sizeof host);
    const std::string path = host, temp = path + ".tmp";
    const std::string bytes(CARDFILE_HEADER + size_t(CARDFILE_MAXCARDS) * sizeof(CARD_CLASS::CARD_STRUCT), 'a');
    for (auto _ : state) {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || close(fd) != 0 ||
            rename(temp.c_str(), path.c_str()) != 0)
            state.SkipWithError("host write failed");
    }
}
BENCHMARK(BM_HostReplace668)->Unit(benchmark::kMicrosecond);

void BM_ReadCardFile668(benchmark::State& state) {
    ThePrefix();
    FullList();
    FILE_CLASS file;
    OpenFile("C:\\CARDS\\FULL.CRD", &file.of, OF_PARSE);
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
        auto* s = new automation::Session(WinMain, DrilloResources(), options);
        s->Press(VK_ESCAPE);  // the About box of the start
        return s;
    }();
    return *session;
}

void BM_FileOpenDialog2000Files(benchmark::State& state) {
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
