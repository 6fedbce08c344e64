// The drill end to end: which cards a run shows and how many, in order and at random, the answer
// buttons and what they count, the results, and the sounds, driven through the real dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drill_fixture.h"
#include "gdi/surface.h"

namespace {

using drilltest::BackText;
using drilltest::CardText;
using drilltest::Drillo;

// Takes the first n of the seven words, so n must lie between 0 and 7. Their back texts all
// differ, which lets a test find a card's answer button by its text.
std::vector<CardText> Cards(int n) {
    static const CardText kCards[] = {
        {"uno", "one"},    {"dos", "two"},  {"tres", "three"},  {"cuatro", "four"},
        {"cinco", "five"}, {"seis", "six"}, {"siete", "seven"},
    };
    return std::vector<CardText>(kCards, kCards + n);
}

// The cards a random drill over n cards shows, by the drill's rule, from the generator as it stands.
std::vector<int> RandomPicks(int n, int count) {
    std::vector<int> picks;
    // n is one past the last index, so the first draw cannot match it and stands.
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
    // shown counts dialogs, not cards: even numbers are fronts, odd ones backs. The run is over
    // when no card dialog is up.
    for (int shown = 0; HWND dlg = d.Flashcard(); ++shown) {
        // A drill that goes on forever fails here instead of hanging. The longest run in these
        // tests is 20 cards, or 40 dialogs.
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
        // Dialogs 0 and 1 (the first card) are clicked, 2 and 3 (the second) get Enter, and so on,
        // so both ways are tried on fronts and on backs.
        if (shown % 4 < 2) d.ClickCard(dlg);
        else d.s->Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(dlg));
    }
    // After an Escape this shows that the whole run stopped, not just the dialog that took the
    // key.
    EXPECT_EQ(d.Flashcard(), 0);
    EXPECT_EQ(d.Results(), 0) << "Simple mode shows no results";
    return fronts;
}

// One in-order run: the settings before it, the card indexes expected on its fronts, counted from
// 0, and the two settings the run may change.
struct OrderCase {
    const char* name;
    int list;  // cards in the list
    int all;
    int cards;      // setup.cards before the run
    int count;      // in-order position before the run
    int escape_at;  // dialog to press Escape on; -1 none
    std::vector<int> fronts;
    int cards_after;
    int count_after;
};

// The position after a run is that of the next card, wrapped at the end of the list: ten cards
// over three from 0 end at 10 % 3 = 1. It moves on as a front is shown, so Escape on dialog 4, the
// third front, leaves 3. A run over all cards, or a custom number of 0, also writes the list's
// length back to setup.cards.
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
    // Ten cards over three leave the position at 1. The next run shows cards 1 and 2 and wraps to
    // 0, which holds only as long as nothing sets the position between the runs.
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
        // A value other than 0, so that a random run which resets the position is caught as well
        // as one that moves it.
        global.Setcount(1);
        SeedRandom(c.seed);
        std::vector<int> expected = RandomPicks(c.list, c.cards);
        // Working out the expected picks used up numbers; the same seed again makes the drill draw
        // the same ones.
        SeedRandom(c.seed);
        std::vector<int> fronts = Drill(d);
        EXPECT_EQ(fronts, expected);
        ASSERT_EQ(int(fronts.size()), c.cards);
        // Checks the rule on the fronts themselves, without leaning on RandomPicks. A list of one
        // card has to repeat, so it is left out.
        for (size_t i = 1; i < fronts.size(); ++i)
            if (c.list > 1) {
                EXPECT_NE(fronts[i], fronts[i - 1]) << "a card twice in a row at " << i;
            }
        EXPECT_EQ(global.Getcount(), 1) << "random picks leave the in-order position alone";
    }
}

}  // namespace

