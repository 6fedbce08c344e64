// Window classes and windows: creation and destruction order, relations, window words, text, subclassing.
#include "core_fixture.h"

namespace coretest {
namespace {

// These tests call the window functions directly and check two things: what the calls return or
// change, and which messages reached the window procedure, in what order. Windows of the logging
// class record their messages in a shared log, which a test clears just before the step it watches
// and then filters down to the messages of interest. Where a test has to answer or alter a message
// it installs a hook that sees it on its way to the window. Handles of destroyed windows still
// serve as keys into the log, so the last messages of a window can be checked after it is gone.
class CoreWindows : public CoreTest {};

struct CreationCase {
    const char* name;
    DWORD style;
    bool child;
    std::vector<UINT> expected;
};

TEST_F(CoreWindows, CreationSendsItsMessagesInWindowsOrder) {
    // The log is filtered to these before comparing, so a case fails if one is missing, out of
    // order or sent when not expected, while other messages are ignored.
    const std::vector<UINT> kWatched = {WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE, WM_CREATE,  WM_SIZE,
                                        WM_MOVE,          WM_SHOWWINDOW, WM_ACTIVATE,   WM_SETFOCUS};
    // The cases differ in three ways: WM_GETMINMAXINFO comes only for the windows with a sizing
    // frame, WM_SHOWWINDOW only with WS_VISIBLE, and activation and focus only for visible
    // top-level windows, not for the child.
    const CreationCase cases[] = {
        {"overlapped, hidden",
         WS_OVERLAPPEDWINDOW,
         false,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"overlapped, visible",
         WS_OVERLAPPEDWINDOW | WS_VISIBLE,
         false,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE,
          WM_SETFOCUS}},
        {"popup, visible",
         WS_POPUP | WS_BORDER | WS_VISIBLE,
         false,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}},
        {"child, visible",
         WS_CHILD | WS_VISIBLE,
         true,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}},
    };
    // The parent stays hidden, so the child case also shows that WM_SHOWWINDOW follows the child's
    // own style and not whether it can be seen.
    HWND parent = Make(kLogClass, WS_POPUP, 0, 0, 300, 300);
    for (const CreationCase& c : cases) {
        g_log.clear();
        HWND hwnd = Make(kLogClass, c.style, 10, 10, 200, 100, c.child ? parent : 0);
        ASSERT_NE(hwnd, 0) << c.name;
        EXPECT_EQ(MessagesOf(hwnd, kWatched), c.expected) << c.name;
    }
}

