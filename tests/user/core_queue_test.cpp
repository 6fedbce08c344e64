// The message queue: the order GetMessage keeps, timers on the virtual clock, key translation, quitting.
#include "core_fixture.h"

namespace coretest {
namespace {

// These tests feed the message queue from every side, with posted messages, pushed keys,
// invalidated windows and timers, and then check what comes out and in what order. Setup makes a
// visible parent and child, pumps away the messages their creation caused and clears the log, so
// counts in a test start from zero. Time passes only when a test advances the virtual clock, so a
// timer falls due at an exact step and not by the speed of the machine. Advancing the clock
// delivers nothing by itself: the messages reach the windows when the queue is pumped or read.
class CoreQueue : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        main_ = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        child_ = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main_);
        Pump();
        g_log.clear();
    }
    HWND main_ = 0, child_ = 0;
};

// The sources are filled in the reverse of the order expected back: the timer is already due (60
// of 50 ms) before anything else, and the posted message comes last. The child is also invalidated
// before its parent. Only the queue's own priorities can therefore give the expected list.
TEST_F(CoreQueue, GetMessageReturnsPostedThenInputThenPaintThenTimers) {
    SetTimer(main_, 1, 50, nullptr);
    automation::headless::AdvanceTime(60);
    InvalidateRect(child_, nullptr, TRUE);
    InvalidateRect(main_, nullptr, TRUE);
    Press('A', 'a');
    PostMessage(main_, WM_USER + 5, 0, 0);
    std::vector<std::pair<HWND, UINT>> got;
    MSG msg;
    // The count is tested before GetMessage is called, so after six messages the loop ends without
    // asking for a seventh, which could wait with nothing left to come.
    for (int i = 0; i < 6 && GetMessage(&msg, 0, 0, 0); ++i) {
        got.push_back({msg.hwnd, msg.message});
        if (msg.message == WM_TIMER) break;
        DispatchMessage(&msg);  // WM_PAINT is validated by the window's painting
    }
    const std::vector<std::pair<HWND, UINT>> expected = {
        {main_, WM_USER + 5}, {main_, WM_KEYDOWN}, {main_, WM_KEYUP},
        {main_, WM_PAINT},    {child_, WM_PAINT},  {main_, WM_TIMER},  // parents paint before children
    };
    EXPECT_EQ(got, expected);
}

TEST_F(CoreQueue, TimersFollowTheVirtualClockWithoutPilingUp) {
    ASSERT_TRUE(SetTimer(main_, 7, 100, nullptr));
    DWORD start = GetTickCount();
    EXPECT_EQ(start, automation::headless::Now());
    automation::headless::AdvanceTime(99);
    Pump();
    EXPECT_EQ(CountOf(main_, WM_TIMER), 0);
    automation::headless::AdvanceTime(1);
    Pump();
    EXPECT_EQ(CountOf(main_, WM_TIMER), 1);
    EXPECT_EQ(LastOf(main_, WM_TIMER)->wparam, 7);
    // The clock now stands at 1100. The timer fell due ten more times, but the queue holds at most
    // one WM_TIMER for it, so the count goes from 1 to 2.
    automation::headless::AdvanceTime(1000);  // ten periods late: one message, not ten
    Pump();
    EXPECT_EQ(CountOf(main_, WM_TIMER), 2);
    EXPECT_EQ(GetTickCount(), start + 1100);
    ASSERT_TRUE(KillTimer(main_, 7));
    EXPECT_FALSE(KillTimer(main_, 7));
    automation::headless::AdvanceTime(500);
    Pump();
    EXPECT_EQ(CountOf(main_, WM_TIMER), 2);
}

std::vector<std::pair<HWND, UINT>> g_timer_calls;
void OnTimer(HWND hwnd, UINT message, UINT id, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    g_timer_calls.push_back({hwnd, id});
}

TEST_F(CoreQueue, TimerProceduresAreCalledByDispatch) {
    g_timer_calls.clear();
    SetTimer(main_, 3, 10, OnTimer);
    // With no window the id passed in is not used. The system picks one and returns it, and that
    // value is needed later to kill the timer.
    UINT free_id = SetTimer(0, 0, 20, OnTimer);
    ASSERT_NE(free_id, 0);
    // At 25 ms the 10 ms timer is two periods late and the 20 ms timer one, yet each procedure is
    // called once.
    automation::headless::AdvanceTime(25);
    Pump();
    // The order of the two calls is not under test. Sorting puts the windowless timer, with handle
    // 0, first.
    std::sort(g_timer_calls.begin(), g_timer_calls.end());
    EXPECT_EQ(g_timer_calls, (std::vector<std::pair<HWND, UINT>>{{0, free_id}, {main_, 3}}));
    EXPECT_EQ(CountOf(main_, WM_TIMER), 0);  // the procedure took it, not the window
    EXPECT_TRUE(KillTimer(0, free_id));
    EXPECT_TRUE(KillTimer(main_, 3));
    // A WM_TIMER whose lParam is no live timer's procedure calls nothing.
    g_timer_calls.clear();
    // The id and the procedure are the ones that worked above. Only the KillTimer calls make the
    // message stale, so dispatch has to look for a live timer and not just call the address it is
    // given.
    MSG forged{main_, WM_TIMER, 3, LPARAM(reinterpret_cast<intptr_t>(&OnTimer)), 0, POINT{0, 0}};
    DispatchMessage(&forged);
    EXPECT_TRUE(g_timer_calls.empty());
}

