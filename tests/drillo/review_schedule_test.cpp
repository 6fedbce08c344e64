// The review schedule's scheduler against its authors' own (ts-fsrs, run with Node when both are
// there), review sequences on chosen days and the days they make due, the log's lines, and a log
// cut anywhere read back and written on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/debug_output.h"
#include "prefix_test.h"
#include "review_due.h"
#include "review_fsrs.h"
#include "review_log.h"
#include "review_store.h"

namespace {

using review::Memory;
using review::Scheduler;

int64_t At(const char* when) {
    int64_t seconds = 0;
    EXPECT_TRUE(review::ParseTestTime(when, &seconds)) << when;
    return seconds * 1000;
}

std::string IsoOf(int64_t ms) {
    const int64_t day_ms = 86400000;
    const int64_t in_day = ((ms % day_ms) + day_ms) % day_ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%sT%02d:%02d", review::DayText(ms).c_str(), int(in_day / 3600),
                  int(in_day / 60 % 60));
    return text;
}

// Review sequences on chosen days, and what the authors' scheduler makes of them (its own figures).
TEST(ReviewScheduler, SequencesOnChosenDays) {
    struct Step {
        const char* when;
        int grade;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* due;
        int state;
        double stability, difficulty;
    } cases[] = {
        {"a new card known: its second learning step",
         {{"2026-01-01T10:00", 3}},
         "2026-01-01T10:10",
         1,
         2.3065,
         2.11810397},
        {"a new card easy: straight to review", {{"2026-01-01T10:00", 4}}, "2026-01-09T10:00", 2, 8.2956, 1},
        {"both learning steps",
         {{"2026-01-01T10:00", 3}, {"2026-01-01T10:10", 3}},
         "2026-01-03T10:10",
         2,
         2.3065,
         2.11121424},
        {"reviewed three days on",
         {{"2026-01-01T10:00", 3}, {"2026-01-01T10:10", 3}, {"2026-01-04T09:00", 3}},
         "2026-01-18T09:00",
         2,
         13.8358397,
         2.1043314},
        {"forgotten: relearning",
         {{"2026-01-01T10:00", 4}, {"2026-01-10T10:00", 1}},
         "2026-01-10T10:10",
         3,
         1.407458,
         7.02698957},
        {"relearnt",
         {{"2026-01-01T10:00", 4}, {"2026-01-10T10:00", 1}, {"2026-01-10T10:10", 3}},
         "2026-01-11T10:10",
         2,
         1.44595756,
         7.01519095},
        {"hard, long overdue",
         {{"2026-01-01T10:00", 4}, {"2026-03-01T08:00", 2}},
         "2026-05-04T08:00",
         2,
         63.85909888,
         4.01060897},
        {"again and again the same day",
         {{"2026-01-01T10:00", 1}, {"2026-01-01T10:01", 1}, {"2026-01-01T10:02", 2}},
         "2026-01-01T10:08",
         1,
         0.08335672,
         9.19279765},
    };
    const Scheduler scheduler;
    for (const auto& c : cases) {
        Memory m;
        for (const Step& s : c.steps) m = scheduler.Review(m, At(s.when), s.grade);
        EXPECT_EQ(IsoOf(m.due), c.due) << c.name;
        EXPECT_EQ(m.state, c.state) << c.name;
        EXPECT_NEAR(m.stability, c.stability, 1e-8) << c.name;
        EXPECT_NEAR(m.difficulty, c.difficulty, 1e-8) << c.name;
    }
}

// Where ts-fsrs is: the build's judges folder (set up by scripts/setup.sh), or $TS_FSRS_DIR.
std::string JudgeModule() {
    const char* dir = getenv("TS_FSRS_DIR");
    std::string path = dir && dir[0] ? dir : JUDGE_NODE_MODULES "/ts-fsrs";
    return std::filesystem::exists(path + "/package.json") ? path : std::string();
}

bool HaveNode() { return std::system("node --version >/dev/null 2>&1") == 0; }

