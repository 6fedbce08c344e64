// Placement and input: maximize, minimize and restore; mouse routing, double clicks, activation by a
// click, disabled windows, focus and activation messages.
#include "core_fixture.h"

namespace coretest {
namespace {

// The tests act on windows through direct calls or through events pushed to the headless display,
// let Pump deliver what is waiting, then check window state and the messages recorded in g_log.
// The log keeps growing until it is cleared, so a test clears it just before the step whose
// messages it wants to count. Where a test sets g_hook, the hook sees the message first and
// answers it by setting handled.
class CoreInput : public CoreTest {};

// A vector compares element by element and gtest prints its values on failure, so one check covers
// all four edges.
std::vector<int> Rect4(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The cases form a chain: each starts from the state the one before it left, so their order
// matters. Minimizing from maximized makes the first SW_RESTORE return to maximized, and only the
// second one reaches the normal rectangle, 50,60 plus 300 x 200, which is 50,60 to 350,260.
TEST_F(CoreInput, MaximizeMinimizeAndRestore) {
    HWND w = Make(kIconClass, WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
    const int f = GetSystemMetrics(SM_CXFRAME);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        int cmd;
        WPARAM size_type;
        // Empty means the full rectangle is not compared; the minimized cases use this and check
        // only the bottom edge.
        std::vector<int> rect;
        bool zoomed, iconic;
    } cases[] = {
        // Maximized: the screen with the frame just outside it.
        {"maximize", SW_SHOWMAXIMIZED, SIZE_MAXIMIZED, {-f, -f, sw + f, sh + f}, true, false},
        {"minimize from maximized", SW_MINIMIZE, SIZE_MINIMIZED, {}, false, true},
        {"restore to maximized", SW_RESTORE, SIZE_MAXIMIZED, {-f, -f, sw + f, sh + f}, true, false},
        {"restore to normal", SW_RESTORE, SIZE_RESTORED, {50, 60, 350, 260}, false, false},
        {"minimize", SW_SHOWMINIMIZED, SIZE_MINIMIZED, {}, false, true},
        {"show normal", SW_SHOWNORMAL, SIZE_RESTORED, {50, 60, 350, 260}, false, false},
    };
    for (const Case& c : cases) {
        // Without this, a WM_SIZE left by an earlier case could stand in for one that this command
        // failed to send.
        g_log.clear();
        ShowWindow(w, c.cmd);
        Pump();
        const Logged* size = LastOf(w, WM_SIZE);
        // This has to stop the test, since the pointer is read in the lines below.
        ASSERT_NE(size, nullptr) << c.name;
        EXPECT_EQ(size->wparam, c.size_type) << c.name;
        // BOOL is an integer in which any nonzero value is true, so it is brought to bool before
        // the comparison.
        EXPECT_EQ(bool(IsZoomed(w)), c.zoomed) << c.name;
        EXPECT_EQ(bool(IsIconic(w)), c.iconic) << c.name;
        RECT r;
        GetWindowRect(w, &r);
        if (!c.rect.empty()) {
            EXPECT_EQ(Rect4(r), c.rect) << c.name;
        }
        if (c.iconic) {
            EXPECT_EQ(r.bottom, sh) << c.name;  // icons line the bottom of the screen
        }
        RECT client;
        GetClientRect(w, &client);
        // WM_SIZE packs the client width in the low word and the height in the high word. A client
        // rectangle starts at 0,0, so its right and bottom are those same two sizes.
        EXPECT_EQ(LOWORD(size->lparam), client.right) << c.name;
        EXPECT_EQ(HIWORD(size->lparam), client.bottom) << c.name;
    }
    // The client area of a maximized window fills the screen below its caption.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    // The maximized window starts at -f on both axes. Its frame takes f, which brings the client
    // area to x = -f + f = 0, and the caption pushes it down by its own height.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYCAPTION));
}

// The two popups differ only in WS_VISIBLE, so the hidden one shows whether the owner's return
// brings back just the windows its minimizing had hidden or shows every popup it owns.
TEST_F(CoreInput, OwnedPopupsLeaveAndComeBackWithTheirMinimizedOwner) {
    HWND main = Make(kIconClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND shown = Make(kLogClass, WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, main);
    HWND hidden = Make(kLogClass, WS_POPUP, 50, 50, 100, 100, main);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(shown));
    ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));  // only what was shown comes back
    // The second round leaves the icon by maximizing, which must bring the popup back just as
    // restoring does.
    ShowWindow(main, SW_MINIMIZE);
    ShowWindow(main, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(CoreInput, AResizedHostScreenResizesTheMaximizedWindows) {
    HWND big = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // The second window stays at its normal size, to show that the new screen size moves only the
    // maximized one.
    HWND normal = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    ShowWindow(big, SW_SHOWMAXIMIZED);
    Pump();
    display::Event e;
    e.kind = display::EventKind::Resize;
    e.width = 800;
    e.height = 600;
    // Maximizing has already logged a WM_SIZE for the big window, so the log is emptied to make
    // sure the one found later comes from the resize.
    g_log.clear();
    automation::headless::PushEvent(e);
    Pump();
    const int f = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT r;
    GetWindowRect(big, &r);
    // The same rule as for any maximized window, now with the new screen: the frame lies f outside
    // on each side.
    EXPECT_EQ(Rect4(r), (std::vector<int>{-f, -f, 800 + f, 600 + f}));
    EXPECT_EQ(LastOf(big, WM_SIZE)->wparam, SIZE_MAXIMIZED);
    GetWindowRect(normal, &r);
    EXPECT_EQ(Rect4(r), (std::vector<int>{10, 10, 310, 210}));
    // Coordinates count from zero, so 799,599 is the last pixel of an 800 x 600 screen. It lies
    // beyond the window's first 300 x 200, so it is red only if the window was both enlarged and
    // repainted.
    EXPECT_EQ(Pixel(799, 599), PixelOf(RGB(255, 0, 0)));  // the window painted itself to the new edge
}

// An icon holds no focus; opened again, the window takes it, so its keys are no longer system keys.
TEST_F(CoreInput, AWindowOpenedFromItsIconTakesTheFocus) {
    // Each of these commands opens an icon by its own way, and each gets a fresh window so that no
    // state carries over.
    for (int cmd : {SW_RESTORE, SW_SHOWMAXIMIZED, SW_SHOWNORMAL}) {
        HWND w = Make(kIconClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        SetFocus(w);
        ShowWindow(w, SW_MINIMIZE);
        SetActiveWindow(w);  // a click on the icon activates it
        // The window is active here but still an icon, so the focus belongs to no window; this is
        // what makes the check after ShowWindow mean something.
        EXPECT_EQ(GetFocus(), HWND(0)) << cmd;
        ShowWindow(w, cmd);
        EXPECT_EQ(GetFocus(), w) << cmd;
        DestroyWindow(w);
    }
}

// The window is minimized before the hook goes in, so the refusal can only affect the opening.
TEST_F(CoreInput, AWindowMayRefuseToOpenFromItsIcon) {
    HWND w = Make(kIconClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    ShowWindow(w, SW_MINIMIZE);
    // The hook answers WM_QUERYOPEN alone, with FALSE for no. For other messages handled stays
    // false and the usual handling goes on.
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = m == WM_QUERYOPEN;
        return FALSE;
    };
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsIconic(w));
    // With the hook gone the same command succeeds, which shows that the answer alone had kept the
    // window an icon.
    g_hook = nullptr;
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
}

TEST_F(CoreInput, MouseMessagesPackClientCoordinatesAsSigned16Bits) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    Pump();
    // The popup has no frame, so its client area starts at 100,100 and the screen point 150,130
    // becomes 50,30.
    Click(150, 130);
    Pump();
    const Logged* down = LastOf(w, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // LOWORD gives an unsigned value, so the cast to int16_t is needed to get the sign back: a
    // client x of -60 would otherwise read as 65476.
    EXPECT_EQ(int16_t(LOWORD(down->lparam)), 50);
    EXPECT_EQ(int16_t(HIWORD(down->lparam)), 30);
    EXPECT_EQ(down->wparam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(150, 130)));  // of the last message taken, on the screen
    // The message carries the time of the headless clock, which stands still unless a test
    // advances it, so the two are equal.
    EXPECT_EQ(DWORD(GetMessageTime()), automation::headless::Now());
    // With the capture, a point left of and above the window gives negative coordinates.
    SetCapture(w);
    Push(display::EventKind::MouseMove, 40, 90, display::MouseButton::None, 0);
    Pump();
    const Logged* move = LastOf(w, WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(int16_t(LOWORD(move->lparam)), -60);
    EXPECT_EQ(int16_t(HIWORD(move->lparam)), -10);
    ReleaseCapture();
}

TEST_F(CoreInput, MouseOutsideTheClientAreaGivesNonClientMessages) {
    HWND w = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Pump();
    g_log.clear();
    Click(250, 110);  // on the caption
    Pump();
    const Logged* nc = LastOf(w, WM_NCLBUTTONDOWN);
    ASSERT_NE(nc, nullptr);
    // For non-client mouse messages wParam holds the hit-test code, not the state of the buttons.
    EXPECT_EQ(nc->wparam, HTCAPTION);
    EXPECT_EQ(LOWORD(nc->lparam), 250);  // screen coordinates
    EXPECT_EQ(CountOf(w, WM_LBUTTONDOWN), 0);
    // The window covers 100,100 up to but not including 400,300, so 101 and 398 both lie within
    // the thick frame. The corner points sit on two edges at once and must give the diagonal
    // codes.
    struct Case {
        int x, y;
        int hit;
    } cases[] = {
        {101, 200, HTLEFT},      {398, 200, HTRIGHT},       {250, 101, HTTOP},     {250, 298, HTBOTTOM},
        {101, 101, HTTOPLEFT},   {398, 298, HTBOTTOMRIGHT}, {110, 112, HTSYSMENU}, {390, 112, HTMAXBUTTON},
        {370, 112, HTMINBUTTON}, {250, 200, HTCLIENT},
    };
    for (const Case& c : cases) {
        // The hit test is sent straight to the window with screen coordinates, so no mouse event
        // is pushed and Pump is not needed.
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
    }
    // A popup with a menu bar and both scroll bars, a thin border, at 500,100 size 200 x 200.
    HMENU bar = CreateMenu();
    // The bar gets an item before the window is created, so there is a menu row for the point
    // 510,130 to hit.
    AppendMenu(bar, MF_STRING, 1, "&File");
    HWND scrolled = CreateWindow(kLogClass, "S", WS_POPUP | WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 500, 100,
                                 200, 200, 0, bar, GetInstance(), nullptr);
    ASSERT_EQ(GetMenu(scrolled), bar);
    RECT client;
    GetClientRect(scrolled, &client);
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    // The width of 200 loses one pixel of border on each side, leaving 198, and then the vertical
    // scroll bar.
    EXPECT_EQ(client.right, 198 - sb);
    const Case more[] = {{510, 130, HTMENU}, {690, 200, HTVSCROLL}, {550, 290, HTHSCROLL}, {550, 200, HTCLIENT}};
    for (const Case& c : more) {
        EXPECT_EQ(SendMessage(scrolled, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(CoreInput, DoubleClicksOnlyForClassesThatAskWithinTimeAndDistance) {
    HWND plain = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND dbl = Make(kDblClass, WS_POPUP | WS_VISIBLE, 300, 0, 200, 200);
    Pump();
    struct Case {
        const char* name;
        HWND target;
        int dx;
        // How far the clock moves between the two clicks. The limit is inclusive: exactly
        // GetDoubleClickTime() still makes a double click, one millisecond more does not.
        uint32_t wait_ms;
        bool double_click;
    } cases[] = {
        {"asking class, quick and close", dbl, 1, UINT(GetDoubleClickTime()), true},
        {"class that does not ask", plain, 1, 100, false},
        {"too slow", dbl, 0, UINT(GetDoubleClickTime() + 1), false},
        {"too far", dbl, 5, 100, false},
    };
    for (const Case& c : cases) {
        automation::headless::AdvanceTime(2000);  // forget earlier clicks
        Pump();
        RECT r;
        GetWindowRect(c.target, &r);
        g_log.clear();
        // Both windows start at the top of the screen, so y is 50 for either one and only x
        // depends on the target.
        Click(r.left + 50, 50);
        Pump();
        automation::headless::AdvanceTime(c.wait_ms);
        Click(r.left + 50 + c.dx, 50);
        Pump();
        EXPECT_EQ(CountOf(c.target, WM_LBUTTONDBLCLK), c.double_click ? 1 : 0) << c.name;
        // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of
        // WM_LBUTTONDOWN, leaving one plain press; otherwise both presses are plain.
        EXPECT_EQ(CountOf(c.target, WM_LBUTTONDOWN), c.double_click ? 1 : 2) << c.name;
    }
    // A third quick click starts over: a single click.
    g_log.clear();
    Click(350, 50);
    Pump();
    EXPECT_EQ(CountOf(dbl, WM_LBUTTONDOWN), 1);
}

TEST_F(CoreInput, ActivationAndFocusMessagesComeInOrder) {
    HWND a = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND b = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 300);
    Pump();
    // The window created last is the active one, so the switch to the first window below is a real
    // change.
    ASSERT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(CountOf(a, WM_ACTIVATEAPP), 1);  // the application became active once, with a
    EXPECT_EQ(CountOf(b, WM_ACTIVATEAPP), 0);
    g_log.clear();
    SetActiveWindow(a);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : g_log) {
        // WM_ACTIVATEAPP is collected though the expected list has none: a switch within one
        // application must not send it, and a stray one would fail the comparison. Other messages
        // are left out, so they may come in between.
        if (l.message == WM_NCACTIVATE || l.message == WM_ACTIVATE || l.message == WM_SETFOCUS ||
            l.message == WM_KILLFOCUS || l.message == WM_ACTIVATEAPP) {
            order.push_back({l.hwnd, l.message});
        }
    }
    // The old window is told of losing activation before the new one hears of gaining it, and the
    // focus moves only after both.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_KILLFOCUS}, {a, WM_SETFOCUS},
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(LastOf(b, WM_ACTIVATE)->wparam, WA_INACTIVE);
    EXPECT_EQ(LastOf(a, WM_ACTIVATE)->wparam, WA_ACTIVE);
    EXPECT_EQ(GetFocus(), a);
    // GW_CHILD gives the first child in Z order, which for the desktop is the topmost top-level
    // window.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);  // the active window comes to the top
}

TEST_F(CoreInput, AClickActivatesAnInactiveWindow) {
    HWND a = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND b = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 300);
    HWND child = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a);
    Pump();
    ASSERT_EQ(GetActiveWindow(), b);
    g_log.clear();
    RECT r;
    // The child's place on the screen depends on the frame and caption of its parent, so it is
    // asked for instead of computed.
    GetWindowRect(child, &r);
    Click(r.left + 5, r.top + 5);
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    const Logged* ma = LastOf(child, WM_MOUSEACTIVATE);
    ASSERT_NE(ma, nullptr);
    // The child under the pointer gets the question, but wParam names the top-level window that
    // would be activated.
    EXPECT_EQ(ma->wparam, a);
    // A click gives WA_CLICKACTIVE, where SetActiveWindow gives WA_ACTIVE.
    EXPECT_EQ(LastOf(a, WM_ACTIVATE)->wparam, WA_CLICKACTIVE);
    // The click that activates the window is not used up by that; the child still receives the
    // press.
    EXPECT_EQ(CountOf(child, WM_LBUTTONDOWN), 1);
    const Logged* note = LastOf(a, WM_PARENTNOTIFY);  // the parent hears of the press, at its own point
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->wparam, WM_LBUTTONDOWN);
    POINT pt{int16_t(r.left + 5), int16_t(r.top + 5)};
    // The notice uses the parent's client coordinates: the child sits at 10,10 and is pressed 5,5
    // inside, so the point is 15,15.
    ScreenToClient(a, &pt);
    EXPECT_EQ(note->lparam, MAKELPARAM(pt.x, pt.y));
}

TEST_F(CoreInput, AClickOnAWindowDisabledByItsDialogBeepsAndActivatesTheDialog) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
    HWND dialog = Make(kLogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 100, 200, 100, main);
    // The owner is disabled while its dialog is open, as a modal dialog does.
    EnableWindow(main, FALSE);
    // This third window takes the activation away, so that the dialog becoming active afterwards
    // can only be the work of the click.
    HWND other = Make(kLogClass, WS_POPUP | WS_VISIBLE, 600, 500, 100, 100);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    // The counter runs on between checks, so only its growth by one is compared.
    int beeps = automation::headless::Beeps();
    g_log.clear();
    Click(100, 200);
    Pump();
    EXPECT_EQ(automation::headless::Beeps(), beeps + 1);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(CountOf(main, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(CountOf(main, WM_NCLBUTTONDOWN), 0);
}

TEST_F(CoreInput, DisablingOrDeactivatingCancelsAMouseActionUnderWay) {
    HWND a = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    // The child holds the capture while its parent is disabled or deactivated, so the cancel has
    // to reach the capture holder and not just the window acted on.
    HWND button = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a);
    HWND b = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 300);
    SetActiveWindow(a);
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"disable the window", [&] { EnableWindow(a, FALSE); }},
        {"activate another window", [&] { SetActiveWindow(b); }},
    };
    for (const Case& c : cases) {
        // Each case leaves something behind, the first a disabled window and the second another
        // active one, so both are put right before the next action.
        EnableWindow(a, TRUE);
        SetActiveWindow(a);
        SetCapture(button);
        // Cleared after the setup, since activating and capturing may log messages that do not
        // belong to the action tested.
        g_log.clear();
        c.act();
        EXPECT_EQ(CountOf(button, WM_CANCELMODE), 1) << c.name;
        EXPECT_EQ(GetCapture(), 0) << c.name;
    }
}