namespace {

// A list and a button setting, with the answer buttons expected on each front. More buttons than
// cards, or more than the four slots, gives none at all.
struct ButtonCase {
    const char* name;
    int list, buttons, vertical;
    std::vector<bool> shown;  // slots 0..3 on the front
};

const ButtonCase kButtonCases[] = {
    {"TwoOverTwo", 2, 2, 0, {true, true, false, false}},
    {"FourOverFour", 4, 4, 0, {true, true, true, true}},
    {"ThreeInTheVerticalCard", 4, 3, 1, {true, true, true, false}},
    {"MoreButtonsThanCards", 2, 3, 0, {false, false, false, false}},
    {"FromADamagedFile", 6, 5, 1, {false, false, false, false}},
};

TEST(AnswerButtons, FilledFromBackTextsAnsweredByClicks) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        Drillo d;
        d.Load(Cards(c.list));
        global.Setsimple(0);
        global.Setbuttons(c.buttons);
        global.Setvertical(c.vertical);
        global.Setrandom(0);
        global.Setall(1);
        // In order, the drill draws nothing: the first number drawn is the first front's right slot.
        SeedRandom(41);
        // Predicts the right slot of the first front; seeding again below gives the drill the same
        // number. The value is not used in the cases without buttons.
        const int first_slot = RandomIndex(int16_t(c.buttons));
        SeedRandom(41);
        d.s->Ctrl('R');
        int guess = 0, correct = 0;
        for (int i = 0; i < c.list; ++i) {
            HWND front = d.Flashcard();
            ASSERT_NE(front, 0);
            const int drilled = card.Getpnt();
            // A multiset keeps a text that stands on two buttons, which the size comparison below
            // needs to notice it.
            std::multiset<std::string> texts;
            for (int slot = 0; slot < 4; ++slot) {
                EXPECT_EQ(d.Shown(front, IDD_ANSWER + slot), c.shown[size_t(slot)]) << "slot " << slot;
                if (c.shown[size_t(slot)]) texts.insert(d.ButtonText(front, slot));
            }
            if (!c.shown[0]) {
                d.ClickCard(front);  // without buttons a click goes on
            } else {
                // Every text is a back text of the list, none twice, the drilled card's among them.
                std::set<std::string> backs;
                for (int k = 0; k < c.list; ++k) backs.insert(BackText(k));
                for (const std::string& t : texts) EXPECT_EQ(backs.count(t), 1u) << t;
                EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
                const int right = d.SlotOf(front, BackText(drilled));
                ASSERT_GE(right, 0);
                // Later fronts come after further draws that this test does not predict, so their
                // right slot is found by text alone.
                if (i == 0) {
                    EXPECT_EQ(right, first_slot);
                }
                // With as many buttons as cards there is no choice of wrong answers: each back
                // text must be there once.
                if (c.buttons == c.list) {
                    EXPECT_EQ(texts, std::multiset<std::string>(backs.begin(), backs.end()));
                }
                // A click on the card does not answer; a button does, right on even cards.
                d.ClickCard(front);
                ASSERT_TRUE(IsWindow(front));
                // Odd cards take the next slot, wrapping at the last button: with three buttons
                // and the right one at 2, (2 + 1) % 3 = 0. The back texts differ, so that answer
                // is wrong. Four cards thus count 4 guesses and 2 correct.
                const int slot = i % 2 == 0 ? right : (right + 1) % c.buttons;
                d.s->ClickControl(front, IDD_ANSWER + slot);
                guess++;
                correct += i % 2 == 0;
            }
            EXPECT_FALSE(IsWindow(front));
            HWND back = d.Flashcard();
            ASSERT_NE(back, 0);
            // The back has no answer buttons, whatever the setting.
            for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(d.Shown(back, IDD_ANSWER + slot));
            d.ClickCard(back);
            EXPECT_EQ(global.Getguess(), guess);
            EXPECT_EQ(global.Getcorrect(), correct);
        }
        EXPECT_EQ(d.Flashcard(), 0);
        HWND results = d.Results();
        EXPECT_EQ(results != 0, guess != 0) << "results only after an answer";
        if (results) d.s->Press(VK_RETURN);
    }
}

TEST(AnswerButtons, EnterGoesOnWithoutAnswering) {
    Drillo d;
    d.Load(Cards(3));
    global.Setsimple(0);
    global.Setbuttons(2);
    global.Setall(1);
    d.s->Ctrl('R');
    HWND front = d.Flashcard();
    ASSERT_NE(front, 0);
    // Without buttons on the front, a count of 0 after Enter would prove nothing.
    ASSERT_TRUE(d.Shown(front, IDD_ANSWER));
    d.s->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(front));
    HWND back = d.Flashcard();
    ASSERT_NE(back, 0);
    d.s->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(back));
    EXPECT_EQ(global.Getguess(), 0);
    // The second card's front is up by now; Escape ends the run with two of the three cards not
    // gone through.
    d.s->Press(VK_ESCAPE);
    EXPECT_EQ(d.Flashcard(), 0);
    EXPECT_EQ(d.Results(), 0) << "no answer, no results";
}

