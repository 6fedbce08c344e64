// Drillo's review schedule end to end: the option in the menu and drillo.ini, a scheduled drill of
// simple cards graded by keyboard and of complex cards graded by their answers, what cards due then
// says of them, the message when nothing is due; and with the option off, no file written at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "drillo_e2e/drill_fixture.h"

namespace {

using drilltest::Drillo;
namespace fs = std::filesystem;

// The review log's folder and the clock, set before Drillo starts.
class ReviewEnvironment {
public:
    // Each test declares this ahead of its Drillo, so the variables are in place when Drillo is
    // constructed and stay until it has been destroyed.
    explicit ReviewEnvironment(const char* now) {
        state_ = drilltest::FreshFolder("review-state");
        setenv("XDG_STATE_HOME", state_.c_str(), 1);
        setenv("DRILLO_TEST_TIME", now, 1);
    }
    ~ReviewEnvironment() {
        unsetenv("XDG_STATE_HOME");
        unsetenv("DRILLO_TEST_TIME");
        fs::remove_all(state_);
    }
    const fs::path& State() const { return state_; }

private:
    fs::path state_;
};

// Opened as binary so that the comparison of the card list before and after a drill is byte for
// byte. A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Captures standard output only. The exit status is dropped by the pipe's deleter, so a command
// that fails shows up through the text it did or didn't print.
std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 256> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) out.append(chunk.data(), n);
    return out;
}

