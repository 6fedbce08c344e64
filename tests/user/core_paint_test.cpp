// Painting by pixels: clipping to the visible area, exact update regions when a window is uncovered,
// the desktop, minimized windows, scrolling, and the system colours of WIN.INI.
#include <fstream>

#include "core_fixture.h"

namespace coretest {
namespace {

// Checks drawing by its result: a test changes a window, lets Pump deliver the paint messages, and
// compares single screen pixels through Pixel and PixelOf. The window procedure fills with the
// colour held for the window in g_fill, and g_last_paint keeps the rectangle of its last paint, so
// a test can change the colour or read the area painted. Invalid areas can be asked for with
// GetUpdateRect straight after a call, but must be read before Pump, which paints and so empties
// them. The popups have no frame, and those at 0,0 have client coordinates equal to screen
// coordinates.
class CorePaint : public CoreTest {};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

TEST_F(CorePaint, AParentDoesNotPaintOverItsChildren) {
    HWND parent = Make(kLogClass, WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, 0, kRed);
    HWND child = Make(kLogClass, WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent, kBlue);
    Pump();
    EXPECT_EQ(Pixel(120, 120), PixelOf(kRed));
    EXPECT_EQ(Pixel(170, 170), PixelOf(kBlue));
    g_log.clear();
    // A new colour shows which pixels are painted again: whatever is still blue was left alone.
    g_fill[parent] = kGreen;
    InvalidateRect(parent, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(120, 120), PixelOf(kGreen));
    EXPECT_EQ(Pixel(150, 150), PixelOf(kBlue));  // the child's corner
    // The child covers 150 to 189 in both directions, 100 + 50 and 40 pixels on. So 189 is its
    // last pixel and 190 belongs to the parent again.
    EXPECT_EQ(Pixel(189, 189), PixelOf(kBlue));
    EXPECT_EQ(Pixel(190, 190), PixelOf(kGreen));
    EXPECT_EQ(CountOf(child, WM_PAINT), 0);
}

// The window above covers 100,100 to 200,150. Moved right by 40, it uncovers columns 100 to 139.
// Cut to a height of 25, it uncovers rows 125 to 149. Hiding, lowering or destroying it uncovers
// the whole.
TEST_F(CorePaint, UncoveringAWindowRepaintsExactlyTheUncoveredPart) {
    HWND below = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, kRed);
    HWND above = Make(kLogClass, WS_POPUP | WS_VISIBLE, 100, 100, 100, 50, 0, kBlue);
    Pump();
    ASSERT_EQ(Pixel(150, 120), PixelOf(kBlue));
    struct Case {
        const char* name;
        std::function<void()> uncover;
        RECT expected;  // the update rectangle of the window below (its client coordinates)
    } cases[] = {
        {"hide", [&] { ShowWindow(above, SW_HIDE); }, {100, 100, 200, 150}},
        {"move right by 40", [&] { MoveWindow(above, 140, 100, 100, 50, TRUE); }, {100, 100, 140, 150}},
        {"shrink to the top half", [&] { MoveWindow(above, 100, 100, 100, 25, TRUE); }, {100, 125, 200, 150}},
        {"lower below",
         [&] { SetWindowPos(above, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
         {100, 100, 200, 150}},
        {"destroy", [&] { DestroyWindow(above); }, {100, 100, 200, 150}},
    };
    for (Case& c : cases) {
        // A case may destroy the window, so it is made again if needed. The actions hold it by
        // reference and therefore work on the new handle.
        if (!IsWindow(above)) above = Make(kLogClass, WS_POPUP, 100, 100, 100, 50, 0, kBlue);
        // Brings the window back to its place, size and position on top after any case. The Pump
        // that follows paints both windows, so the window below starts with no invalid area.
        SetWindowPos(above, HWND_TOP, 100, 100, 100, 50, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        Pump();
        ASSERT_EQ(Pixel(150, 120), PixelOf(kBlue)) << c.name;
        g_log.clear();
        c.uncover();
        EXPECT_TRUE(GetUpdateRect(below, nullptr, FALSE)) << c.name;
        Pump();
        // Exactly one paint: a second one would mean that the uncovered area came in pieces, and
        // g_last_paint would hold just the last of them.
        ASSERT_EQ(CountOf(below, WM_PAINT), 1) << c.name;
        RECT r = g_last_paint[below];
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.name;
        EXPECT_EQ(Pixel(c.expected.left, c.expected.bottom - 1), PixelOf(kRed)) << c.name;
    }
}

TEST_F(CorePaint, AWindowDCLeavesOutTheWindowsAbove) {
    HWND below = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, kRed);
    HWND above = Make(kLogClass, WS_POPUP | WS_VISIBLE, 50, 50, 50, 50, 0, kBlue);
    Pump();
    HDC hdc = GetDC(below);
    RECT all{0, 0, 200, 200};
    HBRUSH green = CreateSolidBrush(kGreen);
    // The rectangle covers the whole client area, including the part under the other window. The
    // clipping of the DC alone keeps that part blue.
    FillRect(hdc, &all, green);
    DeleteObject(green);
    EXPECT_EQ(ReleaseDC(below, hdc), 1);
    EXPECT_EQ(ReleaseDC(below, hdc), 0);  // given back once only
    EXPECT_EQ(Pixel(10, 10), PixelOf(kGreen));
    EXPECT_EQ(Pixel(75, 75), PixelOf(kBlue));
    EXPECT_TRUE(IsWindow(above));
}

// While locked, the window takes its new colour and a Pump, yet the screen stays red. Unlocking
// makes the held-back drawing due, and it appears with the next Pump.
TEST_F(CorePaint, ALockedWindowDrawsNothingUntilUnlocked) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    Pump();
    ASSERT_TRUE(LockWindowUpdate(w));
    EXPECT_FALSE(LockWindowUpdate(w));  // one window at a time
    g_fill[w] = kBlue;
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(50, 50), PixelOf(kRed));
    ASSERT_TRUE(LockWindowUpdate(0));
    Pump();
    EXPECT_EQ(Pixel(50, 50), PixelOf(kBlue));
}

TEST_F(CorePaint, MovingWithoutRepaintLeavesEverythingAlone) {
    HWND below = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, kRed);
    HWND moved = Make(kLogClass, WS_POPUP | WS_VISIBLE, 50, 50, 50, 50, 0, kBlue);
    Pump();
    // With FALSE the window does move, as its rectangle shows, but neither the place it left nor
    // its new place becomes invalid. The same call with TRUE invalidates both.
    MoveWindow(moved, 150, 150, 50, 50, FALSE);
    EXPECT_FALSE(GetUpdateRect(below, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(moved, nullptr, FALSE));
    RECT r;
    GetWindowRect(moved, &r);
    EXPECT_EQ(r.left, 150);
    MoveWindow(moved, 0, 150, 50, 50, TRUE);
    EXPECT_TRUE(GetUpdateRect(below, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(moved, nullptr, FALSE));
}

TEST_F(CorePaint, TheDesktopShowsItsColourWhereNoWindowIs) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    Pump();
    const uint32_t desktop = PixelOf(GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(500, 500), desktop);
    EXPECT_EQ(Pixel(50, 50), PixelOf(kRed));
    // The window leaves columns 0 to 99, so the pixel at 50,50 has no window over it and the
    // desktop has to paint there.
    MoveWindow(w, 200, 0, 100, 100, TRUE);
    Pump();
    EXPECT_EQ(Pixel(50, 50), desktop);
    EXPECT_EQ(Pixel(250, 50), PixelOf(kRed));
}

TEST_F(CorePaint, ValidatedAreasAreNotPainted) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    Pump();
    g_log.clear();
    RECT part{0, 0, 50, 100};
    InvalidateRect(w, nullptr, FALSE);
    // Takes the left half out of the invalid area, so what is left starts at x = 50.
    ValidateRect(w, &part);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    // A null rectangle validates the whole window. With nothing left invalid, no WM_PAINT is made,
    // as the Pump below confirms.
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    Pump();
    EXPECT_EQ(CountOf(w, WM_PAINT), 0);
}