TEST_F(CoreQueue, DestroyedWindowsLoseTheirTimersAndPostedMessages) {
    HWND other = Make(kLogClass, WS_POPUP, 0, 0, 10, 10);
    SetTimer(other, 1, 10, nullptr);
    PostMessage(other, WM_USER, 0, 0);
    DestroyWindow(other);
    // The timer would have been due by now and WM_USER was queued while the window lived, so an
    // empty queue shows that both went with the window.
    automation::headless::AdvanceTime(50);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(other, WM_USER, 0, 0));
}

TEST_F(CoreQueue, PeekWithoutRemovingAndQuitting) {
    PostMessage(main_, WM_USER + 1, 3, 4);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // Both ends of the filter are the same message. This call takes the one that the PM_NOREMOVE
    // peek left in place, and the next finds none.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    PostQuitMessage(5);
    // GetMessage returns zero for WM_QUIT but still fills in the message, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5);
}

TEST_F(CoreQueue, BroadcastReachesEveryTopLevelWindow) {
    HWND other = Make(kLogClass, WS_POPUP, 0, 0, 10, 10);
    SendMessage(HWND_BROADCAST, WM_USER + 9, 1, 0);
    PostMessage(HWND_BROADCAST, WM_USER + 10, 1, 0);
    // The sent message has already arrived at this point; the posted one needs the pump.
    Pump();
    for (HWND h : {main_, other}) {
        EXPECT_EQ(CountOf(h, WM_USER + 9), 1);
        EXPECT_EQ(CountOf(h, WM_USER + 10), 1);
    }
    EXPECT_EQ(CountOf(child_, WM_USER + 9), 0);
}

struct KeyCase {
    const char* name;
    int vk;
    // The character the pushed event carries. It is 0 for Alt+F, where 'f' is still expected, so
    // the system character cannot come from this field.
    unsigned char ch;
    unsigned mods;
    UINT down;       // the key message
    UINT character;  // the character message TranslateMessage makes (0: none)
    WPARAM code;
};

TEST_F(CoreQueue, KeysBecomeKeyAndCharacterMessages) {
    const KeyCase cases[] = {
        {"letter", 'A', 'a', 0, WM_KEYDOWN, WM_CHAR, 'a'},
        {"shifted letter", 'A', 'A', display::kModShift, WM_KEYDOWN, WM_CHAR, 'A'},
        {"Ctrl+S", 'S', 0x13, display::kModCtrl, WM_KEYDOWN, WM_CHAR, 0x13},
        {"Enter", VK_RETURN, '\r', 0, WM_KEYDOWN, WM_CHAR, '\r'},
        {"F1", VK_F1, 0, 0, WM_KEYDOWN, 0, 0},
        {"Alt+F", 'F', 0, display::kModAlt, WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
        {"F10", VK_F10, 0, 0, WM_SYSKEYDOWN, 0, 0},
    };
    // Keep the system keys away from the menu machinery: the window answers them itself.
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_SYSCHAR || m == WM_SYSCOMMAND;
        return 0;
    };
    SetFocus(child_);
    for (const KeyCase& c : cases) {
        g_log.clear();
        Press(c.vk, c.ch, c.mods);
        Pump();
        // Key releases are left out of the filter, so a case expects one message, or two when the
        // key makes a character.
        std::vector<UINT> got = MessagesOf(child_, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR});
        std::vector<UINT> expected = {c.down};
        if (c.character) expected.push_back(c.character);
        EXPECT_EQ(got, expected) << c.name;
        const Logged* down = LastOf(child_, c.down);
        ASSERT_NE(down, nullptr) << c.name;
        EXPECT_EQ(down->wparam, c.vk) << c.name;
        // Bit 29 tells whether Alt was down. F10 arrives as WM_SYSKEYDOWN too, but with the bit
        // clear.
        EXPECT_EQ((down->lparam >> 29) & 1, (c.mods & display::kModAlt) ? 1 : 0) << c.name;
        if (c.character) {
            EXPECT_EQ(LastOf(child_, c.character)->wparam, c.code) << c.name;
        }
    }
}

TEST_F(CoreQueue, KeyStateFollowsTheKeys) {
    Key(display::EventKind::KeyDown, VK_SHIFT, 0, display::kModShift);
    Pump();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    Key(display::EventKind::KeyUp, VK_SHIFT, 0, 0);
    Pump();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // The low bit flips with each press, so the test reads the starting state and does not assume
    // that it is off.
    int toggled = GetKeyState(VK_CAPITAL) & 1;
    Press(VK_CAPITAL, 0);
    Pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, toggled ^ 1);
}

TEST_F(CoreQueue, KeysGoToTheFocusOrElseTheActiveWindow) {
    SetFocus(child_);
    Press('B', 'b');
    Pump();
    EXPECT_EQ(CountOf(child_, WM_KEYDOWN), 1);
    SetFocus(0);
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_SYSCHAR || m == WM_SYSCOMMAND;
        return 0;
    };
    Press('C', 'c');
    Pump();
    // With nothing focused the active window gets the keys as system keys.
    EXPECT_EQ(CountOf(main_, WM_SYSKEYDOWN), 1);
    // Still 1 from the first key: the 'C' went to the active window and not to the child that had
    // the focus before.
    EXPECT_EQ(CountOf(child_, WM_KEYDOWN), 1);
}

}  // namespace
}  // namespace coretest