TEST(AnswerButtons, OnlyTheDrilledCardsSlotIsRightWhenTwoBacksAreAlike) {
    Drillo d;
    d.Load({{"rojo", "red"}, {"colorado", "red"}});
    global.Setsimple(0);
    global.Setbuttons(2);
    global.Setrandom(0);
    global.Setall(0);
    global.Setcards(1);
    SeedRandom(5);
    // Both buttons read "red", so the text cannot tell which is right. The slot is predicted from
    // the seed instead, as the run's first draw.
    const int right = RandomIndex(2);
    SeedRandom(5);
    d.s->Ctrl('R');
    HWND front = d.Flashcard();
    ASSERT_NE(front, 0);
    EXPECT_EQ(d.ButtonText(front, 0), "red");
    EXPECT_EQ(d.ButtonText(front, 1), "red");
    // Of slots 0 and 1, 1 - right is the other one. Its text equals the right answer, yet it must
    // count as a wrong guess.
    d.s->ClickControl(front, IDD_ANSWER + 1 - right);
    d.s->Press(VK_RETURN);
    EXPECT_EQ(global.Getguess(), 1);
    EXPECT_EQ(global.Getcorrect(), 0);
    HWND results = d.Results();
    ASSERT_NE(results, 0);
    EXPECT_EQ(d.s->Text(d.s->Control(results, IDD_RESULTSCORE)), "0 out of 1");
}

// How many of the face control's pixels show the face bitmap stretched over it.
int FacePixelsLike(Drillo& d, HWND control, HBITMAP face) {
    RECT rect;
    GetClientRect(control, &rect);
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, face);
    int like = 0;
    for (int y = 0; y < rect.bottom; ++y)
        for (int x = 0; x < rect.right; ++x) {
            // Maps each control pixel back to the 20 by 20 bitmap, rounding down: in a control 40
            // wide, x = 39 reads column 39 * 20 / 40 = 19, the last.
            COLORREF source = GetPixel(memory, x * 20 / rect.right, y * 20 / rect.bottom);
            like += d.s->ClientPixel(control, x, y) == gdi::PixelFromColorRef(source);
        }
    // The bitmap belongs to global and is used again, so it is taken out of the memory DC before
    // that is deleted, and is not deleted itself.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    return like;
}

