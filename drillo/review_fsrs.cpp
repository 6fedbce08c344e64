// FSRS-6: the memory model (stability, difficulty, retrievability) and the short-term scheduler over
// it, with the default parameters of the authors' reference scheduler (ts-fsrs 5.x).
#include "review_fsrs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace review {

namespace {

const double kW[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
                       1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
const double kMinStability = 0.001;
const double kMaxStability = 36500;
const int kMaximumInterval = 36500;
const int kLearningSteps[] = {1, 10};  // minutes
const int kRelearningSteps[] = {10};
const int64_t kMinute = 60 * 1000;
const int64_t kDay = 24 * 60 * kMinute;

// Half away from zero for the positive values met here, as the reference's rounding does.
double Round(double x) {
    const double r = std::floor(x);
    return x - r >= 0.5 ? r + 1 : r;
}
// Rounded to 8 decimals: the reference rounds every stored value so, and so must we to stay equal.
double Round8(double x) { return Round(x * 1e8) / 1e8; }
// The upper bound wins when low is above high.
double Clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

const double kDecay = -kW[20];
// Chosen so that Retrievability gives 0.9 when the elapsed days equal the stability; it comes to
// about 0.98. It reads kDecay, so it must stay below it.
const double kFactor = Round8(std::exp(std::pow(kDecay, -1) * std::log(0.9)) - 1);

double Retrievability(double elapsed_days, double stability) {
    return Round8(std::pow(1 + kFactor * elapsed_days / stability, kDecay));
}

// Left unclamped: kEasy gives about -4.77. NextMemory clamps it for a first review, while
// NextDifficulty needs the raw value as the target it pulls towards.
double InitDifficulty(int g) { return Round8(kW[4] - std::exp((g - 1) * kW[5]) + 1); }

// The change shrinks as d nears 10, then a thousandth of the result is pulled towards the easy
// start. For d 5.5 and kAgain, 6.0388 is halved, giving 8.5194 and then about 8.51.
double NextDifficulty(double d, int g) {
    const double delta = -kW[6] * (g - 3);
    const double next = d + Round8(delta * (10 - d) / 9);
    return Clamp(Round8(kW[7] * InitDifficulty(kEasy) + (1 - kW[7]) * next), 1, 10);
}

// The stability is multiplied by 1 plus a growth term, so recall does not shorten it. Growth is
// larger the lower r was; kHard scales it by 0.6014 and kEasy by 1.8729.
double RecallStability(double d, double s, double r, int g) {
    const double hard = g == kHard ? kW[15] : 1;
    const double easy = g == kEasy ? kW[16] : 1;
    return Round8(Clamp(
        s * (1 + std::exp(kW[8]) * (11 - d) * std::pow(s, -kW[9]) * (std::exp((1 - r) * kW[10]) - 1) * hard * easy),
        kMinStability, kMaxStability));
}

double ForgetStability(double d, double s, double r) {
    return Round8(Clamp(kW[11] * std::pow(d, -kW[12]) * (std::pow(s + 1, kW[13]) - 1) * std::exp((1 - r) * kW[14]),
                        kMinStability, kMaxStability));
}

// For same-day reviews, where elapsed time says nothing. Only kAgain can lower the stability: at s
// 1 it gives about 0.36, while kHard's 0.61 is raised to 1.
double ShortTermStability(double s, int g) {
    const double sinc = std::pow(s, -kW[19]) * std::exp(kW[17] * (g - 3 + kW[18]));
    const double masked = g >= kHard ? std::max(sinc, 1.0) : sinc;
    return Round8(Clamp(s * masked, kMinStability, kMaxStability));
}

// Difficulty and stability after a review of grade g, t days after the last one.
void NextMemory(const Memory& card, int t, int g, double* d, double* s) {
    // Both at 0 mark a card without a memory yet. Difficulty is at least 1 after any review, so
    // this branch runs once per card.
    if (card.difficulty == 0 && card.stability == 0) {
        *d = Clamp(InitDifficulty(g), 1, 10);
        *s = std::max(kW[g - 1], 0.1);
        return;
    }
    const double r = Retrievability(t, card.stability);
    if (t == 0) {
        *s = ShortTermStability(card.stability, g);
    } else if (g == kAgain) {
        // Despite its name this is an upper bound: the new stability is the smaller of it and
        // ForgetStability. A stability of 10 can come out at 9.52 at most.
        const double floor = Round8(card.stability / std::exp(kW[17] * kW[18]));
        *s = Clamp(floor, kMinStability, ForgetStability(card.difficulty, card.stability, r));
    } else {
        *s = RecallStability(card.difficulty, card.stability, r, g);
    }
    *d = NextDifficulty(card.difficulty, g);
}

struct StepChoice {
    int minutes = 0;  // 0: the card leaves its steps
    int next_step = 0;
};

// The next learning or relearning step of a card in state on step, for grade g.
StepChoice Step(int state, int step, int g) {
    const bool relearning = state == kRelearning || state == kReview;
    const int* steps = relearning ? kRelearningSteps : kLearningSteps;
    const int count = relearning ? int(std::size(kRelearningSteps)) : int(std::size(kLearningSteps));
    StepChoice choice;
    // A step past the table, as when a table has been shortened, makes the card leave its steps.
    if (step >= count) return choice;
    if (state == kReview) {
        if (g == kAgain) choice.minutes = steps[std::max(0, step)];
        return choice;
    }
    if (g == kAgain) {
        choice.minutes = steps[0];
    } else if (g == kHard) {
        // kHard repeats the same step: 6 minutes in learning (5.5 rounded up) and 15 in
        // relearning, which has one step only.
        choice.minutes = count == 1 ? int(Round(steps[0] * 1.5)) : int(Round((steps[0] + steps[1]) / 2.0));
        choice.next_step = step;
    } else if (g == kGood && step + 1 < count && steps[step + 1]) {
        // A new card graded kGood waits 10 minutes on step 1; the next kGood finds no further
        // step, and kEasy leaves at once, both with 0 minutes.
        choice.minutes = steps[step + 1];
        choice.next_step = step + 1;
    }
    return choice;
}

}  // namespace

Scheduler::Scheduler(double retention) {
    // Written as a negation so that a NaN also falls back to 0.9.
    if (!(retention > 0 && retention <= 1)) retention = 0.9;
    retention_ = retention;
    // Turns a stability into days. It is 1 at retention 0.9, so a stability of 8.2956 gives 8
    // days, and 0 at retention 1, where each interval becomes the minimum of 1 day.
    interval_modifier_ = Round8((std::pow(retention, 1 / kDecay) - 1) / kFactor);
}

int Scheduler::DaysBetween(int64_t earlier, int64_t later) {
    auto day = [](int64_t t) { return t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay); };
    return int(day(later) - day(earlier));
}

