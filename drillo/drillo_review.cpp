// The scheduled drill: the cards due now, then new ones, each graded and its review added to the
// list's log at the end of the drill. The list file itself is never touched.
#include "drillo_review.h"

#include <string>

#include "drillo.h"
#include "drillod.h"
#include "drilloc.h"
#include "drillog.h"
#include "review_due.h"
#include "review_store.h"
#include "wndclass.h"

namespace {

BOOL schedule_on = FALSE;
review::Settings settings;     // read from .\drillo.ini once, at the start: each read is a pass over the file
BOOL scheduled_drill = FALSE;  // a scheduled drill is running
int grade = 0;                 // the grade of the card in the dialogs; 0 until given

}  // namespace

void ReviewStart(HWND hwnd) {
    settings = review::ReadSettings();
    schedule_on = settings.on;
    MENU_CLASS menu(hwnd);
    menu.Get();
    menu.CheckItem(IDM_REVIEW, schedule_on ? MF_CHECKED : MF_UNCHECKED);
}

void ToggleReviewSchedule(HWND hwnd) {
    schedule_on = !schedule_on;
    review::WriteScheduleOn(schedule_on != FALSE);
    MENU_CLASS menu(hwnd);
    menu.Get();
    menu.CheckItem(IDM_REVIEW, schedule_on ? MF_CHECKED : MF_UNCHECKED);
}

BOOL ReviewScheduleOn() { return schedule_on; }

std::vector<uint64_t> CardKeysOfList() {
    const size_t n = card.Getlen();
    std::vector<uint64_t> keys(n);
    card.LockUp();
    // The records lie one after another in the locked block: read there, not through the cursor.
    const auto* records = reinterpret_cast<const CARD_CLASS::CARD_STRUCT*>(card.Getp_mem());
    for (size_t i = 0; records && i < n; i++)
        keys[i] = review::CardKeyOfFields(records[i].fronttext, records[i].backtext);
    card.LockDown();
    return keys;
}

void ReviewAnswer(BOOL right) {
    if (scheduled_drill) grade = right ? review::kGood : review::kAgain;
}

BOOL ReviewGradesBack() { return scheduled_drill && grade == 0; }

void ReviewGrade(int value) {
    if (ReviewGradesBack() && value >= review::kAgain && value <= review::kEasy) grade = value;
}

void CommandRunScheduled(HWND hwnd) {
    const int16_t len = int16_t(card.Getlen());
    if (global.Getall() || global.Getcards() == 0) global.Setcards(len);
    global.Setguess(0);
    global.Setcorrect(0);
    if (global.Getcards() < 1) return;  // a negative Custom count drills nothing, as without the schedule

    const review::Scheduler scheduler(settings.retention);
    const std::vector<uint64_t> keys = CardKeysOfList();
    review::ListLog log;
    if (!log.Find(keys)) {
        MessageBox(hwnd, "There is no folder to keep the review log in.", "Quizzle", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const review::DuePlan plan = review::PlanDrill(keys, log.Replayed(scheduler), review::Now() * 1000,
                                                   settings.new_limit, global.Getcards());
    if (plan.cards.empty()) {
        char text[96] = "No cards are due.";
        if (plan.next)
            wsprintfn(text, sizeof text, "No cards are due.\nThe next card comes due on %s.",
                      review::DayText(plan.next).c_str());
        MessageBox(hwnd, text, "Quizzle", MB_OK | MB_ICONINFORMATION);
        return;
    }

    const LPCSTR flashcard = global.Getvertical() ? "FLASHCARDVDB" : "FLASHCARDHDB";
    const LPCSTR graded = global.Getvertical() ? "FLASHCARDVGDB" : "FLASHCARDHGDB";
    DIALOGBOX_CLASS dialog(global.Gethinstance(), hwnd);
    std::vector<review::Entry> reviews;
    scheduled_drill = TRUE;
    for (int k : plan.cards) {
        card.Setpnt(int16_t(k));
        grade = 0;
        const DWORD shown = GetTickCount();
        int16_t result = dialog.DialogBoxParam(FLASHCARD, flashcard, 0);
        if (result > 0) result = dialog.DialogBoxParam(FLASHCARD, grade ? flashcard : graded, 1);
        if (result <= 0) break;  // Escape: this card was not graded
        if (!grade) grade = review::kGood;
        reviews.push_back({review::Now(), keys[size_t(k)], grade, int((GetTickCount() - shown + 500) / 1000)});
    }
    scheduled_drill = FALSE;
    if (!log.Append(reviews)) {
        char text[OFS_MAXPATHNAME + 64];
        wsprintfn(text, sizeof text, "Cannot write the review log %s", log.Path().c_str());
        MessageBox(hwnd, text, "Quizzle", MB_OK | MB_ICONEXCLAMATION);
    }

    if (global.Getsimple() == 0 && global.Getguess() != 0) {
        DIALOGBOX_CLASS results(global.Gethinstance(), hwnd);
        results.DialogBox(RESULTS, "RESULTSDB");
    }
}
