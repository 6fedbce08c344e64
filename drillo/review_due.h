// Which cards a scheduled drill takes: those due now, most overdue first, then new cards in the
// list's order up to the day's limit of new cards, at most the drill's count of cards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "review_log.h"

namespace review {

struct DuePlan {
    std::vector<int> cards;  // indexes into the list, in the order they are drilled
    int due = 0;             // cards due now
    int fresh = 0;           // new cards the day's limit still lets in (all of them, not cut by count)
    int64_t next = 0;        // ms: when the next card comes due that is not due now; 0 for none
};

// keys: the list's cards in order. now in ms. A card whose key another card had before it is left
// out (they share one history).
DuePlan PlanDrill(const std::vector<uint64_t>& keys, const Histories& histories, int64_t now, int new_limit, int count);

// "YYYY-MM-DD" of a time in ms (UTC, the days the scheduler counts in).
std::string DayText(int64_t ms);

}  // namespace review
