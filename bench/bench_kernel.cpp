// Kernel speed: what the programs' file, profile and memory calls cost over the drive map. Runs in a
// temporary prefix of its own.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "kernel/settings.h"
#include "win16.h"

namespace {

// A fresh prefix with a WIN.INI of many sections, a 4 MB profile and a folder of many card files.
class Prefix {
public:
    Prefix() {
        char pattern[] = "/tmp/win16-bench-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        setenv("WIN16_PREFIX", folder_.c_str(), 1);
        ResetPlatformState();
        MakeDir("C:\\CARDS");
        SetCurrentDir("C:\\CARDS");
        std::string ini;
        for (int s = 0; s < 100; ++s) {
            ini += "[Section" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 10; ++k) ini += "Key" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
        }
        Write("C:\\WINDOWS\\WIN.INI", ini);
        for (int i = 0; i < 200; ++i) Write("C:\\CARDS\\CARD" + std::to_string(i) + ".CRD", "x");
        Write("C:\\WINDOWS\\SYSTEM\\TOOL.DAT", "x");
        std::string big;
        for (int s = 0; s < 40000; ++s) {
            big += "[Big" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 10; ++k) big += "Key" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
        }
        Write("C:\\WINDOWS\\BIG.INI", big);
        sleep(3);  // folder listings are kept once a folder has been still for a while
    }
    ~Prefix() {
        nftw(
            folder_.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

private:
    static void Write(const std::string& dos, const std::string& data) {
        HFILE hf = _lcreat(dos.c_str(), 0);
        _hwrite(hf, data.data(), LONG(data.size()));
        _lclose(hf);
    }
    std::string folder_;
};

const Prefix& UsePrefix() {
    static const Prefix prefix;
    return prefix;
}

void BM_ProfileReadLastSection(benchmark::State& state) {
    UsePrefix();
    char value[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetProfileString("Section99", "Key9", "", value, sizeof value));
    }
}
BENCHMARK(BM_ProfileReadLastSection);

void BM_ProfileWrite(benchmark::State& state) {
    UsePrefix();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteProfileString("Section50", "Changing", std::to_string(n++).c_str()));
    }
}
BENCHMARK(BM_ProfileWrite);

// The search order: C:\CARDS (200 files), the Windows directory, then the system directory, which
// holds the file. Folder listings are kept only for folders that have been still for a while, so the
// benchmark first waits until the profile writes above are that long ago.
void BM_OpenFileAlongTheSearchOrder(benchmark::State& state) {
    UsePrefix();
    sleep(3);
    OFSTRUCT of;
    for (auto _ : state) benchmark::DoNotOptimize(OpenFile("tool.dat", &of, OF_EXIST));
}
BENCHMARK(BM_OpenFileAlongTheSearchOrder);

// Anchor: one stat of the file the search above finds.
void BM_AnchorStatOfTheFoundFile(benchmark::State& state) {
    UsePrefix();
    std::string host = std::string(PlatformPrefix()) + "/drive_c/WINDOWS/SYSTEM/TOOL.DAT";
    struct stat st;
    for (auto _ : state) benchmark::DoNotOptimize(stat(host.c_str(), &st));
}
BENCHMARK(BM_AnchorStatOfTheFoundFile);

// Drillo's start reads 21 values from WIN.INI; here from a 4 MB profile (40000 sections of 10 keys).
void BM_ProfileStartReadsOf4MbFile(benchmark::State& state) {
    UsePrefix();
    char value[64];
    for (auto _ : state) {
        for (int read = 0; read < 21; ++read) {
            benchmark::DoNotOptimize(GetPrivateProfileString("Big39999", "Key9", "", value, sizeof value, "BIG.INI"));
        }
    }
}
BENCHMARK(BM_ProfileStartReadsOf4MbFile)->Unit(benchmark::kMillisecond);

void BM_ListCardFiles(benchmark::State& state) {
    UsePrefix();
    for (auto _ : state) {
        DOSFINDDATA data;
        int count = 0;
        for (int rc = FindDosFirst("*.crd", FA_DIREC, &data); rc == 0; rc = FindDosNext(&data)) ++count;
        FindDosClose(&data);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ListCardFiles);

// The card list grows one 98-byte record at a time up to its 668 records.
void BM_GrowCardList(benchmark::State& state) {
    for (auto _ : state) {
        HGLOBAL h = GlobalAlloc(GHND, 98);
        for (DWORD records = 2; records <= 668; ++records) h = GlobalReAlloc(h, records * 98, GHND);
        GlobalFree(h);
    }
}
BENCHMARK(BM_GrowCardList);

void BM_Wsprintf(benchmark::State& state) {
    char out[128];
    for (auto _ : state)
        benchmark::DoNotOptimize(wsprintf(out, "%d out of %d (%s) %08lX", 7, 10, "70%", LONG(0xABCDE)));
}
BENCHMARK(BM_Wsprintf);

}  // namespace
