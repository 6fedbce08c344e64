// What the parts of USER (window core, menus, dialogs, controls, message boxes) and the test harness
// need of each other beyond the public calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "display/driver.h"
#include "user/window_state.h"
#include "win16/program.h"
#include "win16/user.h"

namespace user {

// ---- Life of the platform (window core) -------------------------------------------------------------
// Opens the screen through the driver and registers the system classes (controls, dialogs, menus).
bool Startup(display::DisplayDriver* driver, std::string* error);
// The accessibility bridge: started after the display opens when the session has an accessibility
// bus and the setting `accessibility` is not 0; stopped before the windows go.
void StartAccessibility(display::DisplayDriver* driver);
// The window whose client area a DC from BeginPaint or GetDC draws on (0 for any other DC).
HWND WindowOfClientDC(HDC hdc);
void StopAccessibility();
// Destroys every window, releases the system objects and closes the driver.
void Shutdown();
// Startup, RegisterResources, start_services (the layers above USER start their windows there),
// WinMain(instance, 0, cmdline, SW_SHOWNORMAL), Shutdown. Returns WinMain's result, or 1 when the
// display could not be opened (the reason on stderr).
int RunProgram(WINMAINPROC winmain, const RESOURCETABLE* resources, const char* cmdline, display::DisplayDriver* driver,
               void (*start_services)() = nullptr);

// ---- Window core services for the other parts --------------------------------------------------------
// A top-level window of the platform's own that stands for a program of its own (the help viewer): the
// keys typed into it and its children are not the running program's accelerators.
void SetOwnTask(HWND hwnd);
bool InOwnTask(HWND hwnd);  // the window or its top-level window was marked so
// Top-level windows, topmost first (hidden ones included; see IsWindowVisible).
std::vector<HWND> TopLevelWindows();
// Children of a window in z-order, topmost first.
std::vector<HWND> ChildWindows(HWND parent);
// Runs a nested message loop (GetMessage, IsDialogMessage for modal when it is a dialog, translate,
// dispatch) until done() is true after a message, or WM_QUIT arrives (which is posted again for the
// outer loop). Used by modal dialogs, message boxes and menu tracking.
void RunModalLoop(HWND modal, const std::function<bool()>& done);
// Frame geometry of a window (window coordinates): the caption bar, the menu bar and the client area.
bool GetCaptionRect(HWND hwnd, RECT* rect);
bool GetMenuBarRect(HWND hwnd, RECT* rect);
// Repaints a window's non-client area (frame, caption, menu bar) at once.
void RedrawFrame(HWND hwnd);

// ---- Menus (implemented with the menus) ----------------------------------------------------------------
// Height of a window's menu bar for this window width (0 without a menu).
int MenuBarHeight(HMENU menu, int width);
// Draws the bar into a DC of the whole window, in the given rectangle (window coordinates).
void PaintMenuBar(HMENU menu, HDC hdc, const RECT& bar, int hilite_pos);
// Runs the menu bar as the user opens it: by a mouse press at screen point pt, or from the keyboard
// (Alt alone: key 0; Alt+letter: the mnemonic). Sends WM_COMMAND for a chosen item.
void TrackMenuBar(HWND hwnd, POINT pt);
void TrackMenuBarByKey(HWND hwnd, char mnemonic);
// Opens the system menu of a window (Restore, Move, Size, Minimize, Maximize, Close); sends
// WM_SYSCOMMAND for a chosen item.
void TrackSystemMenu(HWND hwnd, bool by_keyboard);
void RegisterMenuClasses();

// ---- Window scroll bars (implemented with the scroll bar control) ------------------------------------
// The non-client scroll bars of windows with WS_VSCROLL or WS_HSCROLL: the window core reserves their
// room (GetSystemMetrics SM_CXVSCROLL / SM_CYHSCROLL), hit-tests them (HTVSCROLL, HTHSCROLL), and calls
// these to draw them into a DC of the whole window and to follow a mouse press on one (which sends
// WM_VSCROLL or WM_HSCROLL to the window until the button is released).
void PaintWindowScrollBars(HWND hwnd, HDC windowdc);
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen_pt);
// Where a window's scroll bar lies (window coordinates); false when it has none.
bool GetWindowScrollBarRect(HWND hwnd, int bar, RECT* rect);
// Drops the range and position kept for a window's scroll bars; the window core calls it when a window
// is destroyed, so that a handle used again starts with fresh bars (0 to 100, at 0).
void ForgetWindowScrollBars(HWND hwnd);

// ---- Dialogs, controls and message boxes ------------------------------------------------------------------
void RegisterDialogClass();
void RegisterControlClasses();
bool IsDialogWindow(HWND hwnd);
// Called by SetFocus as the focus moves from old to a new window: when that is a control of a dialog,
// the push button showing as the default follows it.
void FollowFocusWithDefaultLook(HWND old, HWND focus);

}  // namespace user
