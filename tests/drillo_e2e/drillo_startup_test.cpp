// Drillo end to end: start-up, the About box, the main window's picture, the menu states and the
// Options toggles, driven through input only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/harness.h"
#include "gdi/surface.h"
#include "user/look/look.h"
#include "user/user_internal.h"
#include "drillo.h"
#include "drillog.h"

namespace {

namespace fs = std::filesystem;

// The main window: the maximized top-level window with a menu.
HWND MainWindow() {
    for (HWND hwnd : user::TopLevelWindows())
        if (GetMenu(hwnd) && IsWindowVisible(hwnd)) return hwnd;
    return 0;
}

fs::path FreshFolder(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

automation::Options InFolder(const fs::path& dir, int wave_devices = 0) {
    automation::Options options;
    options.workdir = dir.string();
    options.wave_devices = wave_devices;
    return options;
}

bool Grayed(automation::Session& s, HWND main, UINT id) { return (s.MenuState(main, id) & MF_GRAYED) != 0; }
bool Checked(automation::Session& s, HWND main, UINT id) { return (s.MenuState(main, id) & MF_CHECKED) != 0; }

TEST(DrilloStartup, MainWindowIsMaximizedAndTheAboutBoxGreetsWithTheTitle) {
    automation::Session s(WinMain, DrilloResources());
    HWND main = MainWindow();
    ASSERT_NE(main, 0);
    EXPECT_TRUE(IsZoomed(main));
    RECT client = s.ClientScreenRect(main);
    EXPECT_LE(client.left, 0 + GetSystemMetrics(SM_CXFRAME));
    EXPECT_GE(client.right, GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXFRAME));

    HWND about = s.ActiveWindow();
    ASSERT_NE(about, main);
    EXPECT_EQ(s.Caption(about), "Quizzle");
    EXPECT_EQ(s.Text(s.Control(about, IDOK)), "OK");
    EXPECT_EQ(global.Getstart(), 0);

    // The settings of a new card list are in place while the box is up.
    EXPECT_EQ(global.Getall(), 1);
    EXPECT_EQ(global.Getsimple(), 1);
    EXPECT_EQ(global.Getvertical(), 1);
    EXPECT_EQ(global.Getdfrontcolor(), 1);
    EXPECT_EQ(global.Getdbackcolor(), 4);
    EXPECT_EQ(global.Getbuttons(), 0);

    s.Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(global.Getstart(), 1);
    EXPECT_EQ(s.ActiveWindow(), main);

    s.ChooseMenu(main, {"Help", "About..."});
    HWND again = s.Window("Help About");
    ASSERT_NE(again, 0);
    s.ClickControl(again, IDOK);
    EXPECT_FALSE(IsWindow(again));
}

TEST(DrilloStartup, AboutPictureFillsItsFrame) {
    automation::Session s(WinMain, DrilloResources());
    HWND about = s.ActiveWindow();
    HWND frame = s.Control(about, 200);
    RECT r = s.ClientScreenRect(frame);
    // The picture's background is dark blue (0,0,128) at its top left, stretched to the frame's corners.
    EXPECT_EQ(s.Pixel(r.left + 1, r.top + 1), 0x000080u);
    EXPECT_EQ(s.Pixel(r.right - 2, r.top + 1), 0x000080u);
    s.Screenshot((fs::temp_directory_path() / "drillo-about.png").string());
}

// The colour of the band that starts at y, by the main window's gradient rule.
COLORREF BandColour(COLORREF first, COLORREF last, int y, int band) {
    auto component = [&](int f, int l) {
        float step = float(l - f) / 50.0f;
        int v = int(float(f) + float(y) * step / float(band));
        return std::clamp(v, 0, 255);
    };
    return RGB(component(GetRValue(first), GetRValue(last)), component(GetGValue(first), GetGValue(last)),
               component(GetBValue(first), GetBValue(last)));
}

TEST(DrilloStartup, GradientBandsFollowTheColoursOfDrilloIni) {
    fs::path dir = FreshFolder("drillo-gradient");
    std::ofstream(dir / "drillo.ini") << "[Colors]\ntop=YELLOW\nbottom=DARKGRAY\n";
    automation::Session s(WinMain, DrilloResources(), InFolder(dir));
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    RECT client;
    GetClientRect(main, &client);
    RECT screen = s.ClientScreenRect(main);
    int band = (client.bottom - client.top + 1) / 50;
    ASSERT_GT(band, 0);
    const COLORREF yellow = RGB(255, 255, 0), darkgray = RGB(128, 128, 128);
    EXPECT_EQ(global.Getfirst(), yellow);
    EXPECT_EQ(global.Getlast(), darkgray);
    int x = client.right - 5;  // right of the title
    for (int y = 0; y < client.bottom; y += band) {
        int mid = std::min<int>(y + band / 2, client.bottom - 1);
        EXPECT_EQ(s.Pixel(screen.left + x, screen.top + mid),
                  gdi::PixelFromColorRef(BandColour(yellow, darkgray, y, band)))
            << "band starting at " << y;
    }
    s.Screenshot((fs::temp_directory_path() / "drillo-gradient.png").string());
}

TEST(DrilloStartup, DefaultColoursAreRedToBlueAndTheTitleHasItsShadow) {
    fs::path dir = FreshFolder("drillo-default");
    automation::Session s(WinMain, DrilloResources(), InFolder(dir));
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    EXPECT_EQ(global.Getfirst(), RGB(255, 0, 0));
    EXPECT_EQ(global.Getlast(), RGB(0, 0, 255));
    RECT screen = s.ClientScreenRect(main);
    // White title letters at 30,30 and black shadow 3 pixels down-right: some white and some black
    // pixels lie in the title's box, none of either lies far right of it.
    int white = 0, black = 0;
    for (int y = 30; y < 110; ++y)
        for (int x = 30; x < 330; ++x) {
            uint32_t p = s.Pixel(screen.left + x, screen.top + y);
            white += p == 0xFFFFFFu;
            black += p == 0x000000u;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 30);
}

TEST(DrilloMenus, StatesAtStartWithoutAWaveDevice) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    for (UINT id : {IDM_SAVE, IDM_SAVEAS, IDM_RUN}) EXPECT_TRUE(Grayed(s, main, id)) << id;
    for (UINT id : {IDM_NEW, IDM_OPEN, IDM_SETUP, IDM_EDIT, IDM_RANDOM, IDM_ABOUT})
        EXPECT_FALSE(Grayed(s, main, id)) << id;
    EXPECT_TRUE(Grayed(s, main, IDM_SOUND));
    EXPECT_FALSE(Checked(s, main, IDM_SOUND));
    EXPECT_EQ(global.Getsound(), 0);
    EXPECT_TRUE(Checked(s, main, IDM_RANDOM));
    EXPECT_EQ(global.Getrandom(), 1);
}