TEST_F(CoreInput, DisabledChildrenGetNoInput) {
    HWND main = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND child = Make(kLogClass, WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 10, 50, 50, main);
    Pump();
    g_log.clear();
    // The point 20,20 is inside the child, which covers 10 to 60 on both axes.
    Click(20, 20);
    Pump();
    EXPECT_EQ(CountOf(child, WM_LBUTTONDOWN), 0);
    // EnableWindow returns the earlier state, nonzero if the window was disabled, and not whether
    // the call succeeded.
    EXPECT_TRUE(EnableWindow(child, TRUE));  // it was disabled
    EXPECT_EQ(LastOf(child, WM_ENABLE)->wparam, TRUE);
    Click(20, 20);
    Pump();
    EXPECT_EQ(CountOf(child, WM_LBUTTONDOWN), 1);
}

TEST_F(CoreInput, TheWheelScrollsTheWindowUnderThePointer) {
    HWND list = Make(kLogClass, WS_POPUP | WS_VSCROLL | WS_VISIBLE, 0, 0, 200, 200);
    HWND inside = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, list);
    HWND plain = Make(kLogClass, WS_POPUP | WS_VISIBLE, 300, 0, 200, 200);
    Pump();
    g_log.clear();
    struct Case {
        int x, wheel;
        HWND target;
        WPARAM code;
    } cases[] = {{30, -1, list, SB_LINEDOWN}, {100, 1, list, SB_LINEUP}, {400, 1, 0, 0}};
    for (const Case& c : cases) {
        g_log.clear();
        display::Event e;
        e.kind = display::EventKind::MouseWheel;
        e.x = c.x;
        e.y = 30;
        e.wheel = c.wheel;
        automation::headless::PushEvent(e);
        Pump();
        EXPECT_EQ(CountOf(inside, WM_VSCROLL) + CountOf(plain, WM_VSCROLL), 0) << c.x;
        if (!c.target) {
            EXPECT_EQ(CountOf(list, WM_VSCROLL), 0) << c.x;
            continue;
        }
        // The codes are kept in the order they came, since the end of the scroll has to follow the
        // line steps.
        std::vector<WPARAM> codes;
        for (const Logged& l : g_log) {
            if (l.hwnd == c.target && l.message == WM_VSCROLL) codes.push_back(l.wparam);
        }
        // One notch of the wheel gives three line steps and then SB_ENDSCROLL, the way a scroll
        // bar ends its own action.
        EXPECT_EQ(codes, (std::vector<WPARAM>{c.code, c.code, c.code, SB_ENDSCROLL})) << c.x;
        EXPECT_EQ(CountOf(list, WM_LBUTTONUP), 0) << c.x;
    }
}

