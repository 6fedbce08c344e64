// The test harness: runs a program's real WinMain under the headless driver and drives it as a user
// does, through input only. The program and the test take turns: every action gives the program its
// input and returns when the program waits for input again. Test code reads as a story:
//
//   automation::Session s(WinMain, DrilloResources());
//   HWND about = s.Window("Quizzle");
//   s.Press(VK_ESCAPE);
//   s.ChooseMenu(s.Window("Quizzle"), {"Options", "Random"});
//   EXPECT_EQ(s.MenuState(main, 121) & MF_CHECKED, 0u);
//
// A lookup that finds nothing while the program waits for input fails the test at once and prints the
// windows on the screen; nothing ever hangs (a program that does not come back to wait for input within
// the watchdog time fails the test and ends the test process, its windows printed first).
//
// Texts given to and read from the harness are UTF-8, as the test's source is; the program sees them
// in Windows-1252. Single clicks at one place are kept from pairing into a double click: when the last
// click there was less than the double-click time ago, that much virtual time passes first.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "display/driver.h"
#include "user/harness_hooks.h"  // tests read the open menus through it
#include "win16.h"

namespace automation {

struct Options {
    int width = 1024;  // screen size
    int height = 768;
    int wave_devices = 0;               // what waveOutGetNumDevs reports
    std::string workdir;                // host directory that is the program's current directory; empty: a
                                        // fresh folder inside the prefix
    std::string cmdline;                // the command line WinMain gets
    int watchdog_ms = 20000;            // real time a program may run without waiting for input
    std::vector<std::string> settings;  // more "key=value" lines of the [platform] section of
                                        // platform.ini, e.g. "progman=0" (no Program Manager)
    std::function<void()> prepare;      // run in the fresh prefix (WIN16_PREFIX set) before the program
                                        // starts: what the program should find there already
};

class Session {
public:
    // Makes a fresh temporary prefix (settings, drive C:), starts the program and runs it until it
    // first waits for input (or ends).
    Session(WINMAINPROC winmain, const RESOURCETABLE* resources, Options options = {});
    // Ends a program that still runs (closing its windows) and removes the prefix.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- The program's state ----
    bool Running() const;
    int ExitCode() const;  // WinMain's result once it has returned
    const std::string& Prefix() const;
    const std::string& WorkDir() const;

    // ---- Finding windows ----
    // The visible top-level window with exactly this caption (topmost first); fails the test when none.
    HWND Window(const std::string& caption);
    HWND TryWindow(const std::string& caption);  // 0 when none, without failing
    HWND ActiveWindow() const;
    HWND Focus() const;
    HWND Control(HWND dialog, int id);  // fails the test when the dialog has no such control
    std::string Describe() const;       // the windows on the screen, one a line

    // ---- Reading ----
    std::string Text(HWND hwnd) const;
    std::string Caption(HWND hwnd) const { return Text(hwnd); }
    bool Enabled(HWND hwnd) const;
    bool Visible(HWND hwnd) const;
    UINT Checked(HWND button) const;                  // BM_GETCHECK
    std::vector<std::string> Items(HWND list) const;  // list box or combo box entries
    int Selection(HWND list) const;                   // LB_GETCURSEL / CB_GETCURSEL
    UINT MenuState(HWND window, UINT id) const;       // GetMenuState by command
    RECT ScreenRect(HWND hwnd) const;                 // window rectangle in screen coordinates
    RECT ClientScreenRect(HWND hwnd) const;           // client area in screen coordinates

    // ---- Input (each returns when the program waits for input again) ----
    void MoveMouse(int x, int y);                                                          // screen coordinates
    void ClickAt(int x, int y, display::MouseButton button = display::MouseButton::Left);  // screen coordinates
    void DoubleClickAt(int x, int y);
    void Click(HWND hwnd);                // centre of its client area
    void Click(HWND hwnd, int x, int y);  // client coordinates
    void DoubleClick(HWND hwnd);
    void DoubleClick(HWND hwnd, int x, int y);
    void ClickControl(HWND dialog, int id);
    void Drag(int x1, int y1, int x2, int y2);  // left button, screen coordinates
    void Press(int vk, unsigned mods = 0);      // a key pressed and released; mods: display::kMod...
    void KeyDown(int vk, unsigned mods = 0);
    void KeyUp(int vk, unsigned mods = 0);
    void Type(const std::string& text);  // characters, each as its key press
    // UTF-8 text as the host's input method sends it (SDL's text input): converted to the code page,
    // each byte a key event of its own (a double-byte character's lead byte, then its trail byte); a
    // character the code page lacks types nothing and beeps.
    void TypeText(const std::string& utf8);
    void Ctrl(char letter) { Press(LetterKey(letter), display::kModCtrl); }
    void Alt(char letter) { Press(LetterKey(letter), display::kModAlt); }
    // Chooses a menu item with the mouse: path of item texts without "&" and without the accelerator
    // part after a tab, e.g. {"File", "Exit"}. Fails the test when an item is not found.
    void ChooseMenu(HWND window, std::initializer_list<std::string> path);
    // Lets virtual time pass (timers fire), returning when the program waits for input again.
    void Wait(int ms);
    // Hands the program one event of the driver's as it is (a button held, a wheel turn), or only its
    // turn (after the test changed something of it directly); returns when it waits again.
    void Give(const display::Event& event);
    void Nudge();
    // Lets virtual time pass in small steps until cond() holds or max_ms has passed; returns cond().
    bool WaitUntil(const std::function<bool()>& cond, int max_ms);
    // The host window's close button (the sdl driver's Quit event).
    void CloseHostWindow();
    // The host ends the program as at the desktop session's end (the sdl driver's EndSession event).
    void EndSession();

    // ---- Pictures and sound ----
    bool Screenshot(const std::string& hostpath) const;  // the whole screen as PNG
    // What the program and the platform wrote to the debug output (OutputDebugString, and the
    // reasons the platform refused input such as a bitmap), the last lines, oldest first.
    std::vector<std::string> DebugOutput() const;
    uint32_t Pixel(int x, int y) const;                   // screen pixel, 0x00RRGGBB
    uint32_t ClientPixel(HWND hwnd, int x, int y) const;  // pixel at client coordinates
    const std::vector<display::Wave>& Played() const;     // waves played so far
    int Beeps() const;                                    // MessageBeep calls so far
    RECT TextInputPlace() const;  // where the driver was last told text is typed (screen coordinates)

private:
    struct Impl;
    static int LetterKey(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }
    Impl* impl_;
};

// The headless driver's controls, for tests that run without a Session: the one way tests reach the
// driver (the driver's own header is the harness's).
namespace headless {
// Forgets queued input, the clock, what was played, beeps, the cursor shape and the title.
void Reset();
void SetWaveDevices(int count);
void PushEvent(const display::Event& event);
// A key pressed and let go, from a thread other than the session's (a user at the keyboard while the
// program is busy).
void PushKeyPress(int vk);
// The virtual clock: advances it, reads it.
void AdvanceTime(uint32_t ms);
uint32_t Now();
const std::vector<display::Wave>& Played();
int Beeps();
int Stops();                             // stop_wave calls
display::CursorShape LastCursorShape();  // the last shape set_cursor was given
std::string Title();                     // the last title set_title was given
}  // namespace headless

}  // namespace automation