TEST_F(CoreWindows, AWindowMayAdjustItsPlacementBeforeItHappens) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    static UINT changed_flags = 0;
    g_hook = [](HWND, UINT m, WPARAM, LPARAM lp, bool*) -> LRESULT {
        // The cast is made for every message but the pointer is read only for the two that carry a
        // WINDOWPOS. For others lParam may be no pointer at all, so the message test has to come
        // first.
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (m == WM_WINDOWPOSCHANGING && pos->cx > 150) pos->cx = 150;  // never wider than 150
        if (m == WM_WINDOWPOSCHANGED) changed_flags = pos->flags;
        return 0;
    };
    g_log.clear();
    MoveWindow(w, 20, 30, 400, 80, TRUE);
    RECT r;
    GetWindowRect(w, &r);
    // The move asks for 400 x 80 at 20, 30. The hook cuts the width to 150, so the right edge is
    // 20 + 150 = 170 and the bottom 30 + 80 = 110.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{20, 30, 170, 110}));
    EXPECT_EQ(MessagesOf(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    // Both flags are clear because the window was moved and sized at once. The hide below must
    // report the opposite, with neither place nor size changed.
    EXPECT_EQ(changed_flags & (SWP_NOMOVE | SWP_NOSIZE), 0u);
    g_log.clear();
    ShowWindow(w, SW_HIDE);
    EXPECT_EQ(MessagesOf(w, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(changed_flags & (SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE),
              UINT(SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE));
}

TEST_F(CoreWindows, CreateStructAndSizeCarryTheRequestedGeometry) {
    CREATESTRUCT seen{};
    g_hook = [&](HWND, UINT m, WPARAM, LPARAM lp, bool*) -> LRESULT {
        // The structure is copied during the message, since the pointer in lParam is meant for use
        // only while WM_CREATE is being handled.
        if (m == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCT*>(lp);
        return 0;
    };
    int param = 7;
    HWND hwnd = CreateWindow(kLogClass, "Title", WS_POPUP | WS_BORDER, 30, 40, 200, 100, 0, 0, GetInstance(), &param);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(seen.x, 30);
    EXPECT_EQ(seen.y, 40);
    EXPECT_EQ(seen.cx, 200);
    EXPECT_EQ(seen.cy, 100);
    // The creation parameter is passed through as a bare pointer; the test compares the address
    // and not the 7 behind it.
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_STREQ(seen.lpszName, "Title");
    const Logged* size = LastOf(hwnd, WM_SIZE);
    ASSERT_NE(size, nullptr);
    // A thin border takes one pixel on each side.
    EXPECT_EQ(LOWORD(size->lparam), 198);
    EXPECT_EQ(HIWORD(size->lparam), 98);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 198);
    EXPECT_EQ(client.bottom, 98);
}

TEST_F(CoreWindows, CreateReturningMinusOneDestroysTheWindow) {
    g_create_result = -1;
    HWND hwnd = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    // The caller gets no handle, so the window that briefly existed has to be found through the
    // first entry in the log.
    EXPECT_EQ(hwnd, 0);
    ASSERT_FALSE(g_log.empty());
    HWND made = g_log.front().hwnd;
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(MessagesOf(made, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    // Creation stopped before the showing step, although the style asked for a visible window.
    EXPECT_EQ(CountOf(made, WM_SHOWWINDOW), 0);
}

TEST_F(CoreWindows, BadCreationsFailCleanly) {
    EXPECT_EQ(Make("NoSuchClass", WS_POPUP, 0, 0, 10, 10), 0);
    EXPECT_EQ(Make(kLogClass, WS_CHILD, 0, 0, 10, 10, 0), 0);       // a child needs a parent
    EXPECT_EQ(Make(kLogClass, WS_CHILD, 0, 0, 10, 10, 0x7777), 0);  // not a window
    EXPECT_EQ(Make(kLogClass, WS_POPUP, 0, 0, 10, 10, 0x7777), 0);  // owner not a window
    // Sizes past the 16-bit coordinates stop at their edge instead of wrapping round.
    HWND huge = Make(kLogClass, WS_POPUP, 30000, -100, 100000, 5000);
    ASSERT_NE(huge, 0);
    RECT r;
    GetWindowRect(huge, &r);
    // The right edge would be 30000 + 100000 and stops at 32767. The bottom, -100 + 5000 = 4900,
    // fits and is kept.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{30000, -100, 32767, 4900}));
    MoveWindow(huge, -40000, 0, -5, 10, TRUE);
    GetWindowRect(huge, &r);
    // The left edge stops at -32768, and the negative width counts as zero, so right equals left.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{-32768, 0, -32768, 10}));
}

TEST_F(CoreWindows, DestroyGoesParentFirstAndFreesChildrenFirst) {
    HWND owner = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND c1 = Make(kLogClass, WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, owner);
    HWND g1 = Make(kLogClass, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, c1);
    HWND c2 = Make(kLogClass, WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, owner);
    HWND popup = Make(kLogClass, WS_POPUP | WS_VISIBLE, 50, 50, 50, 50, owner);
    // Focus and capture are put on two different descendants on purpose, so that destroying the
    // owner has to release both.
    SetFocus(g1);
    SetCapture(c2);
    g_log.clear();
    ASSERT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : g_log) {
        if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) order.push_back({l.hwnd, l.message});
    }
    // WM_DESTROY runs downwards, a window before its children and c1's whole branch before c2.
    // WM_NCDESTROY runs upwards, g1 before c1 and the owner last, so a parent still exists while
    // its children are taken apart.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {popup, WM_DESTROY}, {popup, WM_NCDESTROY},  // owned windows go first
        {owner, WM_DESTROY}, {c1, WM_DESTROY},      {g1, WM_DESTROY},   {c2, WM_DESTROY},
        {g1, WM_NCDESTROY},  {c1, WM_NCDESTROY},    {c2, WM_NCDESTROY}, {owner, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {owner, c1, g1, c2, popup}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
    // Stale handles are refused, not followed.
    char text[8] = "x";
    EXPECT_EQ(GetWindowText(owner, text, sizeof text), 0);
    EXPECT_EQ(SetWindowLong(c1, GWL_STYLE, 0), 0);
    EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(CoreWindows, DestroyingTheActiveWindowActivatesItsOwner) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND dialog = Make(kLogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, main);
    // Being shown made the dialog active, and the check matters: without it the test would pass
    // even if activation had never left the main window.
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(CoreWindows, RelationsBetweenWindows) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HWND a = Make(kLogClass, WS_CHILD, 0, 0, 10, 10, main, 0, 11);
    HWND b = Make(kLogClass, WS_CHILD, 0, 0, 10, 10, main, 0, 12);
    HWND popup = Make(kLogClass, WS_POPUP, 0, 0, 10, 10, a);  // owned by a's top-level window
    EXPECT_EQ(GetParent(a), main);
    EXPECT_EQ(GetParent(popup), main);
    EXPECT_EQ(GetParent(main), 0);
    EXPECT_EQ(GetWindow(main, GW_CHILD), a);  // children keep their creation order
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
    EXPECT_TRUE(IsChild(main, a));
    // GetParent gives main for both a and the popup, but for the popup it means the owner. Owned
    // windows are not children, and the enumeration below leaves the popup out as well.
    EXPECT_FALSE(IsChild(main, popup));
    EXPECT_EQ(GetDlgCtrlID(b), 12);
    SetWindowText(main, "Quizzle");
    EXPECT_EQ(FindWindow(kLogClass, "Quizzle"), main);
    EXPECT_EQ(FindWindow(nullptr, "Quizzle"), main);
    EXPECT_EQ(FindWindow("OTHER", "Quizzle"), 0);
    std::vector<HWND> enumerated;
    EnumChildWindows(
        main,
        [](HWND h, LPARAM lp) -> BOOL {
            // The callback has no capture, so the vector travels through the LPARAM. Returning
            // TRUE keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        LPARAM(&enumerated));
    EXPECT_EQ(enumerated, (std::vector<HWND>{a, b}));
}

TEST_F(CoreWindows, WindowsFoundByPoint) {
    HWND main = Make(kLogClass, WS_POPUP | WS_VISIBLE, 100, 100, 300, 300);
    HWND a = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main);
    HWND hidden = Make(kLogClass, WS_CHILD, 100, 10, 50, 50, main);
    HWND disabled = Make(kLogClass, WS_CHILD | WS_VISIBLE | WS_DISABLED, 200, 10, 50, 50, main);
    HWND above = Make(kLogClass, WS_POPUP | WS_VISIBLE, 105, 105, 20, 20);
    // In screen coordinates a covers 110 to 160 both ways, while the hidden child starts at x =
    // 200 and the disabled one at x = 300. So 220, 120 and 320, 120 both fall through to main,
    // 112, 112 meets the popup lying over a, and 50, 50 is outside every window.
    struct Case {
        int x, y;
        HWND window;  // WindowFromPoint, screen coordinates
    } cases[] = {{150, 150, a}, {112, 112, above}, {220, 120, main}, {320, 120, main}, {50, 50, 0}};
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(POINT{int16_t(c.x), int16_t(c.y)}), c.window) << c.x;
    // ChildWindowFromPoint takes client coordinates and includes disabled children.
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{210, 20}), disabled);
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{110, 20}), main);  // hidden children are skipped
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{-5, 20}), 0);
    POINT pt{0, 0};
    // The child's own origin, 0, 0, is 10, 10 in its parent's client area, as it was created
    // there.
    MapWindowPoints(a, main, &pt, 1);
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 10);
    EXPECT_TRUE(IsWindow(hidden));
}

