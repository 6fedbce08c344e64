/*
 * Splits the list into due and new cards by their replayed histories, then fills the drill with
 * due cards before new ones. First reviews are kept in seconds but due times in ms, and days
 * change at midnight UTC. The due and fresh totals are taken before count cuts the drill short.
 */
#include "review_due.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace review {

namespace {

const int64_t kDay = 24 * 60 * 60 * 1000ll;

// Rounds down before 1970 too: -1 ms is day -1, where plain division would give day 0.
int64_t DayOf(int64_t ms) { return ms >= 0 ? ms / kDay : -((-ms + kDay - 1) / kDay); }

}  // namespace

DuePlan PlanDrill(const std::vector<uint64_t>& keys, const Histories& histories, int64_t now, int new_limit,
                  int count) {
    DuePlan plan;
    struct Due {
        int64_t when;
        int index;
    };
    std::vector<Due> due;
    std::vector<int> fresh;
    // A key met before in the list is its repeat. Each card's history, looked up by key.
    const KeyPlaces places(keys);
    std::vector<const History*> history_of(keys.size(), nullptr);
    for (const auto& [key, history] : histories) {
        const int at = places.Find(key);
        if (at >= 0) history_of[size_t(at)] = &history;
    }
    int introduced_today = 0;
    const int64_t today = DayOf(now);
    for (size_t i = 0; i < keys.size(); i++) {
        if (!places.First(i)) continue;
        const History* h = history_of[i];
        if (!h || h->memory.reps == 0) {
            fresh.push_back(int(i));
            continue;
        }
        const Memory& m = h->memory;
        if (DayOf(h->first_review * 1000) == today) introduced_today++;
        if (m.due <= now) due.push_back({m.due, int(i)});
        else if (!plan.next || m.due < plan.next) plan.next = m.due;
    }
    // Stable, so cards due at the same ms keep the list's order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.when < b.when; });
    // With a limit of 20 and 5 cards first reviewed today, 15 are left; a limit below today's
    // number gives 0.
    const int left = std::max(0, new_limit - introduced_today);
    plan.due = int(due.size());
    plan.fresh = std::min(left, int(fresh.size()));
    // New cards held back by today's limit come in tomorrow.
    if (int(fresh.size()) > plan.fresh) {
        const int64_t tomorrow = (today + 1) * kDay;
        if (!plan.next || tomorrow < plan.next) plan.next = tomorrow;
    }
    for (const Due& d : due)
        if (int(plan.cards.size()) < count) plan.cards.push_back(d.index);
    for (int i = 0; i < plan.fresh && int(plan.cards.size()) < count; i++) plan.cards.push_back(fresh[size_t(i)]);
    return plan;
}

std::string DayText(int64_t ms) {
    // Days to a civil date (the proleptic Gregorian calendar).
    int64_t z = DayOf(ms) + 719468;
    // Years are counted from 1 March, so a leap day ends its year. For ms 0, z is 719468, era 4,
    // yoe 369 and mp 10, which is January; the last step adds 1 to the year and gives 1970.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(y), int(m), int(d));
    return text;
}

}  // namespace review
