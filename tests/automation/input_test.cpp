// The harness's input: typed text as key presses, control and Alt keys, clicks and double clicks.
#include <gtest/gtest.h>

#include "automation/harness.h"
#include "harness_program.h"

namespace {

using automation::Session;
using namespace harnesstest;
using HarnessInput = ProgramTest;

TEST_F(HarnessInput, TypedTextArrivesAsTheCharactersOfItsKeys) {
    Session s(harnesstest::WinMain, nullptr);
    // Mixes characters that need Shift with ones that do not, so a wrong Shift state shows up as a
    // wrong character.
    const std::string text = "Hello, World! 1+1=2 (a_b) \"q\" ~`|\\/?<>;:[]{}";
    s.Type(text);
    EXPECT_EQ(g_typed, text);
}

TEST_F(HarnessInput, KeysOfTheirOwn) {
    struct Case {
        const char* what;
        int vk;
        unsigned mods;
        std::string chars;
    };
    // Control with a letter gives the letter's place in the alphabet: A is 1, Z is 26, which is
    // 0x1A. Keys without a character must leave the string empty.
    const Case cases[] = {
        {"Enter", VK_RETURN, 0, "\r"},
        {"Tab", VK_TAB, 0, "\t"},
        {"Escape", VK_ESCAPE, 0, "\x1B"},
        {"Backspace", VK_BACK, 0, "\b"},
        {"Ctrl+A", 'A', display::kModCtrl, "\x01"},
        {"Ctrl+Z", 'Z', display::kModCtrl, "\x1A"},
        {"Shift+7", '7', display::kModShift, "&"},
        {"F4: no character", VK_F4, 0, ""},
        {"an arrow: no character", VK_LEFT, 0, ""},
    };
    Session s(harnesstest::WinMain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_typed.clear();
        s.Press(c.vk, c.mods);
        EXPECT_EQ(g_typed, c.chars);
    }
    g_typed.clear();
    s.Ctrl('c');
    EXPECT_EQ(g_typed, "\x03");
}

TEST_F(HarnessInput, AltLetterTypesNoCharacterButASystemOne) {
    Session s(harnesstest::WinMain, nullptr);
    s.Alt('x');
    EXPECT_EQ(g_typed, "");
    ASSERT_EQ(g_sys_typed.size(), 1u);
    // The comparison ignores case. The cast matters because tolower is undefined for a negative
    // char.
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(g_sys_typed[0])), 'x');
}

// The log without its mouse moves, after checking that a move came first.
std::vector<std::string> ButtonsAfterAMove() {
    EXPECT_FALSE(g_log.empty());
    // EXPECT_FALSE records a failure but carries on, so this return keeps g_log[0] from reading an
    // empty vector.
    if (g_log.empty()) return {};
    EXPECT_EQ(g_log[0].rfind("move ", 0), 0u) << g_log[0];
    std::vector<std::string> buttons;
    for (const std::string& entry : g_log)
        if (entry.rfind("move ", 0) != 0) buttons.push_back(entry);
    return buttons;
}

TEST_F(HarnessInput, ClicksMoveTheMouseFirstAndStaySingleUnlessDoubled) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    s.Click(main, 20, 30);
    // The same spot again: a second press within the double-click time would be logged as
    // "double", so the "down" expected here shows that the harness keeps separate clicks apart.
    s.Click(main, 20, 30);
    EXPECT_EQ(ButtonsAfterAMove(), std::vector<std::string>({"down 20,30", "up 20,30", "down 20,30", "up 20,30"}));

    // Emptied so that the check for a leading move applies to the double click by itself.
    g_log.clear();
    s.DoubleClick(main, 40, 50);
    EXPECT_EQ(ButtonsAfterAMove(), std::vector<std::string>({"down 40,50", "up 40,50", "double 40,50", "up 40,50"}));
}

TEST_F(HarnessInput, ADragHoldsTheButtonAlongTheWay) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    RECT client = s.ClientScreenRect(main);
    // Drag takes screen coordinates while the log holds client ones, so client.left + 10 is logged
    // as 10.
    s.Drag(client.left + 10, client.top + 10, client.left + 90, client.top + 50);
    // The least possible is move, down, move, up. Further moves may lie between, so the end is
    // read from the back, and the assertion keeps size() - 2 from wrapping round.
    ASSERT_GE(g_log.size(), 4u);
    EXPECT_EQ(g_log[0], "move 10,10");
    EXPECT_EQ(g_log[1], "down 10,10");
    EXPECT_EQ(g_log[g_log.size() - 2], "move 90,50");
    EXPECT_EQ(g_log.back(), "up 90,50");
}

TEST_F(HarnessInput, ClosingTheHostWindowClosesTheMainWindow) {
    Session s(harnesstest::WinMain, nullptr);
    s.CloseHostWindow();
    EXPECT_EQ(g_log, std::vector<std::string>({"close"}));
    EXPECT_FALSE(s.Running());
}

}  // namespace