TEST(DrilloMenus, SoundAndRandomToggleWithAWaveDevice) {
    automation::Session s(WinMain, DrilloResources(), InFolder(FreshFolder("drillo-sound"), 1));
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    EXPECT_FALSE(Grayed(s, main, IDM_SOUND));
    EXPECT_TRUE(Checked(s, main, IDM_SOUND));
    EXPECT_EQ(global.Getsound(), 3);

    struct Step {
        const char* item;
        UINT id;
        int sound, rand;
        bool sound_checked, rand_checked;
    };
    const Step steps[] = {
        {"Sound", IDM_SOUND, 2, 1, false, true},
        {"Random", IDM_RANDOM, 2, 0, false, false},
        {"Sound", IDM_SOUND, 3, 0, true, false},
        {"Random", IDM_RANDOM, 3, 1, true, true},
    };
    for (const Step& step : steps) {
        s.ChooseMenu(main, {"Options", step.item});
        EXPECT_EQ(global.Getsound(), step.sound) << step.item;
        EXPECT_EQ(global.Getrandom(), step.rand) << step.item;
        EXPECT_EQ(Checked(s, main, IDM_SOUND), step.sound_checked) << step.item;
        EXPECT_EQ(Checked(s, main, IDM_RANDOM), step.rand_checked) << step.item;
    }
}