TEST_F(CoreInput, TheQuitEventOfTheHostClosesTheMainWindow) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    Pump();
    display::Event quit;
    quit.kind = display::EventKind::Quit;
    automation::headless::PushEvent(quit);
    Pump();
    // The log is kept apart from the windows, so the count can still be read after the window is
    // gone.
    EXPECT_EQ(CountOf(main, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(main));  // DefWindowProc destroyed it
    // With a dialog open over it, the main window still is the one that closes.
    HWND second = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND dialog = Make(kLogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, second);
    // A disabled window gets no mouse or keyboard input, yet the close must still reach it and not
    // the active dialog.
    EnableWindow(second, FALSE);
    ASSERT_EQ(GetActiveWindow(), dialog);
    automation::headless::PushEvent(quit);
    Pump();
    EXPECT_EQ(CountOf(second, WM_CLOSE), 1);
    EXPECT_EQ(CountOf(dialog, WM_CLOSE), 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_FALSE(IsWindow(dialog));  // owned windows go with their owner
}

// A window that refuses the session's end (WM_QUERYENDSESSION returns 0) stays; one that lets it go is
// told so and then closed (DefWindowProc's WM_CLOSE destroys it).
LRESULT CALLBACK RefuseEndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The question is answered here and never reaches LogProc, so the log holds no
    // WM_QUERYENDSESSION for this window and the test does not count it.
    if (msg == WM_QUERYENDSESSION) return 0;
    return LogProc(hwnd, msg, wp, lp);
}

