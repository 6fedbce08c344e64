// What confining writes adds to a start: ConfineWrites with the kernel's Landlock ruleset (the
// folders looked up and made, the ruleset built and put on the thread) against the platform's check
// alone (the switch). A ruleset binds its thread for good, so each call runs on a new thread, and the
// anchor starts and joins a thread as well.
#include <benchmark/benchmark.h>

#include <thread>

#include "common/alternate.h"
#include "kernel/landlock.h"
#include "kernel/write_policy.h"
#include "win16/scoped_prefix.h"
#include "win16.h"

namespace {

void BM_ConfineWritesWithLandlock(benchmark::State& state) {
    ScopedPrefix prefix("bench-confine");
    if (kernel::LandlockAbi() == 0) state.SkipWithError("the kernel has no Landlock");
    bench::Alternate(
        state, 20,
        [] {
            std::thread([] { benchmark::DoNotOptimize(ConfineWrites("bench")); }).join();
            kernel::SetWritesConfined(false);
        },
        [] {
            std::thread([] { kernel::SetWritesConfined(true); }).join();
            kernel::SetWritesConfined(false);
        });
    state.counters["landlock_abi"] = kernel::LandlockAbi();
}
BENCHMARK(BM_ConfineWritesWithLandlock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
