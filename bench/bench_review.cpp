// The review schedule's cost. Choosing the due cards of a full list (668 cards) whose log holds
// 100,000 reviews, read from the card list file on, against reading the card list file alone; and a
// drill of 20 cards through the harness with the schedule on against the same drill with it off. Each
// pair takes turns in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "common/alternate.h"
#include "drillo.h"
#include "drillo_review.h"
#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "review_due.h"
#include "review_store.h"
#include "win16/scoped_prefix.h"

namespace {

void FullList(int16_t n) {
    card.Free();
    card.Alloc(n);
    card.LockUp();
    for (int16_t i = 0; i < n; i++) {
        wsprintf(card.Getfronttext(i), "front %d", i);
        wsprintf(card.Getbacktext(i), "back %d", i);
    }
    card.LockDown();
}

// A log of so many reviews over the list's cards, by a learner who keeps up: every day from 2020 on,
// each card due that day is reviewed (Again one time in ten). Returns the time after the last day (ms).
int64_t WriteLog(int reviews) {
    const std::vector<uint64_t> keys = CardKeysOfList();
    review::Scheduler scheduler;
    std::vector<review::Memory> memory(keys.size());
    std::vector<review::Entry> entries;
    std::mt19937 random(1);
    const int64_t day = 86400000;
    int64_t today = int64_t(1577836800) * 1000 + 9 * 3600000;  // 2020-01-01, 09:00
    while (int(entries.size()) < reviews) {
        for (size_t k = 0; k < keys.size() && int(entries.size()) < reviews; k++) {
            // Learning steps come back within the day: the card is seen again then.
            for (int64_t t = today + int64_t(k) * 1000; int(entries.size()) < reviews;) {
                if (memory[k].reps && memory[k].due > today + day / 2) break;
                t = std::max(t, memory[k].reps ? memory[k].due : t);
                const int grade = random() % 10 == 0 ? review::kAgain : review::kGood;
                memory[k] = scheduler.Review(memory[k], t, grade);
                entries.push_back({t / 1000, keys[k], grade, 5});
            }
        }
        today += day;
    }
    review::ListLog log;
    log.Find(keys);
    log.Append(entries);
    return today;
}

void BM_DueOf668With100kReviewsAgainstReadingTheList(benchmark::State& state) {
    ScopedPrefix prefix("bench-review");
    setenv("XDG_STATE_HOME", prefix.Host("state").c_str(), 1);
    MakeDir("C:\\CARDS");
    FullList(CARDFILE_MAXCARDS);
    FILE_CLASS file;
    OpenFile("C:\\CARDS\\FULL.CRD", &file.of, OF_PARSE);
    WriteCardFile(&file);
    const int64_t now = WriteLog(int(state.range(0)));
    const review::Scheduler scheduler;
    size_t chosen = 0;
    bench::Alternate(
        state, 100,
        [&] {
            if (ReadCardFile(&file) != CARDFILE_DONE) state.SkipWithError("read failed");
            const std::vector<uint64_t> keys = CardKeysOfList();
            review::ListLog log;
            log.Find(keys);
            const review::DuePlan plan = review::PlanDrill(keys, log.Replayed(scheduler), now + 3 * 86400000ll, 20,
                                                           668);
            chosen = plan.cards.size();
        },
        [&] {
            if (ReadCardFile(&file) != CARDFILE_DONE) state.SkipWithError("read failed");
        });
    state.counters["chosen"] = double(chosen);
    {
        review::ListLog log;
        log.Find(CardKeysOfList());
        state.counters["reviews"] = double(log.Read().size());
    }
    card.Free();
    unsetenv("XDG_STATE_HOME");
}
BENCHMARK(BM_DueOf668With100kReviewsAgainstReadingTheList)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

double Drill(automation::Session& s, int cards) {
    const auto start = std::chrono::steady_clock::now();
    s.Ctrl('R');
    for (int i = 0; i < 2 * cards; i++) s.Press(VK_RETURN);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Run of 20 cards, each front and back gone through by Enter, with the schedule on (the cards due,
// the log read, the reviews added and committed to the disk) against the same run with it off. The
// clock moves on a year a round, so twenty cards are always due.
void BM_RunScheduledAgainstOff(benchmark::State& state) {
    ScopedPrefix prefix("bench-review-run");
    setenv("XDG_STATE_HOME", prefix.Host("state").c_str(), 1);
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    HWND main = 0;
    for (HWND hwnd : {GetActiveWindow()})
        if (GetMenu(hwnd)) main = hwnd;
    if (!main) {
        state.SkipWithError("no main window");
        return;
    }
    FullList(CARDFILE_MAXCARDS);
    EnableMenuItem(GetMenu(main), IDM_RUN, MF_ENABLED);
    global.Setall(0);
    global.Setcards(20);
    global.Setrandom(0);
    WriteLog(2000);
    std::vector<double> on, off;
    int64_t year = 2031;
    bool on_first = true;
    for (auto _ : state) {
        double t_on = 0, t_off = 0;
        for (int turn = 0; turn < 2; turn++) {
            const bool scheduled = (turn == 0) == on_first;
            if (scheduled != bool(ReviewScheduleOn())) SendMessage(main, WM_COMMAND, IDM_REVIEW, 0);
            const std::string now = std::to_string(year++) + "-01-01";
            setenv("DRILLO_TEST_TIME", now.c_str(), 1);
            (scheduled ? t_on : t_off) = Drill(s, 20);
        }
        on_first = !on_first;
        on.push_back(t_on);
        off.push_back(t_off);
        state.SetIterationTime(t_on);
    }
    bench::ReportAgainstAnchor(state, on, off);
    card.Free();
    unsetenv("DRILLO_TEST_TIME");
    unsetenv("XDG_STATE_HOME");
}
BENCHMARK(BM_RunScheduledAgainstOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