TEST_F(CorePaint, ManySmallInvalidationsStayOneRegionThatCoversThemAll) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, 0, kRed);
    Pump();
    for (int i = 0; i < 200; ++i) {
        // The tops jump about, 0, 37, 74 and so on modulo 390, so the pieces do not join into a
        // simple shape. The last one, i = 199, runs from 398 to 401 and is cut at 400.
        RECT r{int16_t(i * 2), int16_t((i * 37) % 390), int16_t(i * 2 + 3), int16_t((i * 37) % 390 + 5)};
        InvalidateRect(w, &r, FALSE);
    }
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 400);  // the last one reaches past the client area and is cut there
    g_log.clear();
    Pump();
    EXPECT_EQ(CountOf(w, WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(CorePaint, EraseUsesTheClassBackground) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    g_fill.erase(w);  // the window paints nothing itself: what shows is the erased background
    Pump();
    EXPECT_EQ(Pixel(50, 50), PixelOf(GetSysColor(COLOR_WINDOW)));
    EXPECT_GE(CountOf(w, WM_ERASEBKGND), 1);
}

TEST_F(CorePaint, NewSystemColoursRepaintWithTheirBrushes) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    g_fill.erase(w);  // the class background, COLOR_WINDOW + 1, shows
    Pump();
    g_log.clear();
    const int index = COLOR_WINDOW;
    const COLORREF green = kGreen;
    // The call takes arrays of indexes and colours, so the single values are passed by address.
    // WM_SYSCOLORCHANGE has arrived when it returns, while the new colour reaches the screen with
    // the next Pump.
    SetSysColors(1, &index, &green);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kGreen);
    EXPECT_EQ(CountOf(w, WM_SYSCOLORCHANGE), 1);
    Pump();
    EXPECT_EQ(Pixel(50, 50), PixelOf(kGreen));
    LOGBRUSH lb{};
    // The system brush has to follow the colour too, or a window that fills with it would go on
    // painting the old one.
    ASSERT_GT(GetObject(GetSysColorBrush(COLOR_WINDOW), sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, kGreen);
}

