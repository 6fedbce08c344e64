/*
 * Prints the due state of the current card list and its review log as text, and merges the reviews
 * of an Anki package into that log. A card's key ties the three jobs together: the list gives the
 * keys in card order, the log stores entries by key, and the front and back texts are looked up by
 * card index only for printing. Log times are in seconds, while the scheduler's and the package's
 * are in milliseconds, so values are scaled where they cross.
 */
#include "review_history.h"

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "card_rows.h"
#include "drillo_review.h"
#include "drilloc.h"
#include "review_due.h"
#include "review_store.h"

namespace cards {

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Csv(const std::string& text) {
    // Text without these characters goes out bare; otherwise inner quotes are doubled, so say "hi"
    // becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string TimeText(int64_t seconds) {
    // The second modulo keeps times before 1970 in range: -1 gives 86399, printed as T23:59:59Z.
    const int64_t in_day = ((seconds % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02dZ", int(in_day / 3600), int(in_day / 60 % 60), int(in_day % 60));
    return review::DayText(seconds * 1000) + text;
}

}  // namespace

void PrintDue(std::ostream& out) {
    const std::vector<uint64_t> keys = CardKeysOfList();
    const review::Settings settings = review::ReadSettings();
    review::ListLog log;
    review::Histories histories;
    // If no log is found, histories stays empty and each card is listed as new.
    if (log.Find(keys, false)) histories = log.Replayed(review::Scheduler(settings.retention));
    const int64_t now = review::Now() * 1000;
    const review::DuePlan plan = review::PlanDrill(keys, histories, now, settings.new_limit, INT_MAX);
    out << "due " << plan.due << ", new " << plan.fresh << ", next "
        << (plan.next ? review::DayText(plan.next) : std::string("-")) << "\n";
    for (size_t i = 0; i < keys.size(); i++) {
        const auto it = histories.find(keys[i]);
        // A history without repetitions counts as new too, so its due day is not printed.
        const bool fresh = it == histories.end() || it->second.memory.reps == 0;
        const std::vector<std::string> texts = RowOfCard(int(i), {kFront, kBack});
        out << (fresh ? std::string("new") : review::DayText(it->second.memory.due)) << "\t" << texts[0] << "\t"
            << texts[1] << "\n";
    }
}

void PrintHistory(std::ostream& out) {
    const std::vector<uint64_t> keys = CardKeysOfList();
    std::map<uint64_t, int> card_of_key;
    // Runs backwards so that the first of several cards sharing a key wins: for cards 2 and 5, 2
    // overwrites 5.
    for (size_t i = keys.size(); i-- > 0;) card_of_key[keys[i]] = int(i);
    review::ListLog log;
    // Written before the log is looked for, so a list without one still yields a valid, empty
    // table.
    out << "time,front,back,grade,seconds\n";
    if (!log.Find(keys, false)) return;
    static const char* const kGrades[] = {"", "again", "hard", "good", "easy"};
    for (const review::Entry& e : log.Read()) {
        std::vector<std::string> texts = {"", ""};
        const auto it = card_of_key.find(e.key);
        // Entries whose card has left the list keep their row, with empty texts.
        if (it != card_of_key.end()) texts = RowOfCard(it->second, {kFront, kBack});
        out << TimeText(e.time) << "," << Csv(texts[0]) << "," << Csv(texts[1]) << "," << kGrades[e.grade] << ","
            << e.seconds << "\n";
    }
}

bool CarryReviews(const AnkiPackage& package, const std::vector<int>& note_of_card, const std::vector<bool>& reversed,
                  int* carried, std::string* error) {
    *carried = 0;
    if (package.reviews().empty()) return true;
    const std::vector<uint64_t> keys = CardKeysOfList();
    // Anki's card (note id, template) to our card's key.
    std::map<std::pair<int64_t, int>, uint64_t> key_of;
    for (size_t i = 0; i < keys.size() && i < note_of_card.size(); i++) {
        // Note numbers count from 1; others belong to no package note and are skipped.
        const int number = note_of_card[i];
        if (number < 1 || size_t(number) > package.notes().size()) continue;
        key_of.emplace(std::make_pair(package.notes()[size_t(number - 1)].id, reversed[i] ? 1 : 0), keys[i]);
    }
    review::ListLog log;
    if (!log.Find(keys)) {
        *error = "there is no folder to keep the review log in (XDG_STATE_HOME or HOME)";
        return false;
    }
    // Seeded from the log, so carrying the same package again adds nothing.
    std::set<std::pair<int64_t, uint64_t>> known;
    for (const review::Entry& e : log.Read()) known.insert({e.time, e.key});
    std::vector<review::Entry> entries;
    for (const AnkiReview& r : package.reviews()) {
        const auto it = key_of.find({r.note, r.ord});
        // An entry with no answer (a reschedule, a reset) tells nothing of the memory.
        if (it == key_of.end() || r.ease < review::kAgain || r.ease > review::kEasy || r.time <= 0) continue;
        // Milliseconds become whole seconds (7500 taken gives 7), capped before narrowing to int.
        const review::Entry e{r.time / 1000, it->second, r.ease, int(std::min<int64_t>(r.taken / 1000, 1 << 20))};
        if (known.insert({e.time, e.key}).second) entries.push_back(e);
    }
    // Stable, so reviews within the same second keep the package's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const review::Entry& a, const review::Entry& b) { return a.time < b.time; });
    if (!log.Append(entries)) {
        *error = "cannot write the review log " + log.Path();
        return false;
    }
    *carried = int(entries.size());
    return true;
}

}  // namespace cards
