// The wrappers that need windows: registration and the main window's loop, the pairing of
// BeginPaint/EndPaint and GetDC/ReleaseDC, centring over the owner, and the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "platform_spy.h"
#include "shell_program.h"
#include "prefix_test.h"
#include "wndclass.h"

namespace {

using shelltest::shell;

// The program under test keeps its hooks and results in the one global shell, so the fixture
// replaces it with a fresh Shell before and after the test. Without that, a hook or a command list
// of one test would carry over into the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { shell = shelltest::Shell(); }
    void TearDown() override {
        // Stopped here as well, because a test that fails between spy::Start and spy::Stop would
        // otherwise leave the recording on.
        spy::Stop();
        shell = shelltest::Shell();
    }
    // Runs work inside the program, as the main window's handling of the Run command.
    void RunInProgram(automation::Session& s, std::function<void(HWND)> work) {
        // The hook is set before the menu is used, since the command handler looks it up when kRun
        // arrives. It stays set until the next call replaces it. Callers read their results as
        // soon as this returns, so they count on the command having been handled by then.
        shell.on_command = std::move(work);
        s.ChooseMenu(shell.main, {"Test", "Run"});
    }
};

TEST_F(WindowTest, MainWindowRunsThroughTheShellWrappers) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    HWND main = s.Window("Wndlib test");
    EXPECT_EQ(main, shell.main);
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_TRUE(s.Visible(main));
    EXPECT_NE(shell.registered, 0);
    // A second running copy registers nothing.
    EXPECT_EQ(shell.registered_again, 0);
    WNDCLASS wc = {};
    // The zero atom alone could also come from a failed registration call, so the class name
    // itself is looked up too.
    EXPECT_FALSE(GetClassInfo(GetInstance(), "WLAGAIN", &wc));
    ASSERT_TRUE(GetClassInfo(GetInstance(), shelltest::kClassName, &wc));
    // CS_DBLCLKS comes on top of the two redraw bits that a bare WND_CLASS starts with, as the
    // constructor test below expects.
    EXPECT_EQ(wc.style, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for a null brush.
    EXPECT_EQ(wc.hbrBackground, COLOR_WINDOW + 1);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_NE(wc.hCursor, 0);
    EXPECT_NE(wc.hIcon, LoadIcon(0, IDI_APPLICATION));  // the icon named like the class
    EXPECT_STREQ(wc.lpszMenuName, shelltest::kClassName);
    EXPECT_NE(GetMenu(main), 0);

    // The accelerators named like the class reach the main window through the loop.
    EXPECT_NE(shell.haccel, 0);
    s.Ctrl('T');
    s.Press(VK_F2);
    // The whole vector is compared, so a command that came twice, out of order or from elsewhere
    // fails the test as well.
    EXPECT_EQ(shell.commands, (std::vector<WORD>{shelltest::kCtrlT, shelltest::kF2}));

    s.CloseHostWindow();
    EXPECT_FALSE(s.Running());
    // The code passes from the destroyed main window through the quit message and the loop to
    // ShellWinMain's return value.
    EXPECT_EQ(s.ExitCode(), shelltest::kQuitCode);
}

using WndClassTest = PrefixTest;

