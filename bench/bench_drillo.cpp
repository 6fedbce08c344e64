// Drillo's dialogs as a user opens them: the card list editor (Ctrl+E) on an empty list and on a full
// one of 668 cards, from the key press until the dialog is painted with its list box filled and the
// program waits for input again.
#include <benchmark/benchmark.h>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"

namespace {

void BM_OpenCardListEditor(benchmark::State& state) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);  // the About box of the start
    const int16_t cards = int16_t(state.range(0));
    if (!card.Alloc(cards)) {
        state.SkipWithError("no memory for the cards");
        return;
    }
    card.LockUp();
    for (int16_t i = 0; i < cards; i++) wsprintf(card.Getfronttext(i), "card number %d", i);
    card.LockDown();
    for (auto _ : state) {
        s.Ctrl('e');
        state.PauseTiming();
        if (!s.TryWindow("Cards Edit")) state.SkipWithError("the card list editor did not open");
        s.Press(VK_ESCAPE);
        state.ResumeTiming();
    }
    card.Free();
}
BENCHMARK(BM_OpenCardListEditor)->Arg(0)->Arg(668)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
