// Helpers the standard controls share: per-window state, notifications, colours, fonts and input state.
#pragma once

#include <string>

#include "user/user_internal.h"
#include "win16/kernel.h"
#include "win16/user.h"

namespace controls {

// A control's state, attached on WM_NCCREATE; the window destroys it.
using user::Attach;
using user::StateOf;

// Answers WM_PAINT: paint(hdc) between BeginPaint and EndPaint.
template <class Paint>
void PaintWindow(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hdc);
    EndPaint(hwnd, &ps);
}

// The window a control reports to: its parent, or for a popup without one, its owner.
HWND NotifyTarget(HWND hwnd);
// WM_COMMAND to the parent: wParam = id, lParam = MAKELONG(hwnd, code).
void NotifyParent(HWND hwnd, WORD code);
// WM_CTLCOLOR to the parent; sets the text and background colours of hdc and returns the brush to fill
// with. A parent that answers 0 gets the window colours.
HBRUSH ControlColor(HWND hwnd, HDC hdc, int kind);

// The font a control draws with: its own, or the system font.
HFONT FontOrSystem(HFONT font);
// Line height and average character width of a font.
int FontHeight(HFONT font);
int FontAveWidth(HFONT font);

// Mouse position of a mouse message (client coordinates, signed).
POINT MousePoint(LPARAM lparam);
bool ShiftDown();
bool CtrlDown();

DWORD StyleOf(HWND hwnd);
std::string WindowTextOf(HWND hwnd);

// Copies text into a caller's buffer of `size` bytes (NUL included); returns the characters copied.
int CopyOut(const std::string& text, LPSTR buffer, int size);

// Excludes from hdc's clipping the visible sibling windows that overlap this one, so that a control
// that fills its background (a group box, a frame) never paints over the controls lying on it.
void ExcludeOverlappingSiblings(HWND hwnd, HDC hdc);

// Registration of one control class (global, with the arrow or the given cursor).
void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor);

// Window procedures of the classes, and the parts of one control another one uses.
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace controls