// No class is registered and no session runs here, so the instance values 5 and 9 are plain
// numbers to be stored and read back.
TEST_F(WndClassTest, ConstructorFillsTheClassRecord) {
    WND_CLASS wndclass(5, "NAME", DefWindowProc);
    EXPECT_EQ(wndclass.wc.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(wndclass.wc.lpfnWndProc, DefWindowProc);
    EXPECT_EQ(wndclass.wc.hInstance, 5);
    EXPECT_EQ(wndclass.wc.hbrBackground, COLOR_WINDOW + 1);
    EXPECT_EQ(wndclass.wc.lpszMenuName, nullptr);
    EXPECT_STREQ(wndclass.wc.lpszClassName, "NAME");
    wndclass.hInstance(9);
    EXPECT_EQ(wndclass.wc.hInstance, 9);
    wndclass.style(0x000B);
    EXPECT_EQ(wndclass.wc.style, 0x000B);
}

// One use of a wrapper and the number of platform calls it must lead to. The counts cover the
// whole of work, including the destructors of its local objects.
struct PairingCase {
    const char* name;
    bool in_paint;  // run inside WM_PAINT (the painting kinds) or inside a command (the GetDC kinds)
    std::function<void(HWND)> work;
    int begin_paint, end_paint, get_dc, release_dc;
};

// The list is built on the first call and lives until the program ends, so the references the
// test's hooks keep to its elements stay valid.
const std::vector<PairingCase>& PairingCases() {
    static const std::vector<PairingCase> cases = {
        {"PaintBeginEnd", true,
         [](HWND h) {
             PAINT_CLASS p;
             p.Begin(h);
             p.Rectangle();
             p.End();
         },
         1, 1, 0, 0},
        {"PaintEndedByDestruction", true,
         [](HWND h) {
             PAINT_CLASS p;
             // End is left out: the expected EndPaint has to come from the destructor.
             p.Begin(h);
         },
         1, 1, 0, 0},
        {"PaintEndedTwice", true,
         [](HWND h) {
             PAINT_CLASS p;
             p.Begin(h);
             p.End();
             p.End();
         },
         1, 1, 0, 0},
        {"PaintBegunTwice", true,
         [](HWND h) {
             PAINT_CLASS p;
             p.Begin(h);
             // The first BeginPaint must not be forgotten when the object is used again: two calls
             // need two EndPaint calls, though this code never calls End.
             p.Begin(h);
         },
         2, 2, 0, 0},
        {"BrushPenPaint", true,
         [](HWND h) {
             BRUSHPEN_CLASS bp;
             bp.Begin(h);
             bp.CreateSolid(255, 0, 0);
             bp.Select();
             // The qualified name picks the form without coordinates, which fills the rectangle to
             // be painted. The BrushPenGetRelease case calls the form with four coordinates.
             bp.PAINT_CLASS::Rectangle();
             // Select is called again before Delete because GDI wants an object out of the device
             // context before it is deleted.
             bp.Select();
             bp.Delete();
             bp.End();
         },
         1, 1, 0, 0},
        {"BitmapMadeWithTheWindow", true, [](HWND h) { BITMAP_CLASS b(h); }, 1, 1, 0, 0},
        {"FontServingAPaint", true,
         [](HWND h) {
             PAINT_CLASS p;
             p.Begin(h);
             // Declared after p and so destroyed before it, while the paint is still open. The
             // font object only borrows the handle through Sethdc, so it must neither end the
             // paint nor release the context.
             FONT_CLASS f;
             f.Sethdc(p.Gethdc());
             f.SelectCreate();
             f.SelectDelete();
         },
         1, 1, 0, 0},
        {"DcGetRelease", false,
         [](HWND h) {
             DC_CLASS d;
             d.Get(h);
             d.Rectangle(0, 0, 5, 5);
             d.Release();
         },
         0, 0, 1, 1},
        {"DcReleasedByDestruction", false,
         [](HWND h) {
             DC_CLASS d;
             d.Get(h);
         },
         0, 0, 1, 1},
        {"DcReleasedTwice", false,
         [](HWND h) {
             DC_CLASS d;
             d.Get(h);
             d.Release();
             d.Release();
         },
         0, 0, 1, 1},
        {"BrushPenGetRelease", false,
         [](HWND h) {
             BRUSHPEN_CLASS bp;
             bp.Get(h);
             bp.CreateRect(RGB(0, 0, 255));
             bp.Select();
             bp.Rectangle(0, 0, 8, 8);
             bp.Select();
             bp.Delete();
             bp.Release();
         },
         0, 0, 1, 1},
        {"PaintObjectWithGetDc", false,
         [](HWND h) {
             PAINT_CLASS p;
             p.Get(h);
             p.Release();
         },
         0, 0, 1, 1},
        {"PaintObjectGetDcEnded", false,
         [](HWND h) {
             PAINT_CLASS p;
             p.Get(h);
             // How the context was obtained decides how it goes back: after Get, even End must
             // lead to one ReleaseDC and no EndPaint.
             p.End();
         },
         0, 0, 1, 1},
        {"BeginWithoutWindow", false,
         [](HWND) {
             PAINT_CLASS p;
             // With a null window there is nothing to begin, so neither this call nor the End
             // after it may reach the platform.
             p.Begin(0);
             p.End();
         },
         0, 0, 0, 0},
    };
    return cases;
}

TEST_F(WindowTest, DeviceContextsAreGivenBackTheWayTheyCame) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    for (const PairingCase& c : PairingCases()) {
        SCOPED_TRACE(c.name);
        // Recording covers just the work itself, so painting done by the menu or the main window
        // does not count. Exact numbers for each case require that Start begins from zero and that
        // the counts can still be read after Stop.
        const auto recorded = [&c](HWND h) {
            spy::Start();
            c.work(h);
            spy::Stop();
        };
        if (c.in_paint) {
            shell.on_paint = [recorded](HWND h) {
                // The work runs before the hook is cleared, because recorded is a capture of the
                // very hook being cleared. The empty hook then tells the test that the paint came,
                // and later paints go back to the window's own painting.
                recorded(h);
                shell.on_paint = nullptr;
            };
            // InvalidateRect only marks the area. WM_PAINT follows from the message loop once the
            // command has returned, which is why the work waits in on_paint.
            RunInProgram(s, [](HWND h) { InvalidateRect(h, nullptr, TRUE); });
            ASSERT_FALSE(shell.on_paint) << "no WM_PAINT came";
        } else {
            RunInProgram(s, recorded);
        }
        EXPECT_EQ(spy::Count("BeginPaint"), c.begin_paint);
        EXPECT_EQ(spy::Count("EndPaint"), c.end_paint);
        EXPECT_EQ(spy::Count("GetDC"), c.get_dc);
        EXPECT_EQ(spy::Count("ReleaseDC"), c.release_dc);
    }
}