// Random review sequences, replayed here and by ts-fsrs: every stability, difficulty, state and due
// time after every review must be the same.
TEST(ReviewScheduler, EqualsTheAuthorsSchedulerOnRandomSequences) {
    const std::string module = JudgeModule();
    if (module.empty() || !HaveNode())
        GTEST_SKIP() << "node or ts-fsrs is not installed (scripts/setup.sh installs it)";
    std::mt19937 random(37);
    const int kSequences = 300;
    std::vector<std::vector<std::pair<int64_t, int>>> sequences(kSequences);
    const int64_t start = At("2026-02-01T00:00");
    for (auto& seq : sequences) {
        int64_t t = start + int64_t(random() % (86400 * 30)) * 1000;
        const int reviews = 1 + int(random() % 40);
        Memory m;
        for (int i = 0; i < reviews; i++) {
            seq.push_back({t, 1 + int(random() % 4)});
            m = Scheduler().Review(m, t, seq.back().second);
            // The next review: a few seconds on, at its due time, a little early or late, or long after.
            const int how = int(random() % 6);
            const int64_t gap = how == 0   ? int64_t(random() % 600) * 1000
                                : how == 1 ? m.due - t
                                : how == 2 ? (m.due - t) / 2
                                : how == 3 ? m.due - t + int64_t(random() % 86400) * 1000
                                : how == 4 ? int64_t(random() % (86400 * 3)) * 1000
                                           : int64_t(random() % (86400 * 400)) * 1000;
            t += std::max<int64_t>(gap, 1000);
        }
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("fsrs-judge-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream in(dir / "sequences.txt");
        for (const auto& seq : sequences) {
            for (const auto& r : seq) in << r.first << " " << r.second << " ";
            in << "\n";
        }
        std::ofstream js(dir / "judge.js");
        js << "const {fsrs, createEmptyCard} = require(process.argv[2]);\n"
              "const f = fsrs({enable_fuzz: false, request_retention: 0.9});\n"
              "const lines = require('fs').readFileSync(process.argv[3], 'utf8').trim().split('\\n');\n"
              "const out = [];\n"
              "for (const line of lines) {\n"
              "  const v = line.trim().split(' ').map(Number);\n"
              "  let c = createEmptyCard(new Date(v[0]));\n"
              "  for (let i = 0; i < v.length; i += 2) {\n"
              "    c = f.next(c, new Date(v[i]), v[i + 1]).card;\n"
              "    out.push(c.stability.toPrecision(17) + ' ' + c.difficulty.toPrecision(17) + ' ' +\n"
              "             c.due.getTime() + ' ' + c.state);\n"
              "  }\n"
              "}\n"
              "require('fs').writeFileSync(process.argv[4], out.join('\\n') + '\\n');\n";
    }
    const std::string command = "node " + (dir / "judge.js").string() + " " + module + " " +
                                (dir / "sequences.txt").string() + " " + (dir / "judged.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream judged(dir / "judged.txt");
    const Scheduler scheduler;
    int compared = 0, differ = 0;
    for (size_t n = 0; n < sequences.size(); n++) {
        Memory m;
        for (size_t i = 0; i < sequences[n].size(); i++) {
            m = scheduler.Review(m, sequences[n][i].first, sequences[n][i].second);
            double s, d;
            int64_t due;
            int state;
            ASSERT_TRUE(judged >> s >> d >> due >> state) << "ts-fsrs gave fewer results";
            compared++;
            // Both round every value to 8 decimals; the host's pow may differ from Node's by a last bit.
            const bool same = std::fabs(m.stability - s) <= 1e-9 * std::max(1.0, s) &&
                              std::fabs(m.difficulty - d) <= 1e-9 * std::max(1.0, d) && m.due == due &&
                              m.state == state;
            if (!same && ++differ <= 5)
                ADD_FAILURE() << "sequence " << n << " review " << i << ": ours S " << m.stability << " D "
                              << m.difficulty << " due " << m.due << " state " << m.state << "; ts-fsrs S " << s
                              << " D " << d << " due " << due << " state " << state;
        }
    }
    EXPECT_EQ(differ, 0) << "of " << compared << " reviews";
    EXPECT_GT(compared, 3000);
    std::filesystem::remove_all(dir);
}

TEST(ReviewLog, LinesRoundTripAndDamageIsSkipped) {
    const review::Entry a{1767261600, review::CardKey("uno", "one"), 3, 7};
    const review::Entry b{1767261700, review::CardKey("dos", "two"), 1, 12};
    const std::string good = review::FormatEntry(a) + review::FormatEntry(b);
    std::string damaged = good;
    damaged[damaged.find(",3,") + 1] = '4';  // a grade changed: its check no longer fits
    std::string log = review::FormatEntry(a) + "garbage\n\n" + damaged + review::FormatEntry(b);
    std::vector<int> bad;
    const auto entries = review::ParseLog(log.data(), log.size(), &bad);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, a.key);
    EXPECT_EQ(entries[0].grade, 3);
    EXPECT_EQ(entries[0].seconds, 7);
    EXPECT_EQ(entries[1].time, b.time);
    EXPECT_EQ(entries[2].grade, 1);
    EXPECT_EQ(bad, (std::vector<int>{2, 3, 4}));
    // Keys: by texts, not by order or place.
    EXPECT_NE(review::CardKey("uno", "one"), review::CardKey("one", "uno"));
    EXPECT_EQ(review::ListKey({a.key, b.key}), review::ListKey({b.key, a.key, b.key}));
}

// A card keeps the key logs already hold, whatever the length of its texts (words of eight bytes, whole
// fields, none); in a card record, the bytes past a text's terminator do not count.
TEST(ReviewLog, CardKeysStayAsLogsHoldThem) {
    struct Case {
        const char* front;
        const char* back;
        uint64_t key;
    };
    const Case cases[] = {
        {"", "", 0xf6a8fd66e8854397ull},
        {"uno", "one", 0xe5b9768ba29266c9ull},
        {"abcdefg", "abcdefgh", 0x252a0e6cffb323a1ull},
        {"abcdefghi", "0123456789abcdef", 0x62643254cb25d55full},
        {"0123456789abcdefghi", "0123456789abcdefghij", 0x107834177dc375acull},
        {"0123456789abcdefghijk", "x", 0xadfe62d94688e687ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(review::CardKey(c.front, c.back), c.key) << c.front << " / " << c.back;
        char front[review::kCardTextField], back[review::kCardTextField];
        std::memset(front, 'Z', sizeof front);
        std::memset(back, 0x80, sizeof back);
        std::memcpy(front, c.front, std::min(sizeof front, std::strlen(c.front) + 1));
        std::memcpy(back, c.back, std::min(sizeof back, std::strlen(c.back) + 1));
        EXPECT_EQ(review::CardKeyOfFields(front, back), c.key) << c.front << " / " << c.back << " in a record";
    }
}

class ReviewLogFile : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        state_ = Host("state");
        setenv("XDG_STATE_HOME", state_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_STATE_HOME");
        PrefixTest::TearDown();
    }
    std::string state_;
};

// A log whose writer died anywhere in its last line: the whole lines before are read, the cut one is
// skipped, and the next drill's lines are read after it.
TEST_F(ReviewLogFile, CutAnywhereIsReadBackAndWrittenOn) {
    const std::vector<uint64_t> keys = {review::CardKey("uno", "one"), review::CardKey("dos", "two")};
    review::ListLog log;
    ASSERT_TRUE(log.Find(keys));
    const std::vector<review::Entry> first = {{1767261600, keys[0], 3, 4}, {1767261660, keys[1], 2, 9}};
    ASSERT_TRUE(log.Append(first));
    std::string host;
    for (const auto& e : std::filesystem::directory_iterator(state_ + "/drillo")) host = e.path().string();
    const std::string whole = ReadHostFile(host);
    const size_t last_line = whole.find('\n') + 1;
    for (size_t cut = last_line; cut < whole.size(); cut++) {
        std::filesystem::resize_file(host, cut);
        kernel::ClearDebugLines();
        ASSERT_EQ(log.Read().size(), 1u) << "cut at " << cut;
        // The cut line is named in the debug output (a cut at the line's start leaves none).
        const std::vector<std::string> said = kernel::DebugLines();
        ASSERT_EQ(said.size(), cut > last_line ? 1u : 0u);
        if (!said.empty()) {
            EXPECT_NE(said[0].find("line 2 is no review (damaged or cut); skipped"), std::string::npos) << said[0];
        }
        ASSERT_TRUE(log.Append({{1767261720, keys[1], 4, 1}}));
        // Cut just before its newline, the line is whole: its check holds, and it counts once it ends.
        const auto entries = log.Read();
        ASSERT_EQ(entries.size(), cut == whole.size() - 1 ? 3u : 2u) << "cut at " << cut;
        EXPECT_EQ(entries.back().grade, 4);
        std::ofstream(host, std::ios::binary | std::ios::trunc) << whole;
    }
}

void ExpectSame(const review::Histories& got, const review::Histories& want, const std::string& when) {
    ASSERT_EQ(got.size(), want.size()) << when;
    for (const auto& [key, w] : want) {
        const auto g = got.find(key);
        ASSERT_NE(g, got.end()) << when;
        EXPECT_EQ(g->second.first_review, w.first_review) << when;
        EXPECT_EQ(g->second.memory.due, w.memory.due) << when;
        EXPECT_EQ(g->second.memory.reps, w.memory.reps) << when;
        EXPECT_EQ(g->second.memory.stability, w.memory.stability) << when;
        EXPECT_EQ(g->second.memory.difficulty, w.memory.difficulty) << when;
    }
}

// The cards as replayed are kept beside the log, and what comes of them is the log replayed whole,
// whatever happened to the log since: added to, cut, or made anew.
TEST_F(ReviewLogFile, KeptReplayFollowsTheLog) {
    const std::vector<uint64_t> keys = {review::CardKey("a", "1"), review::CardKey("b", "2"),
                                        review::CardKey("c", "3")};
    review::ListLog log;
    ASSERT_TRUE(log.Find(keys));
    std::vector<review::Entry> reviews;
    std::mt19937 random(3);
    for (int i = 0; i < 3000; i++)
        reviews.push_back({1767261600 + i * 3600, keys[size_t(i) % 3], 1 + int(random() % 4), 2});
    ASSERT_TRUE(log.Append(reviews));
    const Scheduler scheduler;
    ExpectSame(log.Replayed(scheduler), review::Replay(log.Read(), scheduler), "first replay");
    std::string host;
    for (const auto& e : std::filesystem::directory_iterator(state_ + "/drillo"))
        if (e.path().extension() == ".STA") host = e.path().string();
    ASSERT_FALSE(host.empty()) << "a long log's replay is kept";

    ASSERT_TRUE(log.Append({{1777261600, keys[1], 1, 3}, {1777261700, keys[2], 4, 3}}));
    ExpectSame(log.Replayed(scheduler), review::Replay(log.Read(), scheduler), "added to");
    const std::string log_host = host.substr(0, host.size() - 4) + ".LOG";
    std::filesystem::resize_file(log_host, std::filesystem::file_size(log_host) - 10);
    ExpectSame(log.Replayed(scheduler), review::Replay(log.Read(), scheduler), "cut");
    std::string other = ReadHostFile(log_host);
    other.replace(0, other.find('\n') + 1, review::FormatEntry({1767261600, keys[0], 1, 9}));
    std::ofstream(log_host, std::ios::binary | std::ios::trunc) << other;
    ExpectSame(log.Replayed(scheduler), review::Replay(log.Read(), scheduler), "made anew");
    EXPECT_EQ(log.Replayed(Scheduler(0.8)).find(keys[0])->second.memory.due,
              review::Replay(log.Read(), Scheduler(0.8)).find(keys[0])->second.memory.due)
        << "another retention";
}

// A list moved or copied keeps its log; a list with one card edited finds it too, and only the edited
// card is new.
TEST_F(ReviewLogFile, ListIsKnownByItsCards) {
    std::vector<uint64_t> keys;
    for (const char* word : {"uno", "dos", "tres", "cuatro"}) keys.push_back(review::CardKey(word, "x"));
    review::ListLog log;
    ASSERT_TRUE(log.Find(keys));
    std::vector<review::Entry> reviews;
    for (uint64_t k : keys) reviews.push_back({1767261600, k, 4, 3});
    ASSERT_TRUE(log.Append(reviews));

    std::vector<uint64_t> edited = keys;
    edited[2] = review::CardKey("tres", "three");
    review::ListLog again;
    ASSERT_TRUE(again.Find(edited));
    const review::Histories h = review::Replay(again.Read(), Scheduler());
    EXPECT_EQ(h.size(), 4u);
    EXPECT_EQ(h.count(edited[2]), 0u) << "the edited card starts afresh";
    const review::DuePlan plan = review::PlanDrill(edited, h, At("2026-01-02T10:00"), 20, 10);
    EXPECT_EQ(plan.cards, (std::vector<int>{2})) << "only the edited card is new; the rest are not due";
    EXPECT_EQ(review::DayText(plan.next), "2026-01-09");
    // The old name is gone: the log went over to the edited list.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state_ + "/drillo"), {}), 1);
}

TEST(ReviewDue, MostOverdueFirstThenNewCardsUpToTheLimits) {
    const Scheduler scheduler;
    std::vector<uint64_t> keys;
    for (int i = 0; i < 8; i++) keys.push_back(review::CardKey(std::to_string(i).c_str(), "b"));
    // Cards 1, 3 and 5 learnt easy on days 1, 2 and 3 (due eight days later); 6 learnt today.
    std::vector<review::Entry> log = {{At("2026-01-02T09:00") / 1000, keys[3], 4, 1},
                                      {At("2026-01-01T09:00") / 1000, keys[5], 4, 1},
                                      {At("2026-01-03T09:00") / 1000, keys[1], 4, 1},
                                      {At("2026-01-20T08:00") / 1000, keys[6], 4, 1}};
    const review::Histories h = review::Replay(log, scheduler);
    const int64_t now = At("2026-01-20T09:00");
    EXPECT_EQ(review::PlanDrill(keys, h, now, 20, 20).cards, (std::vector<int>{5, 3, 1, 0, 2, 4, 7}));
    EXPECT_EQ(review::PlanDrill(keys, h, now, 3, 20).cards, (std::vector<int>{5, 3, 1, 0, 2}))
        << "a limit of 3 new a day, one taken already";
    EXPECT_EQ(review::PlanDrill(keys, h, now, 20, 4).cards, (std::vector<int>{5, 3, 1, 0})) << "the drill's count";
    const review::DuePlan none = review::PlanDrill(keys, h, now, 1, 20);
    EXPECT_EQ(none.cards, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(review::DayText(none.next), "2026-01-21") << "new cards held back come tomorrow";
}

}  // namespace
