// The drill end to end: which cards a run shows and how many, in order and at random, the answer
// buttons and what they count, the results, and the sounds, driven through the real dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drill_fixture.h"

namespace {

using drilltest::CardText;
using drilltest::Drillo;

std::vector<CardText> Cards(int n) {
    static const CardText kCards[] = {
        {"uno", "one"},   {"dos", "two"},   {"tres", "three"}, {"cuatro", "four"},
        {"cinco", "five"}, {"seis", "six"}, {"siete", "seven"},
    };
    return std::vector<CardText>(kCards, kCards + n);
}

// The cards a random drill over n cards shows, by the drill's rule, from the generator as it stands.
std::vector<int> RandomPicks(int n, int count) {
    std::vector<int> picks;
    int last = n;
    for (int i = 0; i < count; ++i) {
        int k = RandomIndex(int16_t(n));
        while (k == last && n > 1) k = RandomIndex(int16_t(n));
        picks.push_back(k);
        last = k;
    }
    return picks;
}

// Runs the drill, going on from each side by a click or Enter in turn and pressing Escape on the
// dialog numbered escape_at (0 the first front, 1 its back, ...). Returns the card shown on each
// front; checks that each back is of the card its front showed.
std::vector<int> Drill(Drillo& d, int escape_at = -1) {
    std::vector<int> fronts;
    d.s->Ctrl('R');
    for (int shown = 0; HWND dlg = d.Flashcard(); ++shown) {
        if (shown > 200) {
            ADD_FAILURE() << "the drill does not end";
            break;
        }
        if (shown % 2 == 0) {
            fronts.push_back(card.Getpnt());
        } else {
            EXPECT_EQ(card.Getpnt(), fronts.back()) << "back of another card than its front";
        }
        if (shown == escape_at) {
            d.s->Press(VK_ESCAPE);
            EXPECT_FALSE(IsWindow(dlg));
            break;
        }
        if (shown % 4 < 2)
            d.ClickCard(dlg);
        else
            d.s->Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(dlg));
    }
    EXPECT_EQ(d.Flashcard(), 0);
    EXPECT_EQ(d.Results(), 0) << "Simple mode shows no results";
    return fronts;
}

struct OrderCase {
    const char* name;
    int list;            // cards in the list
    int all;
    int cards;           // setup.cards before the run
    int count;           // in-order position before the run
    int escape_at;       // dialog to press Escape on; -1 none
    std::vector<int> fronts;
    int cards_after;
    int count_after;
};

const OrderCase kInOrder[] = {
    {"TenOverThree", 3, 0, 10, 0, -1, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, 10, 1},
    {"AllOverSeven", 7, 1, 10, 0, -1, {0, 1, 2, 3, 4, 5, 6}, 7, 0},
    {"CustomZeroIsAll", 4, 0, 0, 2, -1, {2, 3, 0, 1}, 4, 2},
    {"TwentyOverFive", 5, 0, 20, 0, -1, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, 20, 0},
    {"PositionPastTheEndStartsAtTheFirst", 3, 0, 4, 9, -1, {0, 1, 2, 0}, 4, 1},
    {"EscapeOnTheThirdFront", 5, 0, 10, 0, 4, {0, 1, 2}, 10, 3},
    {"EscapeOnABack", 5, 0, 10, 0, 1, {0}, 10, 1},
    {"NegativeCustomShowsNothing", 3, 0, -2, 1, -1, {}, -2, 1},
};

TEST(DrillOrder, InOrderRuns) {
    for (const OrderCase& c : kInOrder) {
        SCOPED_TRACE(c.name);
        Drillo d;
        d.Load(Cards(c.list));
        global.Setrandom(0);
        global.Setall(c.all);
        global.Setcards(c.cards);
        global.Setcount(c.count);
        EXPECT_EQ(Drill(d, c.escape_at), c.fronts);
        EXPECT_EQ(global.Getcards(), c.cards_after);
        EXPECT_EQ(global.Getcount(), c.count_after);
    }
}

TEST(DrillOrder, TheNextInOrderRunGoesOnWhereTheLastStopped) {
    Drillo d;
    d.Load(Cards(3));
    global.Setrandom(0);
    global.Setall(0);
    global.Setcards(10);
    Drill(d);
    global.Setcards(2);
    EXPECT_EQ(Drill(d), (std::vector<int>{1, 2}));
    EXPECT_EQ(global.Getcount(), 0);
}

TEST(DrillOrder, RandomRuns) {
    const struct {
        const char* name;
        int list, cards;
        UINT seed;
    } cases[] = {{"TwoCards", 2, 12, 7}, {"OneCard", 1, 10, 99}, {"FiveCards", 5, 20, 12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drillo d;
        d.Load(Cards(c.list));
        global.Setall(0);
        global.Setcards(int16_t(c.cards));
        global.Setcount(1);
        SeedRandom(c.seed);
        std::vector<int> expected = RandomPicks(c.list, c.cards);
        SeedRandom(c.seed);
        std::vector<int> fronts = Drill(d);
        EXPECT_EQ(fronts, expected);
        ASSERT_EQ(int(fronts.size()), c.cards);
        for (size_t i = 1; i < fronts.size(); ++i)
            if (c.list > 1) EXPECT_NE(fronts[i], fronts[i - 1]) << "a card twice in a row at " << i;
        EXPECT_EQ(global.Getcount(), 1) << "random picks leave the in-order position alone";
    }
}

}  // namespace
