// Kernel speed: what the programs' file, profile and memory calls cost over the drive map, each beside
// the host's own calls where it has an anchor. Every benchmark makes the prefix and files it needs.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/alternate.h"
#include "win16/scoped_prefix.h"
#include "win16.h"

namespace {

void Write(const std::string& dos, const std::string& data) {
    HFILE hf = _lcreat(dos.c_str(), 0);
    _hwrite(hf, data.data(), LONG(data.size()));
    _lclose(hf);
}

std::string Profile(const char* section, int sections) {
    std::string ini;
    for (int s = 0; s < sections; ++s) {
        ini += "[" + std::string(section) + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 10; ++k) ini += "Key" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
    }
    return ini;
}

void BM_ProfileReadLastSection(benchmark::State& state) {
    ScopedPrefix prefix("bench-kernel");
    Write("C:\\WINDOWS\\WIN.INI", Profile("Section", 100));
    char value[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetProfileString("Section99", "Key9", "", value, sizeof value));
    }
}
BENCHMARK(BM_ProfileReadLastSection);

void BM_ProfileWrite(benchmark::State& state) {
    ScopedPrefix prefix("bench-kernel");
    Write("C:\\WINDOWS\\WIN.INI", Profile("Section", 100));
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteProfileString("Section50", "Changing", std::to_string(n++).c_str()));
    }
}
BENCHMARK(BM_ProfileWrite);

// Drillo's start reads 21 values from WIN.INI; here from a 4 MB profile (40000 sections of 10 keys).
void BM_ProfileStartReadsOf4MbFile(benchmark::State& state) {
    ScopedPrefix prefix("bench-kernel");
    Write("C:\\WINDOWS\\BIG.INI", Profile("Big", 40000));
    char value[64];
    for (auto _ : state) {
        for (int read = 0; read < 21; ++read) {
            benchmark::DoNotOptimize(GetPrivateProfileString("Big39999", "Key9", "", value, sizeof value, "BIG.INI"));
        }
    }
}
BENCHMARK(BM_ProfileStartReadsOf4MbFile)->Unit(benchmark::kMillisecond);

// OpenFile(OF_EXIST) of a bare name along the search order: C:\CARDS (200 files, the current
// directory), the Windows directory, then the system directory, which holds the file. Anchor: one
// stat per folder tried, of the name in each.
void BM_OpenFileAlongTheSearchOrder(benchmark::State& state) {
    ScopedPrefix prefix("bench-kernel");
    MakeDir("C:\\CARDS");
    SetCurrentDir("C:\\CARDS");
    for (int i = 0; i < 200; ++i) Write("C:\\CARDS\\CARD" + std::to_string(i) + ".CRD", "x");
    Write("C:\\WINDOWS\\SYSTEM\\TOOL.DAT", "x");
    const std::vector<std::string> tried = {prefix.Host("drive_c/CARDS/TOOL.DAT"),
                                            prefix.Host("drive_c/WINDOWS/TOOL.DAT"),
                                            prefix.Host("drive_c/WINDOWS/SYSTEM/TOOL.DAT")};
    OFSTRUCT of;
    if (OpenFile("tool.dat", &of, OF_EXIST) == HFILE_ERROR) state.SkipWithError("TOOL.DAT not found");
    bench::Alternate(
        state, 1000, [&] { benchmark::DoNotOptimize(OpenFile("tool.dat", &of, OF_EXIST)); },
        [&] {
            struct stat st;
            for (const std::string& path : tried) benchmark::DoNotOptimize(stat(path.c_str(), &st));
        });
    state.counters["folders_tried"] = double(tried.size());
}
BENCHMARK(BM_OpenFileAlongTheSearchOrder)->UseManualTime()->Iterations(200);