TEST_F(CoreWindows, WindowWordsLongsAndExtraBytes) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND child = Make(kLogClass, WS_CHILD | WS_TABSTOP, 0, 0, 10, 10, main, 0, 42);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), main);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), GetInstance());
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_TABSTOP);
    // cbWndExtra is 8: longs at 0 and 4, words up to 6; nothing past the end is read or written.
    EXPECT_EQ(SetWindowLong(child, 0, 0x11223344), 0);
    EXPECT_EQ(SetWindowLong(child, 4, -5), 0);
    EXPECT_EQ(GetWindowLong(child, 0), 0x11223344);
    // The long is stored low byte first as 44 33 22 11, so the word at offset 2 is its upper half,
    // 0x1122.
    EXPECT_EQ(GetWindowWord(child, 2), 0x1122);
    EXPECT_EQ(GetWindowLong(child, 4), -5);
    // A long at 5 would end at 9, past the 8 extra bytes, and so would a word at 7. A refusal
    // returns 0, which can also be a real old value, so the long at 4 is read back to show that it
    // did not change.
    EXPECT_EQ(SetWindowLong(child, 5, 1), 0);
    EXPECT_EQ(SetWindowWord(child, 7, 1), 0);
    EXPECT_EQ(GetWindowLong(child, 4), -5);
    // The long at 4 holds -5, or 0xFFFFFFFB, so the word at 6 is its upper half, 0xFFFF. Replacing
    // it with 0x7777 gives 0x7777FFFB.
    EXPECT_EQ(SetWindowWord(child, 6, 0x7777), 0xFFFF);
    EXPECT_EQ(GetWindowLong(child, 4), int32_t(0x7777FFFB));
}

