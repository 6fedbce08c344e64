// Answering from the keyboard: the digit keys 1 to 4, on the main row and on the keypad, press the
// answer buttons shown in reading order, left to right and then top to bottom, in both card layouts;
// the results count them as clicks; Tab never reaches the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_fixture.h"

namespace {

using drilltest::BackText;
using drilltest::CardText;
using drilltest::Drillo;

struct KeyCase {
    const char* name;
    int buttons, vertical;
    std::vector<int> reading;  // the slots in reading order: digit 1 presses the first
};

// In the vertical card slots 0 and 1 form the lower row, 2 and 3 the upper one.
const KeyCase kKeyCases[] = {
    {"TwoInARow", 2, 0, {0, 1}},
    {"ThreeInARow", 3, 0, {0, 1, 2}},
    {"FourInARow", 4, 0, {0, 1, 2, 3}},
    {"TwoInTheVerticalCard", 2, 1, {0, 1}},
    {"ThreeInTheVerticalCard", 3, 1, {2, 0, 1}},
    {"FourInTheVerticalCard", 4, 1, {2, 3, 0, 1}},
};

const std::vector<CardText> kCards = {{"uno", "one"}, {"dos", "two"}, {"tres", "three"}, {"cuatro", "four"}};

// A digit key: the main row's, or the keypad's (which types the digit with Num Lock on).
void PressDigit(Drillo& d, int digit, bool keypad) {
    if (keypad) d.s->Press(VK_NUMPAD0 + digit);
    else d.s->Type(std::string(1, char('0' + digit)));
}

int PlaceOf(const KeyCase& c, int slot) {
    for (size_t i = 0; i < c.reading.size(); ++i)
        if (c.reading[i] == slot) return int(i);
    return -1;
}

TEST(AnswerKeys, DigitsPressTheButtonsInReadingOrder) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Drillo d;
        d.Load(kCards);
        global.Setsimple(0);
        global.Setbuttons(c.buttons);
        global.Setvertical(c.vertical);
        global.Setrandom(0);
        global.Setall(1);
        d.s->Ctrl('R');
        int guess = 0, correct = 0;
        for (int i = 0; i < int(kCards.size()); ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            HWND front = d.Flashcard();
            ASSERT_NE(front, 0);
            // Tab stays away from the buttons, and a digit past the last button shown does nothing.
            d.s->Press(VK_TAB);
            for (int slot = 0; slot < 4; ++slot) EXPECT_NE(d.s->Focus(), GetDlgItem(front, IDD_ANSWER + slot));
            PressDigit(d, c.buttons == 4 ? 5 : c.buttons + 1, i % 2 == 1);
            ASSERT_TRUE(IsWindow(front));
            EXPECT_EQ(global.Getguess(), guess);

            // Right on even cards, wrong on odd ones; the main row and the keypad in turn.
            const int right = d.SlotOf(front, BackText(card.Getpnt()));
            ASSERT_GE(right, 0);
            const int slot = i % 2 == 0 ? right : (right + 1) % c.buttons;
            PressDigit(d, PlaceOf(c, slot) + 1, i % 2 == 1);
            EXPECT_FALSE(IsWindow(front)) << "the digit answered";
            guess++;
            correct += i % 2 == 0;
            EXPECT_EQ(global.Getguess(), guess);
            EXPECT_EQ(global.Getcorrect(), correct);

            // The back has no buttons: digits do nothing there.
            HWND back = d.Flashcard();
            ASSERT_NE(back, 0);
            PressDigit(d, 1, false);
            EXPECT_TRUE(IsWindow(back));
            d.ClickCard(back);
        }
        HWND results = d.Results();
        ASSERT_NE(results, 0);
        EXPECT_EQ(d.s->Text(d.s->Control(results, IDD_RESULTSCORE)), "2 out of 4");
        EXPECT_EQ(d.s->Text(d.s->Control(results, IDD_RESULTSPERCENT)), "50");
        d.s->Press(VK_RETURN);
    }
}

}  // namespace
