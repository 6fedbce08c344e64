// Fuzzes the review log's reader and the schedule over what it reads: whatever the bytes, nothing
// crashes, every line read is one whose check holds (so it prints back to the same line), and the
// replayed cards have finite memories and a drill plan that names only cards of the list. Seeds:
// corpus/fuzz_review_log.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "review_due.h"
#include "review_log.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const std::vector<review::Entry> entries = review::ParseLog(text, size);
    std::vector<uint64_t> keys;
    for (const review::Entry& e : entries) {
        const std::string line = review::FormatEntry(e);
        Check(!line.empty() && std::string(text, size).find(line) != std::string::npos);
        if (keys.size() < 8) keys.push_back(e.key);
    }
    const review::Histories histories = review::Replay(entries, review::Scheduler());
    for (const auto& h : histories)
        Check(std::isfinite(h.second.memory.stability) && std::isfinite(h.second.memory.difficulty));
    const review::DuePlan plan = review::PlanDrill(keys, histories, int64_t(1) << 42, 20, 10);
    for (int i : plan.cards) Check(i >= 0 && size_t(i) < keys.size());
    return 0;
}
