// LZ expansion speed: LZCopy of a 10 MB SZDD file (made by brevix-disk's encoder) against libmspack's
// own expander (its stdio file system) on the same file, and against Debian's msexpand run as a
// whole program, each pair alternating in one run (bench::Alternate; ratio = LZCopy's time over the
// anchor's). Runs in a temporary prefix of its own.
#include <benchmark/benchmark.h>
#include <mspack.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/alternate.h"
#include "win16/scoped_prefix.h"
#include "szdd_writer.h"
#include "win16.h"

namespace {

// About 21 MB of text-like data with repeats, runs and binary stretches: about 10 MB compressed.
std::string BenchData() {
    static const char* words[] = {"uno",  "one",   "dos",   "two",  "tres", "three", "gato",    "cat",  "perro", "dog",
                                  "casa", "house", "libro", "book", "agua", "water", "Quizzle", "card", "drill"};
    std::string data;
    unsigned state = 12345;
    while (data.size() < 21u * 1000 * 1000) {
        state = state * 1103515245u + 12345u;
        unsigned pick = (state >> 16) % 16;
        if (pick < 10) {
            data += words[(state >> 8) % 19];
            data += (state & 0x100) ? ", " : "\r\n";
        } else if (pick < 15) {
            for (int i = 0; i < 6; ++i) data += char(state >> (4 + i * 4));
        } else {
            data.append(8 + (state >> 20) % 40, char(state >> 12));
        }
    }
    return data;
}

class Disk {
public:
    Disk() {
        char windows[144];
        GetWindowsDirectory(windows, sizeof windows);
        data_size_ = BenchData().size();
        std::string szdd = brevixdisk::CompressSzdd(BenchData(), 'T');
        szdd_size_ = szdd.size();
        std::ofstream(Host("BENCH.DA_"), std::ios::binary) << szdd;
    }
    std::string Host(const std::string& name) const { return prefix_.Host("drive_c/" + name); }
    size_t data_size_ = 0;
    size_t szdd_size_ = 0;

private:
    ScopedPrefix prefix_{"bench-lz"};
};

Disk& TheDisk() {
    static Disk disk;
    return disk;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheDisk().data_size_));
    state.counters["szdd_MB"] = double(TheDisk().szdd_size_) / 1e6;
}

void LZCopyOnce(benchmark::State& state) {
    LZStart();
    OFSTRUCT of_in, of_out;
    HFILE in = LZOpenFile("C:\\BENCH.DA_", &of_in, OF_READ);
    HFILE out = LZOpenFile("C:\\BENCH.DAT", &of_out, OF_CREATE);
    LONG n = LZCopy(in, out);
    LZClose(in);
    LZClose(out);
    LZDone();
    if (n != LONG(TheDisk().data_size_)) state.SkipWithError("LZCopy failed");
}

void BM_LZCopyAgainstLibmspack(benchmark::State& state) {
    std::string in = TheDisk().Host("BENCH.DA_"), out = TheDisk().Host("MSPACK.DAT");
    bench::Alternate(
        state, 1, [&] { LZCopyOnce(state); },
        [&] {
            msszdd_decompressor* d = mspack_create_szdd_decompressor(nullptr);
            int error = d->decompress(d, in.c_str(), out.c_str());
            mspack_destroy_szdd_decompressor(d);
            if (error != MSPACK_ERR_OK) state.SkipWithError("libmspack failed");
        });
    Report(state);
}
BENCHMARK(BM_LZCopyAgainstLibmspack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// The whole program, as a user runs it (its start is a small part of the time; it reads its input a
// byte at a time, about 14 s here, hence the few rounds).
void BM_LZCopyAgainstMsexpandProgram(benchmark::State& state) {
    std::string command = "msexpand < '" + TheDisk().Host("BENCH.DA_") + "' > '" + TheDisk().Host("MSEXPAND.DAT") + "'";
    bench::Alternate(
        state, 1, [&] { LZCopyOnce(state); },
        [&] {
            if (std::system(command.c_str()) != 0) state.SkipWithError("msexpand failed (package mscompress)");
        });
    Report(state);
}
BENCHMARK(BM_LZCopyAgainstMsexpandProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
