// The harness's turn-taking: the program runs until it waits for input, time passes only when the test
// lets it, the program's end, and the watchdog.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "automation/harness.h"
#include "harness_program.h"
#include "user/user_internal.h"

namespace {

using automation::Session;
using namespace harnesstest;
using HarnessTurns = ProgramTest;

TEST_F(HarnessTurns, TheProgramRunsUntilItWaitsThenEndsWhenItIsToldTo) {
    Session s(harnesstest::WinMain, nullptr);
    // Everything it posted itself was handled before it came to wait.
    EXPECT_EQ(g_posted_seen, kPosts);
    EXPECT_TRUE(s.Running());
    HWND main = s.Window(kTitle);
    ASSERT_NE(main, 0);
    EXPECT_EQ(s.ActiveWindow(), main);

    s.Press(VK_F3);  // the window destroys itself and posts WM_QUIT
    EXPECT_FALSE(s.Running());
    EXPECT_TRUE(g_winmain_returned);
    EXPECT_EQ(s.ExitCode(), g_exit_code);
}

TEST_F(HarnessTurns, ATimerFiresOnlyWhenTheTestWaitsLongEnoughOnTheVirtualClock) {
    // Has to come before the Session, since MainProc reads it while the window is being created.
    g_timer_ms = 250;
    Session s(harnesstest::WinMain, nullptr);
    EXPECT_TRUE(g_timer_ticks.empty());
    // One millisecond short of the period, so the next wait of 1 must be the one that fires the
    // timer.
    s.Wait(249);
    EXPECT_TRUE(g_timer_ticks.empty());
    s.Wait(1);
    EXPECT_EQ(g_timer_ticks, std::vector<DWORD>({250}));
    // One wait past several periods fires each of them, each at its own time.
    s.Wait(520);
    // The waits add up to 249 + 1 + 520 = 770, which passes 500 and 750 but not 1000. Two more
    // firings, at 1000 and 1250, then bring the count to five.
    EXPECT_EQ(g_timer_ticks, std::vector<DWORD>({250, 500, 750}));
    EXPECT_TRUE(s.WaitUntil([] { return g_timer_ticks.size() == 5; }, 10000));
    EXPECT_EQ(g_timer_ticks.back(), 1250u);
    // The condition never holds, so the wait must give up after its limit and return false without
    // failing the test.
    EXPECT_FALSE(s.WaitUntil([] { return false; }, 100));
}

// Returns without making a window or asking for a message. The result is 5 only if the command
// line arrived intact.
int EndsAtOnce(HINSTANCE, HINSTANCE, LPSTR cmdline, int) { return std::string(cmdline) == "five" ? 5 : 1; }

TEST_F(HarnessTurns, AProgramThatEndsWithoutWaitingHasItsExitCodeAndItsCommandLine) {
    automation::Options options;
    options.cmdline = "five";
    Session s(EndsAtOnce, nullptr, options);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 5);
}

TEST_F(HarnessTurns, EndingTheSessionClosesTheProgramsWindows) {
    {
        // The inner block destroys the Session, so the checks after it see what its destructor
        // brought about.
        Session s(harnesstest::WinMain, nullptr);
        ASSERT_TRUE(s.Running());
    }
    EXPECT_TRUE(g_winmain_returned);
    // Exactly one "close": DefWindowProc then destroys the window, and WM_DESTROY posts the quit
    // that ends WinMain's loop.
    EXPECT_EQ(g_log, std::vector<std::string>({"close"}));
}

TEST_F(HarnessTurns, EndingTheSessionEndsAProgramThatRefusesToClose) {
    // MainProc now swallows WM_CLOSE and its window stays, yet WinMain must still return.
    g_refuse_close = true;
    {
        Session s(harnesstest::WinMain, nullptr);
        ASSERT_TRUE(s.Running());
    }
    EXPECT_TRUE(g_winmain_returned);
    // Only asks that closing was tried at all, not how many times.
    EXPECT_FALSE(g_log.empty());
}