TEST_F(CoreWindows, TheMainWindowsCaptionTitlesTheHostWindow) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    SetWindowText(main, "Caf\xE9");
    EXPECT_EQ(automation::headless::Title(), "");  // not shown yet
    ShowWindow(main, SW_SHOWNORMAL);
    // Showing the window passes its caption on, turned from ANSI to UTF-8 for the host: E9 becomes
    // C3 A9.
    EXPECT_EQ(automation::headless::Title(), "Caf\xC3\xA9");
    HWND dialog = Make(kLogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 50, 50, main);
    SetWindowText(dialog, "Help About");  // an owned window does not
    EXPECT_EQ(automation::headless::Title(), "Caf\xC3\xA9");
    // Once the window is shown, a new caption reaches the host at once, even with the dialog still
    // in front.
    SetWindowText(main, "Quizzle");
    EXPECT_EQ(automation::headless::Title(), "Quizzle");
}

TEST_F(CoreWindows, TextGoesThroughTheProcedureAndFitsTheBuffer) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    g_log.clear();
    SetWindowText(main, "Flash cards");
    EXPECT_EQ(CountOf(main, WM_SETTEXT), 1);
    EXPECT_EQ(GetWindowTextLength(main), 11);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // A size of 6 holds five characters and the terminator, so the text is cut to "Flash" and the
    // count returned leaves the terminator out.
    EXPECT_EQ(GetWindowText(main, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Flash");
    EXPECT_EQ(buffer[6], '#');
    // Still one after both calls: asking for the length did not send WM_GETTEXT.
    EXPECT_EQ(CountOf(main, WM_GETTEXT), 1);
}

LRESULT Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
WNDPROC g_previous = nullptr;
int g_subclass_calls = 0;
LRESULT Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Answered here without calling the previous procedure, so the message never reaches the log
    // and is not counted either.
    if (message == WM_USER + 1) return 99;
    ++g_subclass_calls;
    // The rest goes on to the procedure that was replaced, so the window keeps working and keeps
    // logging.
    return CallWindowProc(g_previous, hwnd, message, wparam, lparam);
}

