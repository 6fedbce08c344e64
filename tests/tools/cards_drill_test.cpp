// A card list file made by the cards program opens in Drillo's File Open dialog and drills: the
// complex cards' answer buttons hold the imported back texts, accents included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "drillo_e2e/drill_fixture.h"

namespace {

using drilltest::Drillo;

// A CSV file goes through the cards command, and the card file it writes is opened and drilled
// through Drillo's windows, with checks on the file list, the loaded cards, the answer buttons and
// the final score. SlotOf finds the visible button with a given text among four slots, or gives
// -1, so the drill need not know where the right answer was placed. The import has to finish
// before the dialog opens.
int SlotOf(Drillo& d, HWND dlg, const std::string& text) {
    for (int slot = 0; slot < 4; ++slot)
        if (d.Shown(dlg, IDD_ANSWER + slot) && d.ButtonText(dlg, slot) == text) return slot;
    return -1;
}

TEST(CardsToolDrill, AFileMadeByTheToolOpensInDrilloAndDrills) {
    Drillo d(0, "cards-drill");
    // The stream is a temporary and closes at the end of this statement, so the command finds the
    // whole file.
    std::ofstream(d.Dir() / "words.csv") << "front,back\nel \xC3\xA1rbol,the tree\n\"dos, 2\",two\ntres,three\n";
    const std::string command = std::string(CARDS_TOOL) + " import " + (d.Dir() / "words.csv").string() +
                                " --header --complex --buttons 3 -o " + (d.Dir() / "WORDS.CRD").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    d.s->ChooseMenu(d.main, {"File", "Open..."});
    HWND open = d.s->Window("File Open");
    EXPECT_EQ(d.s->Items(d.s->Control(open, 52)), std::vector<std::string>{"WORDS.CRD"});
    d.s->Type("words.crd");
    d.s->Press(VK_RETURN);
    ASSERT_EQ(card.Getlen(), 3u);
    card.LockUp();
    // The two UTF-8 bytes C3 A1 have become the single byte E1.
    EXPECT_STREQ(card.Getfronttext(0), "el \xE1rbol");  // Windows-1252
    card.LockDown();
    EXPECT_EQ(d.s->MenuState(d.main, IDM_RUN) & MF_GRAYED, 0u);

    const char* backs[] = {"the tree", "two", "three"};
    global.Setrandom(0);  // in order
    d.s->Ctrl('R');
    for (const char* back : backs) {
        HWND front = d.Flashcard();
        ASSERT_NE(front, 0);
        const int right = SlotOf(d, front, back);
        ASSERT_GE(right, 0) << back << " is on no answer button";
        d.s->ClickControl(front, IDD_ANSWER + right);
        HWND shown = d.Flashcard();
        ASSERT_NE(shown, 0);
        d.ClickCard(shown);
    }
    EXPECT_EQ(global.Getguess(), 3);
    EXPECT_EQ(global.Getcorrect(), 3);
    EXPECT_NE(d.Results(), 0);
    d.s->Press(VK_RETURN);
}

}  // namespace