TEST_F(HarnessTurns, EndingTheSessionEndsAProgramInAMenuOrAMessageBox) {
    struct Case {
        const char* what;
        std::function<void(Session&)> open;
        const char* caption;  // of the window that must be open when the session ends
    };
    const Case cases[] = {
        {"a message box", [](Session& s) { s.Press(VK_F5); }, "Question"},
        {"a menu",
         [](Session& s) {
             HWND main = s.Window(kTitle);
             RECT item;
             // Item 0 of the bar is "File"; the click goes to the middle of its rectangle. A
             // failed ASSERT here leaves only the lambda, and the test goes on.
             ASSERT_TRUE(user::MenuBarItemScreenRect(main, 0, &item));
             s.ClickAt((item.left + item.right) / 2, (item.top + item.bottom) / 2);
             ASSERT_NE(user::OpenPopupMenu(), 0);
         },
         kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so without this the second case would pass on the
        // value left by the first.
        g_winmain_returned = false;
        {
            Session s(harnesstest::WinMain, nullptr);
            c.open(s);
            EXPECT_NE(s.TryWindow(c.caption), 0);
        }
        EXPECT_TRUE(g_winmain_returned);
    }
}

TEST_F(HarnessTurns, ASecondSessionAtOnceFailsAndLeavesTheFirstAlone) {
    Session s(harnesstest::WinMain, nullptr);
    // The lambda creates and destroys the second Session within one statement, so the checks below
    // also cover what its destructor does to the first.
    EXPECT_NONFATAL_FAILURE([] { Session second(EndsAtOnce, nullptr); }(), "a Session is already running");
    EXPECT_TRUE(s.Running());
    EXPECT_EQ(std::string(PlatformPrefix()), s.Prefix());
    EXPECT_NE(s.Window(kTitle), 0);
}

TEST_F(HarnessTurns, TheProgramRunsInAFreshPrefixAndWorkFolder) {
    Session s(harnesstest::WinMain, nullptr);
    ASSERT_FALSE(s.Prefix().empty());
    EXPECT_EQ(std::string(PlatformPrefix()), s.Prefix());
    char dos[128] = "", host[512] = "";
    ASSERT_EQ(GetCurrentDir(0, dos, sizeof dos), 0);
    // The program sees its folder as a DOS path, which has to be turned into a host path before it
    // can be compared with WorkDir().
    ASSERT_TRUE(DosPathToHost(dos, host, sizeof host)) << dos;
    EXPECT_EQ(std::string(host), s.WorkDir());
}

// Gets stuck on the first key it is given.
LRESULT StuckOnAKey(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN) {
        // Volatile makes each test of the condition a real read; without it the compiler may
        // assume that the loop ends and drop it.
        volatile bool forever = true;
        while (forever) {
        }
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Reaches its first wait like any other program, so the Session starts normally and the hang
// begins only with the key press.
int GetsStuck(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = StuckOnAKey;
    wc.hInstance = instance;
    wc.lpszClassName = "stuck";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("stuck", "Busy Bee", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, instance, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    return 0;
}

TEST_F(HarnessTurns, AProgramThatDoesNotComeBackToWaitEndsTheTestProcessShowingItsWindows) {
    // This style runs the death test in a freshly started process instead of continuing from a
    // fork of one that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    automation::Options options;
    options.watchdog_ms = 2000;  // room for a slow start under the sanitizers
    EXPECT_EXIT(
        {
            Session s(GetsStuck, nullptr, options);
            s.Press(VK_SPACE);
        },
        ::testing::ExitedWithCode(1), "did not come back to wait for input within 2000 ms.*\n.*\"Busy Bee\" visible");
}

}  // namespace

int WritesDebugLines(HINSTANCE, HINSTANCE, LPSTR, int) {
    OutputDebugString("card 3: no picture\n");
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = 2, h.biHeight = 2, h.biPlanes = 1, h.biBitCount = 24, h.biCompression = 9;
    // The size fits the header: two 24-bit pixels take 6 bytes, padded to 8 a row, and two rows
    // make 16. That leaves the compression value as the reason for refusal.
    const uint8_t bits[16] = {};
    return CreateDIBitmapChecked(0, reinterpret_cast<const BITMAPINFO*>(&h), sizeof h, bits, sizeof bits) ? 1 : 0;
}

TEST_F(HarnessTurns, TheTestReadsWhatTheProgramAndThePlatformWroteToTheDebugOutput) {
    Session s(WritesDebugLines, nullptr);
    // Zero means that CreateDIBitmapChecked returned no bitmap.
    EXPECT_EQ(s.ExitCode(), 0);
    // The program's own line and the platform's share one list in the order written, and the line
    // break is gone from the first.
    EXPECT_EQ(s.DebugOutput(), std::vector<std::string>({"card 3: no picture", "DIB refused: compression 9"}));
}