TEST(Results, ScorePercentageAndFace) {
    // The percentage is cut, not rounded: 200 / 3 gives 66. The face changes somewhere above 66
    // and at or below 70. In the last case 400 * 100 = 40000 is more than a signed 16-bit number
    // holds.
    const struct {
        int right, answers;
        const char* score;
        const char* percent;
        int face;   // 0 smiling, 1 frowning
        int close;  // 0 Enter, 1 Escape, 2 a click on OK
    } cases[] = {
        {7, 10, "7 out of 10", "70", 0, 0},
        {2, 3, "2 out of 3", "66", 1, 1},
        {0, 5, "0 out of 5", "0", 1, 2},
        {400, 400, "400 out of 400", "100", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Drillo d;
        d.Load(Cards(4));
        global.Setsimple(0);
        global.Setbuttons(2);
        global.Setall(0);
        global.Setcards(int16_t(c.answers));
        d.s->Ctrl('R');
        for (int i = 0; i < c.answers; ++i) {
            HWND front = d.Flashcard();
            ASSERT_NE(front, 0);
            const int right = d.SlotOf(front, BackText(card.Getpnt()));
            // The first c.right answers are right and the rest take the other of the two buttons.
            // The right slot is looked up anew on each front, since it can change.
            d.s->ClickControl(front, IDD_ANSWER + (i < c.right ? right : 1 - right));
            d.s->Press(VK_RETURN);
        }
        HWND results = d.Results();
        ASSERT_NE(results, 0);
        EXPECT_EQ(d.s->Text(d.s->Control(results, IDD_RESULTSCORE)), c.score);
        EXPECT_EQ(d.s->Text(d.s->Control(results, IDD_RESULTSPERCENT)), c.percent);
        HWND face = d.s->Control(results, IDD_RESULTSFACE);
        RECT rect;
        GetClientRect(face, &rect);
        const int all = rect.right * rect.bottom;
        const int chosen = FacePixelsLike(d, face, global.Gethface(c.face));
        const int other = FacePixelsLike(d, face, global.Gethface(1 - c.face));
        EXPECT_GT(chosen, all * 9 / 10);
        // Two faces much alike could both pass the check above; the face not chosen must match
        // clearly fewer pixels.
        EXPECT_LT(other, chosen - 10);
        if (c.answers == 10) d.s->Screenshot((drilltest::fs::temp_directory_path() / "drillo-results.png").string());
        if (c.close == 0) d.s->Press(VK_RETURN);
        if (c.close == 1) d.s->Press(VK_ESCAPE);
        if (c.close == 2) d.s->ClickControl(results, IDOK);
        EXPECT_FALSE(IsWindow(results));
        EXPECT_EQ(d.s->ActiveWindow(), d.main);
    }
}

// One run over a single card, with the sound settings of both sides and the waves it should play,
// in order.
struct SoundCase {
    const char* name;
    bool option_off;  // Options, Sound switched off
    int simple;
    int frontflag, backflag;
    const char* frontwav;
    const char* backwav;
    std::vector<int> rates;  // the waves played, by their rates: front.wav 8000, back.wav 11025
};

// Bit 4 of a side's flag switches its wave on: 4 | 1 plays, while 2 and 0 are silent. Sound must
// also be on in Options and Simple mode off. A file that is missing or cannot be read gives
// silence, not a beep.
const SoundCase kSoundCases[] = {
    {"BothSides", false, 0, 4, 4, "front.wav", "back.wav", {8000, 11025}},
    {"FrontOnly", false, 0, 4 | 1, 2, "front.wav", "back.wav", {8000}},
    {"BackOnly", false, 0, 0, 4, "front.wav", "back.wav", {11025}},
    {"SoundOptionOff", true, 0, 4, 4, "front.wav", "back.wav", {}},
    {"SimpleMode", false, 1, 4, 4, "front.wav", "back.wav", {}},
    {"NoFileNamed", false, 0, 4, 4, "", "", {}},
    {"MissingAndDamagedFilesAreSilent", false, 0, 4, 4, "missing.wav", "broken.wav", {}},
};

TEST(DrillSound, TheSidesWaveWhenSoundAndItsSwitchAreOn) {
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.name);
        Drillo d(1);
        drilltest::WriteWaveFile(d.Dir() / "front.wav", 8000, 400);
        drilltest::WriteWaveFile(d.Dir() / "back.wav", 11025, 400);
        std::ofstream(d.Dir() / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt junk";
        d.Load({{"gato", "cat"}});
        // The wave names are part of the card's record, so they are filled in once Load has made
        // the card.
        drilltest::EditCard(0, [&](CARD_CLASS::CARD_STRUCT& r) {
            lstrcpy(r.frontwav, c.frontwav);
            lstrcpy(r.backwav, c.backwav);
        });
        if (c.option_off) d.s->ChooseMenu(d.main, {"Options", "Sound"});
        global.Setsimple(c.simple);
        global.Setfrontflag(c.frontflag);
        global.Setbackflag(c.backflag);
        global.Setall(1);
        // Only waves added after this point are compared, so anything played earlier does not
        // count.
        const size_t before = d.s->Played().size();
        d.s->Ctrl('R');
        // One card makes two dialogs: Enter on the front brings the back, and Enter on the back
        // ends the run.
        ASSERT_NE(d.Flashcard(), 0);
        d.s->Press(VK_RETURN);
        ASSERT_NE(d.Flashcard(), 0);
        d.s->Press(VK_RETURN);
        EXPECT_EQ(d.Flashcard(), 0);
        std::vector<int> rates;
        for (size_t i = before; i < d.s->Played().size(); ++i) rates.push_back(d.s->Played()[i].rate);
        EXPECT_EQ(rates, c.rates);
        EXPECT_EQ(d.s->Beeps(), 0) << "no default sound";
    }
}

}  // namespace
