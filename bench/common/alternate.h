// A measured piece of work and its anchor in the same run: each round of a benchmark runs a batch of
// the anchor and a batch of the work, one after the other, the order turning at every round, so that
// a slower stretch of the machine weighs on both alike. The round's time is the work's (manual time);
// the anchor's median and the ratio of the medians stand beside it as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double Seconds(const std::function<void()>& run, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Puts the anchor's median and the ratio beside a benchmark's own medians (seconds per call).
inline void ReportAgainstAnchor(benchmark::State& state, const std::vector<double>& work,
                                const std::vector<double>& anchor) {
    const double w = Median(work), a = Median(anchor);
    state.counters["anchor_us"] = a * 1e6;
    state.counters["work_us"] = w * 1e6;
    state.counters["ratio"] = a > 0 ? w / a : 0;
}

inline void Alternate(benchmark::State& state, int batch, const std::function<void()>& work,
                      const std::function<void()>& anchor) {
    std::vector<double> ours, theirs;
    bool anchor_first = true;
    for (auto _ : state) {
        double a = 0, w = 0;
        if (anchor_first) a = Seconds(anchor, batch);
        w = Seconds(work, batch);
        if (!anchor_first) a = Seconds(anchor, batch);
        anchor_first = !anchor_first;
        ours.push_back(w / batch);
        theirs.push_back(a / batch);
        state.SetIterationTime(w / batch);
    }
    ReportAgainstAnchor(state, ours, theirs);
}

}  // namespace bench