Memory Scheduler::Review(const Memory& card, int64_t now, int grade) const {
    if (grade < kAgain || grade > kEasy) return card;
    // Calendar days, so 23:59 to 00:01 counts as 1. A clock set back counts as 0 and takes the
    // same-day path.
    const int elapsed = card.state != kNew && card.last_review ? std::max(0, DaysBetween(card.last_review, now)) : 0;
    auto interval = [this](double s) {
        return int(std::min(std::max(1.0, Round(s * interval_modifier_)), double(kMaximumInterval)));
    };
    Memory next = card;
    next.last_review = now;
    next.reps++;
    NextMemory(card, elapsed, grade, &next.difficulty, &next.stability);

    if (card.state == kReview && grade != kAgain) {
        // The three recall grades' intervals are kept apart: hard < good < easy.
        double d, hard_s, good_s, easy_s;
        // All three are worked out from the unreviewed card, whatever the grade, since each
        // interval depends on its neighbours. The difficulties in d are not used.
        NextMemory(card, elapsed, kHard, &d, &hard_s);
        NextMemory(card, elapsed, kGood, &d, &good_s);
        NextMemory(card, elapsed, kEasy, &d, &easy_s);
        int hard = interval(hard_s), good = interval(good_s);
        // The order matters: hard is capped by good before good is pushed above hard. Raw
        // intervals of 6, 5 and 5 become 5, 6 and 7.
        hard = std::min(hard, good);
        good = std::max(good, hard + 1);
        const int easy = std::max(interval(easy_s), good + 1);
        next.scheduled_days = grade == kHard ? hard : grade == kGood ? good : easy;
        next.state = kReview;
        next.step = 0;
        next.due = now + next.scheduled_days * kDay;
        return next;
    }

    const StepChoice step = Step(card.state, card.step, grade);
    // With the tables above only 0 minutes reaches the else branch, where the card moves to review
    // with an interval from its new stability.
    if (step.minutes > 0 && step.minutes < 24 * 60) {
        next.step = step.next_step;
        next.scheduled_days = 0;
        next.state = card.state == kNew ? kLearning : card.state == kReview ? kRelearning : card.state;
        next.due = now + step.minutes * kMinute;
    } else {
        next.state = kReview;
        next.step = 0;
        next.scheduled_days = interval(next.stability);
        next.due = now + next.scheduled_days * kDay;
    }
    // Recalled review cards have returned above, so this counts only kAgain.
    if (card.state == kReview) next.lapses++;
    return next;
}

}  // namespace review