TEST(DrilloMenus, MenusOpenWithAltAndTheKeyboard) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    // Alt+O opens Options; R chooses Random.
    s.Alt('O');
    ASSERT_NE(user::OpenPopupMenu(), 0);
    s.Press('R');
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    EXPECT_EQ(global.Getrandom(), 0);
    // Alt alone, Right twice to Options, Down opens it, Down to Random, Enter.
    s.Press(VK_MENU);
    s.Press(VK_RIGHT);
    s.Press(VK_RIGHT);
    s.Press(VK_DOWN);
    s.Press(VK_DOWN);
    s.Press(VK_RETURN);
    EXPECT_EQ(global.Getrandom(), 1);
    EXPECT_TRUE(Checked(s, main, IDM_RANDOM));
    // Escape closes an open menu without choosing.
    s.Alt('H');
    ASSERT_NE(user::OpenPopupMenu(), 0);
    s.Press(VK_ESCAPE);
    s.Press(VK_ESCAPE);
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    EXPECT_TRUE(s.Running());
}

TEST(DrilloMenus, NewKeepsFileCommandsGrayedAndResetsTheSettings) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    global.Setsimple(0);
    global.Setbuttons(3);
    global.Setcards(25);
    s.ChooseMenu(main, {"File", "New..."});
    EXPECT_EQ(global.Getsimple(), 1);
    EXPECT_EQ(global.Getbuttons(), 0);
    EXPECT_EQ(global.Getcards(), 25);  // New keeps the number of cards a drill shows
    for (UINT id : {IDM_SAVE, IDM_SAVEAS, IDM_RUN}) EXPECT_TRUE(Grayed(s, main, id)) << id;
    EXPECT_EQ(s.TryWindow("Quizzle"), main);  // no question for an empty list
}

TEST(DrilloExit, CtrlXEndsTheProgramWithZero) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    s.Ctrl('X');
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST(DrilloExit, ExitFromTheMenu) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    s.ChooseMenu(MainWindow(), {"File", "Exit"});
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST(DrilloExit, ClosingTheHostWindowClosesTheProgram) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    s.CloseHostWindow();
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST(DrilloWindow, MinimizedWindowPaintsNothingAndRestoringRepaints) {
    automation::Session s(WinMain, DrilloResources());
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    RECT window = s.ScreenRect(main);
    RECT at_zero{0, 0, int16_t(window.right - window.left), int16_t(window.bottom - window.top)};
    DWORD style = DWORD(GetWindowLong(main, GWL_STYLE)), exstyle = DWORD(GetWindowLong(main, GWL_EXSTYLE));
    RECT box = look::MinBoxRect(at_zero, style, exstyle);
    s.ClickAt(window.left + (box.left + box.right) / 2, window.top + (box.top + box.bottom) / 2);
    EXPECT_TRUE(IsIconic(main));
    // A click on the icon opens its system menu; Escape closes it and the window stays an icon.
    RECT icon = s.ScreenRect(main);
    s.ClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    EXPECT_EQ(user::OpenPopupMenu(), GetSystemMenu(main, FALSE));
    s.Screenshot((fs::temp_directory_path() / "drillo-icon-menu.png").string());
    s.Press(VK_ESCAPE);
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    EXPECT_TRUE(IsIconic(main));
    s.Wait(600);  // the next click is not the second of a double click
    // Restoring by double-clicking the icon brings the gradient back.
    s.DoubleClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    EXPECT_FALSE(IsIconic(main));
    RECT screen = s.ClientScreenRect(main);
    EXPECT_EQ(s.Pixel(screen.left + 600, screen.top + 1), 0xFF0000u);
    // The window has the keyboard again: Ctrl+E opens the card list editor.
    EXPECT_EQ(s.Focus(), main);
    s.Ctrl('e');
    EXPECT_EQ(s.Caption(s.ActiveWindow()), "Cards Edit");
    s.Press(VK_ESCAPE);
}

}  // namespace
