// Card list files: reading and writing a full card list (668 cards, one block each way), and the File
// Open dialog coming up over a directory of 2,000 files until its first paint. Runs on the headless
// driver in a temporary prefix of its own.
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
        setenv("WIN16_DRIVER", "headless", 1);
        ResetPlatformState();
        MakeDir("C:\\CARDS");
        MakeDir("C:\\MANY");
        SetCurrentDir("C:\\CARDS");
        const std::string many = folder_ + "/drive_c/MANY/";
        for (int i = 0; i < 2000; ++i) {
            // Half of them card files, named both ways: 8.3 names and long ones.
            const std::string name = i % 2 ? "CARD" + std::to_string(i) + ".CRD"
                                           : "Card list " + std::to_string(i) + ".crd";
            std::ofstream(many + name) << "x";
        }
    }
    ~Prefix() { std::filesystem::remove_all(folder_); }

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

int listed = 0;  // files in the dialog's list when it was ended

// Ends the dialog on its first timer message, which comes only after everything has been painted.
void CALLBACK CancelOnTimer(HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    HWND dialog = GetActiveWindow();
    listed = int(SendDlgItemMessage(dialog, IDD_FILELIST, LB_GETCOUNT, 0, 0));
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

benchmark::State* running = nullptr;

// The measured loop, inside a program run of the platform (the headless screen, the system classes).
int DialogWinMain(HINSTANCE hinstance, HINSTANCE, LPSTR, int) {
    fc.Sethinstance(hinstance);
    for (auto _ : *running) {
        SetCurrentDir("C:\\MANY");
        fc.Setdefaultspec("*.crd");
        // Due at once, but a timer comes only after every paint.
        SetTimer(0, 0, 1, CancelOnTimer);
        automation::headless::AdvanceTime(1);
        listed = 0;
        if (fc.FileOpen(0, 1) != 0 || listed != 2000) running->SkipWithError("the dialog did not list the files");
    }
    return 0;
}

void BM_FileOpenDialog2000Files(benchmark::State& state) {
    ThePrefix();
    running = &state;
    char name[] = "bench_card_file";
    char* argv[] = {name, nullptr};
    RunWin16Program(1, argv, DialogWinMain, DrilloResources());
}
BENCHMARK(BM_FileOpenDialog2000Files)->Unit(benchmark::kMillisecond);

}  // namespace