TEST_F(WindowTest, BrushAndPenPaintTheRectangleToBePainted) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    shell.on_paint = [](HWND h) {
        BRUSHPEN_CLASS bp;
        bp.Begin(h);
        bp.SelectSolid(COLORREF(RGB(0, 128, 0)));
        bp.PAINT_CLASS::Rectangle();
        bp.Select();
        bp.Delete();
    };
    RunInProgram(s, [](HWND h) {
        // Well away from where the menu was open, so that nothing else needs painting there.
        RECT part = {400, 300, 450, 330};
        InvalidateRect(h, &part, TRUE);
    });
    // A rectangle's right and bottom edges lie outside it, so (449, 329) is the last green pixel
    // and (450, 330) is still background. Only the middle byte of the colour is set, so red and
    // blue order does not matter.
    EXPECT_EQ(s.ClientPixel(shell.main, 400, 300), 0x008000u);
    EXPECT_EQ(s.ClientPixel(shell.main, 449, 329), 0x008000u);
    EXPECT_EQ(s.ClientPixel(shell.main, 450, 330), 0xFFFFFFu);
    EXPECT_EQ(s.ClientPixel(shell.main, 399, 299), 0xFFFFFFu);
}

// For example, the owner {11, 7, 110, 84} has its centre at 121 / 2 = 60 and 91 / 2 = 45. A window
// of 33 by 21 has halves 16 and 10, so it goes to 44, 35.
struct CentreCase {
    RECT owner;  // left, top, right, bottom
    int width, height;
    int left, top;  // where the window goes
};

// The owner's centre minus half the window, each half a 16-bit division truncated toward zero.
const CentreCase kCentreCases[] = {
    {{50, 40, 350, 240}, 100, 60, 150, 110}, {{0, 0, 301, 101}, 101, 51, 100, 25}, {{11, 7, 110, 84}, 33, 21, 44, 35},
    {{0, 0, 100, 100}, 300, 50, -100, 25},  // larger than its owner: partly off the screen
    {{-60, -30, 40, 70}, 20, 20, -20, 10},
};

