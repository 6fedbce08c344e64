// The Run command: the drill loop over the card list, front then back of each card, and the results.
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillog.h"
#include "drillo_review.h"
#include "wndclass.h"

int16_t RandomIndex(int16_t n) { return int16_t((LONG(n) * LONG(Random())) / 32768L); }

namespace {

// The next card of a random drill: never the one shown last, unless the list holds only that one.
int16_t PickRandom(int16_t len, int16_t last) {
    int16_t k = RandomIndex(len);
    while (k == last && len > 1) k = RandomIndex(len);
    return k;
}

// The next card of an in-order drill, from the position kept across runs (a list replaced or
// shortened since starts again at the first card).
int16_t PickInOrder(int16_t len) {
    int16_t k = global.Getcount() < len ? global.Getcount() : 0;
    global.Setcount(k + 1 < len ? int16_t(k + 1) : 0);
    return k;
}

}  // namespace

void CommandRun(HWND hwnd) {
    if (ReviewScheduleOn()) {
        CommandRunScheduled(hwnd);
        return;
    }
    const int16_t len = int16_t(card.Getlen());
    if (global.Getall() || global.Getcards() == 0) global.Setcards(len);
    global.Setguess(0);
    global.Setcorrect(0);

    const LPCSTR flashcard = global.Getvertical() ? "FLASHCARDVDB" : "FLASHCARDHDB";
    DIALOGBOX_CLASS dialog(global.Gethinstance(), hwnd);
    int16_t done = 0;
    int16_t last = len;
    while (done < global.Getcards()) {
        const int16_t k = global.Getrandom() ? PickRandom(len, last) : PickInOrder(len);
        last = k;
        card.Setpnt(k);
        int16_t result = dialog.DialogBoxParam(FLASHCARD, flashcard, 0);
        if (result > 0) result = dialog.DialogBoxParam(FLASHCARD, flashcard, 1);
        // 0 is Escape; a dialog that could not be made (-1) ends the drill too.
        if (result <= 0) break;
        done++;
    }

    if (global.Getsimple() == 0 && global.Getguess() != 0) {
        DIALOGBOX_CLASS results(global.Gethinstance(), hwnd);
        results.DialogBox(RESULTS, "RESULTSDB");
    }
}