void Import(Drillo& d, const std::string& csv, const std::string& name, const std::string& options) {
    // The temporary stream is closed at the end of this statement, so the whole CSV is on disk
    // before the tool runs.
    std::ofstream(d.Dir() / "in.csv") << csv;
    // The options go in unquoted for the shell to split: "--header --complex --buttons 2" reaches
    // the tool as four arguments.
    const std::string command = std::string(CARDS_TOOL) + " import " + (d.Dir() / "in.csv").string() + " " + options +
                                " -o " + (d.Dir() / name).string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void Open(Drillo& d, const std::string& name) {
    d.s->ChooseMenu(d.main, {"File", "Open..."});
    d.s->Window("File Open");
    d.s->Type(name);
    d.s->Press(VK_RETURN);
}

// The child process inherits this one's environment, so the tool works with the same review folder
// and test clock as Drillo. Changing DRILLO_TEST_TIME between calls therefore affects both.
std::string Due(Drillo& d, const std::string& name) {
    return Output(std::string(CARDS_TOOL) + " due " + (d.Dir() / name).string());
}

TEST(ReviewScheduleDrill, GradedCardsComeDueAsScheduled) {
    ReviewEnvironment env("2026-01-01T10:00");
    Drillo d(0, "review-drill");
    Import(d, "front,back\nuno,one\ndos,two\ntres,three\n", "WORDS.CRD", "--header");
    // Kept to show after the drill that grades go to the review log and leave the card list's
    // bytes alone.
    const std::string before = ReadFile(d.Dir() / "WORDS.CRD");
    Open(d, "words.crd");
    ASSERT_EQ(card.Getlen(), 3u);

    EXPECT_EQ(d.s->MenuState(d.main, IDM_REVIEW) & MF_CHECKED, 0u) << "off by default";
    d.s->ChooseMenu(d.main, {"Options", "Review schedule"});
    EXPECT_NE(d.s->MenuState(d.main, IDM_REVIEW) & MF_CHECKED, 0u);
    // Read while Drillo is still running: the option is saved when it is chosen, not at exit.
    EXPECT_NE(ReadFile(d.Dir() / "drillo.ini").find("schedule=1"), std::string::npos);

    // New cards in the list's order; each back names the grades in its caption.
    d.s->Ctrl('R');
    // The keys fall on the cards in list order: uno gets Again, dos Easy and tres Good.
    for (const char* key : {"1", "4", "\r"}) {
        HWND front = d.Flashcard();
        ASSERT_NE(front, 0);
        EXPECT_EQ(d.s->Caption(front).find("Again"), std::string::npos) << "a front names no grades";
        d.s->Press(VK_RETURN);
        HWND back = d.Flashcard();
        ASSERT_NE(back, 0);
        EXPECT_EQ(d.s->Caption(back), "1 Again  2 Hard  3 Good  4 Easy");
        if (key[0] == '\r') d.s->Press(VK_RETURN);  // Enter is Good
        else d.s->Type(key);
        EXPECT_FALSE(IsWindow(back));
    }
    EXPECT_EQ(d.Flashcard(), 0) << "three new cards, then the drill is over";
    EXPECT_EQ(ReadFile(d.Dir() / "WORDS.CRD"), before) << "the card list file is never written";
    // The clock still stands at 10:00, so uno and tres are dated today but not yet due, which
    // gives "due 0" beside "next 2026-01-01". Easy puts dos eight days ahead, on 2026-01-09.
    EXPECT_EQ(Due(d, "WORDS.CRD"),
              "due 0, new 0, next 2026-01-01\n"
              "2026-01-01\tuno\tone\n"
              "2026-01-09\tdos\ttwo\n"
              "2026-01-01\ttres\tthree\n");

    // Nothing due: a message, no drill.
    d.s->Ctrl('R');
    HWND box = d.s->ActiveWindow();
    EXPECT_EQ(d.Flashcard(), 0);
    EXPECT_EQ(d.s->Text(GetDlgItem(box, 0xFFFF)), "No cards are due.\nThe next card comes due on 2026-01-01.");
    // Closes the message so that the next Ctrl+R reaches the main window.
    d.s->Press(VK_RETURN);

    // Five minutes on, the card graded Again is due (its learning step is a minute), and it alone.
    setenv("DRILLO_TEST_TIME", "2026-01-01T10:05", 1);
    d.s->Ctrl('R');
    ASSERT_NE(d.Flashcard(), 0);
    // Index 0 is uno. After its grade no further card appears, since tres, graded Good at 10:00,
    // is still waiting at 10:05.
    EXPECT_EQ(card.Getpnt(), 0);
    d.s->Press(VK_RETURN);
    d.s->Type("3");
    EXPECT_EQ(d.Flashcard(), 0);
    // The summary line is 30 characters long with its line end. Good after Again leaves uno on the
    // same day at a later time, so nothing is due at 10:05.
    EXPECT_EQ(Due(d, "WORDS.CRD").substr(0, 30), "due 0, new 0, next 2026-01-01\n");
    EXPECT_NE(Due(d, "WORDS.CRD").find("2026-01-01\tuno\tone"), std::string::npos);
}

TEST(ReviewScheduleDrill, ComplexCardsAreGradedByTheirAnswers) {
    ReviewEnvironment env("2026-01-01T10:00");
    Drillo d(0, "review-complex");
    std::ofstream(d.Dir() / "drillo.ini") << "[Review]\nschedule=1\n";
    Import(d, "front,back\nuno,one\ndos,two\n", "PAIR.CRD", "--header --complex --buttons 2");
    // Started again, Drillo takes the option from drillo.ini.
    d.s.reset();
    // The card list is a global that outlives the session, so it is emptied by hand before WinMain
    // runs again in this process.
    card.Free();
    d.s = std::make_unique<automation::Session>(WinMain, DrilloResources(), [&] {
        automation::Options o;
        o.workdir = d.Dir().string();
        return o;
    }());
    d.s->Press(VK_ESCAPE);
    // The handle in d.main belonged to the session just ended. The visible top-level window with a
    // menu replaces it, and the menu calls below depend on that.
    for (HWND hwnd : user::TopLevelWindows())
        if (GetMenu(hwnd) && IsWindowVisible(hwnd)) d.main = hwnd;
    EXPECT_NE(d.s->MenuState(d.main, IDM_REVIEW) & MF_CHECKED, 0u);
    Open(d, "pair.crd");

    d.s->Ctrl('R');
    // The first card, uno, is answered right and the second, dos, wrong.
    for (bool right : {true, false}) {
        HWND front = d.Flashcard();
        ASSERT_NE(front, 0);
        const int slot = d.SlotOf(front, drilltest::BackText(card.Getpnt()));
        ASSERT_GE(slot, 0);
        // With two answer buttons, 1 - slot is the other one: if the right text is on button 0,
        // the wrong answer clicks button 1.
        d.s->ClickControl(front, IDD_ANSWER + (right ? slot : 1 - slot));
        HWND back = d.Flashcard();
        ASSERT_NE(back, 0);
        EXPECT_EQ(d.s->Caption(back).find("Again"), std::string::npos) << "an answered card is graded already";
        d.ClickCard(back);
    }
    ASSERT_NE(d.Results(), 0) << "the results stay as they are";
    d.s->Press(VK_RETURN);
    EXPECT_EQ(Due(d, "PAIR.CRD"), "due 0, new 0, next 2026-01-01\n2026-01-01\tuno\tone\n2026-01-01\tdos\ttwo\n");
    // A right answer is logged as good and a wrong one as again. The seconds are 0 because the
    // test clock doesn't move during the drill.
    const std::string history = Output(std::string(CARDS_TOOL) + " history " + (d.Dir() / "PAIR.CRD").string());
    EXPECT_EQ(history,
              "time,front,back,grade,seconds\n"
              "2026-01-01T10:00:00Z,uno,one,good,0\n"
              "2026-01-01T10:00:00Z,dos,two,again,0\n");
}

TEST(ReviewScheduleDrill, OffWritesNothing) {
    ReviewEnvironment env("2026-01-01T10:00");
    Drillo d(0, "review-off");
    d.Load({{"uno", "one"}, {"dos", "two"}});
    global.Setcards(4);
    global.Setall(0);
    d.s->Ctrl('R');
    for (int shown = 0; HWND dlg = d.Flashcard(); ++shown) {
        // Four cards of two sides make at most eight windows, counted 0 to 7. The limit also ends
        // the test if the drill never finishes.
        ASSERT_LT(shown, 8);
        EXPECT_EQ(d.s->Caption(dlg).find("Again"), std::string::npos);
        d.s->Press(VK_RETURN);
    }
    // The state folder itself was made by the test, so the check is for the subfolder inside it.
    EXPECT_FALSE(fs::exists(env.State() / "drillo")) << "no review is recorded";
    EXPECT_FALSE(fs::exists(d.Dir() / "drillo.ini"));
}

}  // namespace