TEST_F(CoreInput, TheEndOfTheSessionAsksTheMainWindow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RefuseEndProc;
    wc.lpszClassName = "CoreRefuseEnd";
    ASSERT_NE(RegisterClass(&wc), 0);
    display::Event end;
    end.kind = display::EventKind::EndSession;
    HWND refusing = Make("CoreRefuseEnd", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    Pump();
    automation::headless::PushEvent(end);
    Pump();
    EXPECT_TRUE(IsWindow(refusing));
    // WM_ENDSESSION follows the question even after a refusal, so it alone does not mean that the
    // window closes.
    EXPECT_EQ(CountOf(refusing, WM_ENDSESSION), 1);
    EXPECT_EQ(CountOf(refusing, WM_CLOSE), 0);
    // The refusing window has to go first, or it could still be the one asked at the next end of
    // session.
    DestroyWindow(refusing);

    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    Pump();
    automation::headless::PushEvent(end);
    Pump();
    EXPECT_EQ(CountOf(main, WM_QUERYENDSESSION), 1);
    EXPECT_EQ(CountOf(main, WM_ENDSESSION), 1);
    EXPECT_EQ(CountOf(main, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(CoreInput, CursorFollowsTheClassAndTheFrame) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LogProc;
    // The class cursor is a beam, unlike the shapes expected on the frame and caption, so each
    // case tells which part of the window chose the cursor.
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "CoreBeam";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = Make("CoreBeam", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Pump();
    using display::CursorShape;
    struct Case {
        int x, y;
        CursorShape shape;
    } cases[] = {{250, 200, CursorShape::IBeam},
                 {101, 200, CursorShape::SizeWE},
                 {250, 298, CursorShape::SizeNS},
                 {398, 298, CursorShape::SizeNWSE},
                 {250, 110, CursorShape::Arrow}};
    for (const Case& c : cases) {
        // The shape is chosen when the pointer moves, so each case needs its own move, delivered
        // by Pump, before the last shape is read.
        Push(display::EventKind::MouseMove, c.x, c.y, display::MouseButton::None, 0);
        Pump();
        EXPECT_EQ(automation::headless::LastCursorShape(), c.shape) << c.x << "," << c.y;
    }
    EXPECT_TRUE(IsWindow(w));
}

}  // namespace
}  // namespace coretest