TEST_F(WindowTest, CentringOverTheOwner) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    std::vector<RECT> placed;
    RunInProgram(s, [&placed](HWND) {
        for (const CentreCase& c : kCentreCases) {
            HWND owner = CreateWindow(shelltest::kPlainClass, "", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top,
                                      c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, 0, 0, GetInstance(),
                                      nullptr);
            // For a popup the parent argument names the owner. The starting place 500, 400 matches
            // no expected result, so a window that was not moved fails its case.
            HWND window = CreateWindow(shelltest::kPlainClass, "", WS_POPUP | WS_VISIBLE, 500, 400, c.width, c.height,
                                       owner, 0, GetInstance(), nullptr);
            MOVEWINDOW_CLASS move;
            move.StartCenter(window);
            RECT rect = {};
            GetWindowRect(window, &rect);
            placed.push_back(rect);
            // The owned window goes first: destroying the owner would destroy it too and leave
            // this handle stale.
            DestroyWindow(window);
            DestroyWindow(owner);
        }
    });
    // Stops here if the command did not run to its end, since the loop below uses one index for
    // both lists.
    ASSERT_EQ(placed.size(), std::size(kCentreCases));
    for (size_t i = 0; i < placed.size(); i++) {
        const CentreCase& c = kCentreCases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(placed[i].left, c.left);
        EXPECT_EQ(placed[i].top, c.top);
        EXPECT_EQ(placed[i].right - placed[i].left, c.width);
        EXPECT_EQ(placed[i].bottom - placed[i].top, c.height);
    }
}

// The first Start measures the window and leaves it in place. A second Start on the same object
// must use the kept measurements, not the current ones, and so restores size as well as position:
// 120 + 80 = 200 and 90 + 50 = 140.
TEST_F(WindowTest, StartAgainMovesBackToTheMeasuredPlace) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    RECT first = {}, moved = {}, back = {};
    RunInProgram(s, [&](HWND) {
        HWND window = CreateWindow(shelltest::kPlainClass, "", WS_POPUP | WS_VISIBLE, 120, 90, 80, 50, 0, 0,
                                   GetInstance(), nullptr);
        MOVEWINDOW_CLASS move;
        move.Start(window);
        GetWindowRect(window, &first);
        MoveWindow(window, 300, 200, 40, 30, TRUE);
        GetWindowRect(window, &moved);
        move.Start(window);
        GetWindowRect(window, &back);
        DestroyWindow(window);
    });
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(moved.left, 300);
    EXPECT_EQ(back.left, 120);
    EXPECT_EQ(back.top, 90);
    EXPECT_EQ(back.right, 200);
    EXPECT_EQ(back.bottom, 140);
}

TEST_F(WindowTest, MenuItemsAreGrayedAndChecked) {
    automation::Session s(shelltest::ShellWinMain, shelltest::ShellResources());
    RunInProgram(s, [](HWND h) {
        MENU_CLASS menu(h);
        // The constructor takes the window but no menu handle yet, so Get has to come before the
        // item calls.
        EXPECT_EQ(menu.hmenu, 0);
        EXPECT_NE(menu.Get(), 0);
        menu.EnableItem(shelltest::kGrayMe, MF_GRAYED);
        menu.CheckItem(shelltest::kCheckMe, MF_CHECKED);
    });
    EXPECT_TRUE(s.MenuState(shell.main, shelltest::kGrayMe) & MF_GRAYED);
    EXPECT_TRUE(s.MenuState(shell.main, shelltest::kCheckMe) & MF_CHECKED);
    RunInProgram(s, [](HWND h) {
        // A new wrapper undoes what the first one did, so the item states must live in the
        // window's menu and not in the object.
        MENU_CLASS menu(h);
        menu.Get();
        // Zero is MF_ENABLED, which has no bit of its own. That is why the checks below test that
        // the MF_GRAYED bit is absent.
        menu.EnableItem(shelltest::kGrayMe, 0);
        menu.CheckItem(shelltest::kCheckMe, MF_UNCHECKED);
    });
    EXPECT_FALSE(s.MenuState(shell.main, shelltest::kGrayMe) & MF_GRAYED);
    EXPECT_FALSE(s.MenuState(shell.main, shelltest::kCheckMe) & MF_CHECKED);
}

}  // namespace
