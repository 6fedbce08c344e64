// The window core's own state: classes, windows, the screen tree. Shared by the core's files only;
// the other parts of USER use user_internal.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/driver.h"
#include "user/rect_list.h"
#include "user/user_objects.h"
#include "user/window_state.h"
#include "win16/user.h"

namespace user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menu_name;       // a string name
    uintptr_t menu_number = 0;   // or a number (MAKEINTRESOURCE)
    std::vector<uint8_t> extra;  // cbClsExtra bytes
    int window_extra = 0;        // cbWndExtra
    int windows = 0;             // windows of this class alive
};

struct Window : UserObject {
    static constexpr ObjectKind kKind = ObjectKind::Window;
    Window() : UserObject(kKind) {}
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exstyle = 0;
    std::string text;
    HWND parent = 0;             // the parent (the desktop for a top-level window)
    HWND owner = 0;              // top-level windows: the owner
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};                 // window rectangle in the parent's client coordinates
    RECT client{};               // client rectangle in the same coordinates
    UINT id = 0;                 // child windows: the control id
    HMENU menu = 0;              // top-level windows: the menu bar
    HINSTANCE instance = 0;
    std::vector<uint8_t> extra;          // cbWndExtra bytes
    std::unique_ptr<WindowState> state;  // AttachWindowState
    bool own_task = false;               // top-level windows: SetOwnTask
    // Painting
    RectList update;        // client coordinates
    bool erase = false;     // WM_ERASEBKGND due at BeginPaint
    bool ncpaint = false;   // the non-client area needs painting
    bool painting = false;  // between BeginPaint and EndPaint
    // Placement
    RECT normal{};                   // the restored rectangle while minimized or maximized
    bool restore_maximized = false;  // minimized from the maximized state
    int icon_slot = -1;
    bool hidden_with_owner = false;  // an owned popup hidden while its owner is minimized
    // Life
    bool created = false;  // WM_NCCREATE was sent
    bool destroying = false;
};

// ---- The window table ----
Window* Find(HWND hwnd);  // null for 0, a stale or a special handle
Window* Desktop();
HWND DesktopHandle();
Window* NewWindow();
void FreeWindow(HWND hwnd);
void ClearWindows();  // forget every window (Shutdown)
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
// Every window below root (root first, then children topmost first, depth first).
void CollectTree(Window* root, std::vector<HWND>* out);

// ---- Classes ----
WindowClass* FindClass(LPCSTR name);
void ClearClasses();

// ---- Geometry ----
POINT ClientOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
RECT ClientRectOnScreen(const Window* w);
// Whether the window and all its ancestors are visible (a minimized ancestor hides its children).
bool IsShowing(const Window* w);
// The part of the screen the window (whole = with its frame, else the client area) can draw on: clipped by
// its ancestors, without its visible children and the windows above it. Screen coordinates.
RectList VisibleRegion(const Window* w, bool whole);
// The part of the screen a window and its children show: its visible region with its children's areas in.
RectList ShownRegion(const Window* w);
// A window rectangle of this place and size, kept within 16-bit coordinates.
RECT PlacementRect(int x, int y, int width, int height);
// The window's rectangle on the screen within its ancestors' client areas (what it covers when shown).
RectList AreaOnScreen(const Window* w);
// Client rectangle of a window rectangle for this window's style (WM_NCCALCSIZE's default).
RECT DefaultClientRect(const Window* w, const RECT& window_rect);
// Moves and sizes a window (rectangles in parent client coordinates) with the messages and the repainting
// a move or size brings. size_type: SIZE_RESTORED, SIZE_MINIMIZED or SIZE_MAXIMIZED for WM_SIZE.
void PlaceWindow(Window* w, const RECT& rect, int size_type, bool redraw);
void RecalcClient(Window* w);
// The rectangle of a maximized window (the screen with the frame just outside it).
RECT MaximizedRect(Window* w);
// The sizes a window may take, as WM_GETMINMAXINFO leaves them.
MINMAXINFO MinMaxInfo(Window* w);
void ArrangeIcon(Window* w);
void ScreenResized(int width, int height);
// Puts a window at the top of its siblings (its owned windows above it), repainting what it uncovers.
void RaiseWindow(Window* w);
void ResetCascade();

// ---- Painting ----
// Adds a screen area to the update regions of the windows that show it (not those covered there).
void InvalidateScreen(const RectList& area);
void InvalidateWholeWindow(Window* w, bool children);
// The next window with something to paint (parents before children), or 0.
HWND NextWindowToPaint();
// Sends WM_NCPAINT when due; returns true when the client area still needs WM_PAINT.
bool PrepareNextPaint(Window* w);
void PaintDesktopIfNeeded();
void PresentScreen();
// Whether no window waits to be painted; the screen is presented then (nothing half drawn is shown).
bool AllPainted();
void PresentIfAllPainted();
// Whether anything has been presented since the display opened.
bool FirstFrameShown();
void ForgetPaintState();  // Shutdown: DCs not given back, a lock on updates
// Tells the driver the caption of the program's main window (the first visible unowned top-level window).
void NoteTitle(Window* w);
bool HasClassIcon(const Window* w);
void DrawMinimizedWindow(Window* w, HDC windowdc);

// ---- Focus, activation, capture ----
void ActivateWindow(HWND hwnd, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
// Moves activation, focus and capture away from a window that is hidden or destroyed.
void LeaveWindow(Window* w);
void ForgetFocusState();

// ---- Messages ----
void DropMessagesFor(HWND hwnd);
void ClearQueue();
uint32_t Now();
LRESULT SendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// ---- Input ----
// Turns the next driver event into a message for its window (without taking it when remove is false).
// Returns false when no input is waiting.
bool NextInputMessage(MSG* msg, bool remove, HWND filter, UINT first, UINT last);
void PullDriverEvents(int timeout_ms);
bool HaveInput();
void ClearInput();
void SetKeyDown(int vk, bool down);
// Whether the last key taken was the Alt key released with no other key pressed while it was held.
bool AltReleasedAlone();

// ---- Timers ----
// The next due timer as a WM_TIMER message; false when none is due.
bool NextTimerMessage(MSG* msg, bool remove, HWND filter);
int MillisecondsToNextTimer();  // -1: no timer
// Whether a procedure belongs to a live timer (a WM_TIMER's lParam is called only then).
bool IsTimerProc(TIMERPROC proc);
void KillTimersOf(HWND hwnd);
void ClearTimers();
// Timers of the system itself (the caret's blink), run by the queue without a message.
void RunSystemTimers();

// ---- Caret ----
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);
void CaretWindowGone(HWND hwnd);
int CaretBlinkDue();  // milliseconds to the next blink, -1 when none
void ClearCaret();

// ---- Non-client ----
LRESULT HitTest(Window* w, POINT screen_pt);
// Paints the frame, caption, menu bar and scroll bars; pressed: the HT code of a caption box held down.
void PaintNonClient(Window* w, bool active, int pressed);
void TrackNonClientPress(Window* w, int hit, POINT screen_pt);
void TrackMoveOrSize(Window* w, int hit, POINT screen_pt, bool by_keyboard);

// ---- System colours, brushes, icons ----
void LoadSysColorsFromProfile();
void ReleaseSysBrushes();
void ReleaseIcons();
display::CursorShape CursorShapeOf(HCURSOR cursor);

// ---- Clipboard ----
void ClearClipboard();

}  // namespace user