// An installer's destination filling up: each file is created, written, closed and tested through
// the platform (OpenFile OF_CREATE, _lwrite, _lclose, OpenFile OF_EXIST), in a folder that reaches
// 2,000 files. Anchor: the same host calls (open, write, close, stat) in a folder of its own, filled
// alternately with the platform's. Counters: the first and the last 200 files, per file.
void BM_FolderFillingTo2000Files(benchmark::State& state) {
    const int kFiles = 2000, kStretch = 200;
    const std::string bytes(512, 'x');
    std::vector<double> first, last, host_first, host_last;
    bool host_first_round = true;
    for (auto _ : state) {
        ScopedPrefix prefix("bench-kernel-fill");
        MakeDir("C:\\DEST");
        const std::string host_folder = prefix.Host("host-dest");
        mkdir(host_folder.c_str(), 0777);
        auto platform_files = [&](int from, int to) {
            return bench::Seconds(
                [&, i = from]() mutable {
                    const std::string name = "C:\\DEST\\FILE" + std::to_string(i++) + ".DAT";
                    OFSTRUCT of;
                    HFILE hf = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
                    _lwrite(hf, bytes.data(), UINT(bytes.size()));
                    _lclose(hf);
                    benchmark::DoNotOptimize(OpenFile(name.c_str(), &of, OF_EXIST));
                },
                to - from);
        };
        auto host_files = [&](int from, int to) {
            return bench::Seconds(
                [&, i = from]() mutable {
                    const std::string name = host_folder + "/FILE" + std::to_string(i++) + ".DAT";
                    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
                    close(fd);
                    struct stat st;
                    benchmark::DoNotOptimize(stat(name.c_str(), &st));
                },
                to - from);
        };
        double platform_total = 0;
        for (int from = 0; from < kFiles; from += kStretch) {
            double p, h;
            if (host_first_round) {
                h = host_files(from, from + kStretch);
                p = platform_files(from, from + kStretch);
            } else {
                p = platform_files(from, from + kStretch);
                h = host_files(from, from + kStretch);
            }
            host_first_round = !host_first_round;
            platform_total += p;
            if (from == 0) first.push_back(p / kStretch), host_first.push_back(h / kStretch);
            if (from + kStretch == kFiles) last.push_back(p / kStretch), host_last.push_back(h / kStretch);
        }
        state.SetIterationTime(platform_total / kFiles);
    }
    state.counters["first200_us"] = bench::Median(first) * 1e6;
    state.counters["last200_us"] = bench::Median(last) * 1e6;
    state.counters["host_first200_us"] = bench::Median(host_first) * 1e6;
    state.counters["host_last200_us"] = bench::Median(host_last) * 1e6;
    state.counters["last_vs_first"] = bench::Median(last) / bench::Median(first);
    state.counters["last_vs_host"] = bench::Median(last) / bench::Median(host_last);
}
BENCHMARK(BM_FolderFillingTo2000Files)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(7);

// The card files of a folder of 200, by a pattern. Anchor: the host's readdir of the same folder with
// the same pattern matched (fnmatch, case folded).
void BM_ListCardFiles(benchmark::State& state) {
    ScopedPrefix prefix("bench-kernel");
    MakeDir("C:\\CARDS");
    for (int i = 0; i < 200; ++i) Write("C:\\CARDS\\CARD" + std::to_string(i) + ".CRD", "x");
    const std::string folder = prefix.Host("drive_c/CARDS");
    bench::Alternate(
        state, 50,
        [&] {
            DOSFINDDATA data;
            int count = 0;
            for (int rc = FindDosFirst("C:\\CARDS\\*.crd", FA_DIREC, &data); rc == 0; rc = FindDosNext(&data)) ++count;
            FindDosClose(&data);
            benchmark::DoNotOptimize(count);
        },
        [&] {
            DIR* d = opendir(folder.c_str());
            int count = 0;
            while (dirent* entry = readdir(d))
                if (fnmatch("*.crd", entry->d_name, FNM_CASEFOLD) == 0) ++count;
            closedir(d);
            benchmark::DoNotOptimize(count);
        });
}
BENCHMARK(BM_ListCardFiles)->UseManualTime()->Iterations(100);

// The card list grows one 98-byte record at a time up to its 668 records. Anchor: the C library's
// realloc growing a block the same way, each new byte cleared as GHND asks.
void BM_GrowCardList(benchmark::State& state) {
    bench::Alternate(
        state, 20,
        [&] {
            HGLOBAL h = GlobalAlloc(GHND, 98);
            for (DWORD records = 2; records <= 668; ++records) h = GlobalReAlloc(h, records * 98, GHND);
            GlobalFree(h);
        },
        [&] {
            char* p = static_cast<char*>(std::calloc(1, 98));
            for (size_t records = 2; records <= 668; ++records) {
                p = static_cast<char*>(std::realloc(p, records * 98));
                std::memset(p + (records - 1) * 98, 0, 98);
            }
            benchmark::DoNotOptimize(p);
            std::free(p);
        });
}
BENCHMARK(BM_GrowCardList)->UseManualTime()->Iterations(100);

// Anchor: the C library's snprintf of the same values.
void BM_Wsprintf(benchmark::State& state) {
    char out[128];
    bench::Alternate(
        state, 1000,
        [&] { benchmark::DoNotOptimize(wsprintf(out, "%d out of %d (%s) %08lX", 7, 10, "70%", LONG(0xABCDE))); },
        [&] {
            benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%d out of %d (%s) %08lX", 7, 10, "70%", 0xABCDEL));
        });
}
BENCHMARK(BM_Wsprintf)->UseManualTime()->Iterations(100);

}  // namespace