TEST_F(CorePaint, AMinimizedWindowShowsItsIconAndGetsNoClientPaint) {
    HWND w = Make(kIconClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, kRed);
    Pump();
    ShowWindow(w, SW_MINIMIZE);
    Pump();
    g_log.clear();
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_EQ(CountOf(w, WM_PAINT), 0);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    // The first icon stands at the left end of the bottom row.
    EXPECT_EQ(r.left, 0);
    ShowWindow(w, SW_RESTORE);
    Pump();
    // The log was last cleared while the window was an icon, so the one paint counted here is that
    // of the restored window, and it covers the whole client area.
    ASSERT_EQ(CountOf(w, WM_PAINT), 1);
    RECT client;
    GetClientRect(w, &client);
    RECT painted = g_last_paint[w];
    EXPECT_EQ((std::vector<int>{painted.left, painted.top, painted.right, painted.bottom}),
              (std::vector<int>{0, 0, client.right, client.bottom}));
}

TEST_F(CorePaint, ScrollWindowMovesPixelsAndInvalidatesTheStrip) {
    HWND w = Make(kLogClass, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
    g_hook = [](HWND hwnd, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        // Children are left to their usual painting, or the green child made below would be drawn
        // in these two halves as well.
        if (m != WM_PAINT || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
        // Top half blue, bottom half red, so the move shows.
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        g_last_paint[hwnd] = ps.rcPaint;
        RECT top{0, 0, 100, 50}, bottom{0, 50, 100, 100};
        HBRUSH blue = CreateSolidBrush(kBlue), red = CreateSolidBrush(kRed);
        FillRect(hdc, &top, blue);
        FillRect(hdc, &bottom, red);
        DeleteObject(blue);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        *handled = true;
        return 0;
    };
    Pump();
    ScrollWindow(w, 0, -20, nullptr, nullptr);
    EXPECT_EQ(Pixel(50, 30), PixelOf(kRed));  // the first red row, 50, moved up by 20
    EXPECT_EQ(Pixel(50, 29), PixelOf(kBlue));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    // The content moved up by 20, so the bottom rows 80 to 99 have nothing valid to show and are
    // the only part to paint.
    EXPECT_EQ((std::vector<int>{update.left, update.top, update.right, update.bottom}),
              (std::vector<int>{0, 80, 100, 100}));
    // Scrolling the whole client area takes the children along; a part of it leaves them.
    HWND child = Make(kLogClass, WS_CHILD | WS_VISIBLE, 10, 60, 20, 20, w, kGreen);
    Pump();
    // The child moves with the content: 10 + 5 = 15 and 60 - 20 = 40.
    ScrollWindow(w, 5, -20, nullptr, nullptr);
    RECT cr;
    GetWindowRect(child, &cr);
    EXPECT_EQ((std::vector<int>{cr.left, cr.top}), (std::vector<int>{15, 40}));
    RECT part{0, 0, 100, 50};
    // The scrolled part, rows 0 to 49, overlaps the child at rows 40 to 59, but with a rectangle
    // given the child stays. Its pixel at 20,45 is still green after the Pump.
    ScrollWindow(w, 0, 10, &part, nullptr);
    GetWindowRect(child, &cr);
    EXPECT_EQ((std::vector<int>{cr.left, cr.top}), (std::vector<int>{15, 40}));
    Pump();
    EXPECT_EQ(Pixel(20, 45), PixelOf(kGreen));
}

// An ordinary class keeps its old pixels: growing invalidates the new strips alone, shrinking
// nothing. A class with CS_HREDRAW and CS_VREDRAW is invalidated as a whole, even when it gets
// smaller.
TEST_F(CorePaint, SizingRepaintsTheNewPartOrAllForRedrawClasses) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = LogProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "CoreRedraw";
    ASSERT_NE(RegisterClass(&wc), 0);
    struct Case {
        const char* cls;
        int width, height;      // the new size, from 100 x 100 at the same place
        bool old_part_invalid;  // whether what was there before is to be painted again
        bool anything;
    } cases[] = {
        {kLogClass, 150, 120, false, true},
        {"CoreRedraw", 150, 120, true, true},
        {kLogClass, 80, 80, false, false},
        {"CoreRedraw", 80, 80, true, true},
    };
    for (const Case& c : cases) {
        HWND w = Make(c.cls, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, kRed);
        Pump();
        MoveWindow(w, 0, 0, c.width, c.height, TRUE);
        EXPECT_EQ(bool(GetUpdateRect(w, nullptr, FALSE)), c.anything) << c.cls << " " << c.width;
        // Take away the new strips: what is left is the old part, if it was invalidated.
        RECT right{100, 0, 200, 200}, below{0, 100, 200, 200};
        ValidateRect(w, &right);
        ValidateRect(w, &below);
        EXPECT_EQ(bool(GetUpdateRect(w, nullptr, FALSE)), c.old_part_invalid) << c.cls << " " << c.width;
        DestroyWindow(w);
        Pump();
    }
}

class CoreColors : public CoreTest {
protected:
    // Writes the colours to WIN.INI ahead of the start, so that they are there when the system
    // reads them. Three of the entries are faulty on purpose and must leave the defaults in force.
    void BeforeStartup() override {
        char path[512];
        // The profile needs a Windows directory to be written to. Without one the set-up stops
        // here; the path itself is not used further.
        ASSERT_GT(GetWindowsDirectory(path, sizeof path), 0u);
        WriteProfileString("colors", "Window", "1 2 3");
        // Spaces before, between and after the numbers do not matter: this reads as 0, 128, 128.
        WriteProfileString("colors", "Background", " 0   128 128 ");
        WriteProfileString("colors", "Menu", "300 0 0");      // out of range: ignored
        WriteProfileString("colors", "ButtonFace", "10 20");  // too short: ignored
        WriteProfileString("colors", "Hilight", "a b c");     // not numbers: ignored
    }
};

// Window and Background come from the profile. Menu, ButtonFace and Hilight had entries that
// cannot be used and keep their defaults, and the remaining colours had none.
TEST_F(CoreColors, WinIniColoursOverrideTheDefaults) {
    struct Case {
        int index;
        COLORREF expected;
    } cases[] = {
        {COLOR_WINDOW, RGB(1, 2, 3)},          {COLOR_BACKGROUND, RGB(0, 128, 128)},
        {COLOR_MENU, RGB(255, 255, 255)},      {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},     {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)}, {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSysColor(c.index), c.expected) << c.index;
    // The indexes just below and just above the valid range give 0, which is also the value of
    // black, so the result alone does not tell an error from a colour.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_COUNT), 0u);
    // The desktop paints in the colour read.
    Pump();
    EXPECT_EQ(Pixel(10, 10), PixelOf(RGB(0, 128, 128)));
}

// Other tests depend on these values through points written as plain numbers. A different frame,
// caption, menu or scroll bar size would shift the parts of a window under them.
TEST_F(CoreColors, SystemMetricsAreWindows31s) {
    struct Case {
        int index;
        int expected;
    } cases[] = {
        {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CYCAPTION, 20}, {SM_CXFRAME, 4}, {SM_CXBORDER, 1},
        {SM_CXDLGFRAME, 4},  {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CYMENU, 18}, {SM_CXICON, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
}

}  // namespace
}  // namespace coretest
