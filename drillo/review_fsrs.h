// The review schedule's scheduler: FSRS-6 with its authors' default parameters, short-term (same-day)
// reviews, learning steps of 1 and 10 minutes and a relearning step of 10 minutes, no fuzz. It follows
// the authors' own scheduler step for step (rounding included), so a review log replayed here gives
// the stabilities, difficulties and due times that one gives.
#pragma once

#include <cstdint>

namespace review {

enum Grade { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };
enum CardState { kNew = 0, kLearning = 1, kReview = 2, kRelearning = 3 };

// What the scheduler knows of one card. Times are milliseconds since 1970 (UTC).
struct Memory {
    int state = kNew;
    double stability = 0;
    double difficulty = 0;
    int64_t due = 0;          // meaningful once reviewed
    int64_t last_review = 0;  // 0: never reviewed
    int step = 0;             // the learning or relearning step the card is on
    int scheduled_days = 0;
    int reps = 0;
    int lapses = 0;
};

class Scheduler {
public:
    // retention: the probability of recall the intervals aim at, above 0 and at most 1 (else 0.9).
    explicit Scheduler(double retention = 0.9);
    // The card after a review of grade 1..4 at time now (ms); a grade out of range changes nothing.
    Memory Review(const Memory& card, int64_t now, int grade) const;
    // Days between the calendar days (UTC) of two times, as the scheduler counts elapsed days.
    static int DaysBetween(int64_t earlier, int64_t later);
    double retention() const { return retention_; }

private:
    double retention_;
    double interval_modifier_;
};

}  // namespace review
