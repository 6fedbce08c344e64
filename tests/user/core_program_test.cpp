// End to end through the harness: a small program's real message loop driven by mouse and keys as a
// user gives them — moving and sizing by the frame, the caption boxes, closing, timers.
#include "core_fixture.h"

namespace coretest {
namespace {

constexpr char kTitle[] = "Core Main";
HWND g_main = 0;

int ProgramMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    ResetLog();
    RegisterLogClasses(instance);
    g_hook = [](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, bool* handled) -> LRESULT {
        if (m == WM_DESTROY && hwnd == g_main) {
            PostQuitMessage(0);
            *handled = true;
        }
        if (m == WM_TIMER) *handled = true;
        if (m == WM_CHAR && (wp == 'm' || wp == 'z')) {  // as the system menu's Move and Size would
            PostMessage(hwnd, WM_SYSCOMMAND, wp == 'm' ? SC_MOVE : SC_SIZE, 0);
            *handled = true;
        }
        if (m == WM_GETMINMAXINFO) {  // the program keeps its window at least 200 x 150
            reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{200, 150};
            *handled = true;
        }
        return 0;
    };
    g_main = CreateWindow(kDblClass, kTitle, WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, 0, 0, instance, nullptr);
    g_fill[g_main] = RGB(255, 255, 0);
    ShowWindow(g_main, show);
    UpdateWindow(g_main);
    SetTimer(g_main, 1, 100, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

std::vector<int> Rect4(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(CoreProgram, DraggingTheCaptionMovesTheWindow) {
    automation::Session s(ProgramMain, nullptr);
    HWND main = s.Window(kTitle);
    ASSERT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{100, 100, 500, 400}));
    s.Drag(300, 110, 400, 160);
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{200, 150, 600, 450}));
    // What it uncovered is desktop again; where it is now, its own paint.
    EXPECT_EQ(s.Pixel(150, 300), gdi::PixelFromColorRef(GetSysColor(COLOR_BACKGROUND)));
    RECT client = s.ClientScreenRect(main);
    EXPECT_EQ(s.Pixel(client.left + 10, client.top + 10), gdi::PixelFromColorRef(RGB(255, 255, 0)));
}

TEST(CoreProgram, DraggingTheThickFrameSizesTheWindow) {
    automation::Session s(ProgramMain, nullptr);
    HWND main = s.Window(kTitle);
    s.Drag(498, 398, 548, 428);  // the bottom-right corner
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{100, 100, 550, 430}));
    s.Drag(101, 250, 201, 250);  // the left edge, inwards
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{200, 100, 550, 430}));
    const Logged* size = LastOf(main, WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wparam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(size->lparam), 350 - 2 * GetSystemMetrics(SM_CXFRAME));
    s.Drag(375, 429, 375, 150);  // the bottom edge far up: the program's least height holds
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{200, 100, 550, 250}));
}

TEST(CoreProgram, TheCaptionBoxesMaximizeMinimizeAndTheCaptionRestores) {
    automation::Session s(ProgramMain, nullptr);
    HWND main = s.Window(kTitle);
    RECT r = s.ScreenRect(main);
    const int box = 19, f = GetSystemMetrics(SM_CXFRAME);
    s.ClickAt(r.right - f - box / 2, r.top + f + 9);  // the maximize box
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_EQ(LastOf(main, WM_SIZE)->wparam, SIZE_MAXIMIZED);
    s.DoubleClickAt(500, 10);  // the caption of the maximized window
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{100, 100, 500, 400}));
    s.ClickAt(r.right - f - box - box / 2, r.top + f + 9);  // the minimize box
    EXPECT_TRUE(IsIconic(main));
    RECT icon = s.ScreenRect(main);
    s.DoubleClickAt((icon.left + icon.right) / 2, icon.top + 10);
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{100, 100, 500, 400}));
}

TEST(CoreProgram, MoveAndSizeFromTheKeyboard) {
    automation::Session s(ProgramMain, nullptr);
    HWND main = s.Window(kTitle);
    s.Type("m");
    s.Press(VK_RIGHT);
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{108, 108, 508, 408}));
    s.Type("m");
    s.Press(VK_LEFT);
    s.Press(VK_ESCAPE);  // cancelled: back where it was
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{108, 108, 508, 408}));
    s.Type("z");
    s.Press(VK_RIGHT);  // chooses the right edge
    s.Press(VK_RIGHT);
    s.Press(VK_RIGHT);
    s.Press(VK_RETURN);
    EXPECT_EQ(Rect4(s.ScreenRect(main)), (std::vector<int>{108, 108, 524, 408}));
}

TEST(CoreProgram, AltF4ClosesTheProgram) {
    automation::Session s(ProgramMain, nullptr);
    s.Window(kTitle);
    s.Press(VK_F4, display::kModAlt);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST(CoreProgram, ClosingTheHostWindowClosesTheProgram) {
    automation::Session s(ProgramMain, nullptr);
    s.Window(kTitle);
    s.CloseHostWindow();
    EXPECT_FALSE(s.Running());
}

TEST(CoreProgram, TimersFireAsVirtualTimePasses) {
    automation::Session s(ProgramMain, nullptr);
    HWND main = s.Window(kTitle);
    s.Wait(99);
    EXPECT_EQ(CountOf(main, WM_TIMER), 0);
    s.Wait(251);
    EXPECT_EQ(CountOf(main, WM_TIMER), 3);
}

}  // namespace
}  // namespace coretest