TEST_F(CoreWindows, SubclassingReplacesTheProcedure) {
    HWND main = Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    g_previous = SetWindowProc(main, Subclass);
    EXPECT_EQ(g_previous, LogProc);
    EXPECT_EQ(GetWindowProc(main), Subclass);
    g_log.clear();
    EXPECT_EQ(SendMessage(main, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(CountOf(main, WM_USER + 1), 0);
    SendMessage(main, WM_USER + 2, 0, 0);
    EXPECT_EQ(CountOf(main, WM_USER + 2), 1);
    // Only WM_USER + 2 was counted: the other message returned before the increment, and no
    // further message came to the window in between.
    EXPECT_EQ(g_subclass_calls, 1);
}

// The menu is a flat list with each popup's items right after it. MF_END on "&File" closes the bar
// itself, and on "E&xit" it closes the popup, so 100 is the first item of the first submenu.
const MENUITEMDEF kBarItems[] = {{MF_POPUP | MF_END, 0, "&File"}, {MF_END, 100, "E&xit"}};
const MENURESDEF kBarMenus[] = {{"MAINMENU", kBarItems, 2}};
const RESOURCETABLE kBarResources = {kBarMenus, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

TEST_F(CoreWindows, TheClassMenuBecomesTheWindowsMenuBar) {
    // The table has to be in place before the window is created, because that is when the class's
    // menu name is looked up. "MainMenu" finds "MAINMENU", as case does not matter.
    RegisterResources(&kBarResources);
    WNDCLASS wc{};
    wc.lpfnWndProc = LogProc;
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "CoreMenu";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = Make("CoreMenu", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HMENU bar = GetMenu(w);
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), 100u);
    // The client area starts below the caption and the bar.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The window sits at 0, 0, so the client origin on the screen is just the sum of what lies
    // above it: frame, caption and bar.
    EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + user::MenuBarHeight(bar, 400));
    // A child window's menu argument is its id, and a plain window has no bar.
    HWND child = Make("CoreMenu", WS_CHILD, 0, 0, 10, 10, w, 0, 5);
    EXPECT_EQ(GetMenu(child), 0);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetMenu(Make(kLogClass, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10)), 0);
    // SetMenu takes the bar away again and the client area grows by its height.
    RECT before;
    GetClientRect(w, &before);
    // This detaches the bar without destroying it. Its handle is still good for the height below,
    // and the test has to destroy it itself.
    SetMenu(w, 0);
    RECT after;
    GetClientRect(w, &after);
    EXPECT_EQ(after.bottom - before.bottom, user::MenuBarHeight(bar, 400));
    DestroyMenu(bar);
    RegisterResources(nullptr);
}

TEST_F(CoreWindows, ClassRegistrationRules) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "corelog";  // names match without regard to case
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "Fresh";
    wc.lpfnWndProc = nullptr;
    // The name is new this time, so the missing procedure alone is the reason for the refusal.
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpfnWndProc = LogProc;
    wc.lpszMenuName = "MAINMENU";
    wc.cbClsExtra = 4;
    EXPECT_NE(RegisterClass(&wc), 0);
    WNDCLASS back{};
    // The lookup writes the name in another case and must return the fields as they were
    // registered.
    ASSERT_TRUE(GetClassInfo(0, "FRESH", &back));
    EXPECT_STREQ(back.lpszMenuName, "MAINMENU");
    EXPECT_EQ(back.cbClsExtra, 4);
    HWND w = Make("Fresh", WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(w, 0);
    EXPECT_FALSE(UnregisterClass("Fresh", 0));  // a window of it still lives
    // The refusal above left the class registered. Once its last window is gone the same call
    // succeeds, and the class can no longer be found.
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Fresh", 0));
    EXPECT_FALSE(GetClassInfo(0, "Fresh", &back));
}

}  // namespace
}  // namespace coretest
