// The style painter: the one place that knows how Windows 3.1 draws its frames, captions, buttons,
// boxes, scroll bars, menus and icons. Every control, frame and menu draws through it, with the
// system colours of GetSysColor. Rectangles are in the DC's coordinates.
#pragma once

#include "win16/user.h"

namespace look {

// ---- Frames and captions (look_frame.cpp) ----------------------------------------------------------------
// Frame widths for a window style: thick frame, modal (dialog) frame, thin border, or none.
int FrameWidth(DWORD style, DWORD exstyle);
int CaptionHeight();  // the caption bar's height without its bottom line
// Draws the whole frame of a window into a DC of the window (rect: the window rectangle at 0,0): the
// border of its kind, and for WS_CAPTION the caption bar with the system-menu box and, as the style asks,
// the minimize and maximize (or restore, when maximized) boxes. pressed: the HT code of a box being held.
void DrawWindowFrame(HDC hdc, const RECT& rect, DWORD style, DWORD exstyle, bool active, bool maximized, LPCSTR title,
                     int pressed);
// Caption boxes' rectangles inside a window rectangle at 0,0 (empty when the style has none).
RECT SysMenuBoxRect(const RECT& rect, DWORD style, DWORD exstyle);
RECT MinBoxRect(const RECT& rect, DWORD style, DWORD exstyle);
RECT MaxBoxRect(const RECT& rect, DWORD style, DWORD exstyle);
// A minimized window: its icon at x, y (32 x 32) with its title below.
void DrawMinimized(HDC hdc, int x, int y, HICON icon, LPCSTR title, bool active);

// ---- Controls (look_controls.cpp) --------------------------------------------------------------------------
// A 3-D push button face with its text ("&" underlines the next character). is_default adds the thick
// black border; focus draws the dotted focus rectangle around the text.
void DrawPushButton(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool pressed, bool is_default, bool focus,
                    bool enabled);
// Check box and radio button: the 13 x 13 box (check: 0, 1 or 2 grey), then the text to its right (or left).
void DrawCheckBox(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, int check, bool pressed, bool focus, bool enabled,
                  bool lefttext);
void DrawRadioButton(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool checked, bool pressed, bool focus,
                     bool enabled, bool lefttext);
void DrawGroupBox(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool enabled);
// A sunken-free Windows 3.1 edit or list border: one black line.
void DrawControlBorder(HDC hdc, const RECT& rect);
// Scroll bar parts: the arrows, the shaft and the thumb.
// pressed_part: SB_LINEUP / SB_LINEDOWN (an arrow), SB_PAGEUP / SB_PAGEDOWN (a page area), SB_THUMBTRACK
// (the thumb dragged, drawn at pos), or -1. shaft: a brush for the shaft, 0 for the standard one.
int ScrollArrowSize();  // width of a vertical bar, height of a horizontal one
void DrawScrollBar(HDC hdc, const RECT& rect, bool vertical, int pos, int min, int max, int pressed_part, bool enabled,
                   HBRUSH shaft = 0);
RECT ScrollThumbRect(const RECT& rect, bool vertical, int pos, int min, int max);
// The drop-down button of a combo box.
void DrawComboButton(HDC hdc, const RECT& rect, bool pressed);
// A list entry: selected entries in the highlight colours; focus adds the focus rectangle.
void DrawListItem(HDC hdc, const RECT& rect, LPCSTR text, HFONT font, bool selected, bool focus, bool usetabs,
                  const int16_t* tabs, int ntabs);

// ---- Menus (look_menu.cpp) ------------------------------------------------------------------------------------
void DrawMenuBarItem(HDC hdc, const RECT& rect, LPCSTR text, bool hilite, bool grayed);
void DrawPopupFrame(HDC hdc, const RECT& rect);
// The line between two columns of a popup (an item with MF_MENUBARBREAK), one pixel wide at x.
void DrawPopupColumnLine(HDC hdc, int x, int top, int bottom);
// text may hold a tab: the part after it is right-aligned (the accelerator).
void DrawPopupItem(HDC hdc, const RECT& rect, LPCSTR text, bool hilite, bool grayed, bool checked, bool separator,
                   bool has_popup);
HFONT MenuFont();  // the font of menus and captions (the system font)
// The sizes the menu drawing above is made for, in pixels, for MenuFont.
struct MenuMetrics {
    int bar_row_height;    // one row of the menu bar, its bottom line included
    int bar_item_padding;  // left and right of a bar item's text
    int popup_frame;       // the popup's border
    int popup_item_height;
    int popup_separator_height;
    int popup_check_width;  // left of an item's text: the check mark's column
    int popup_accel_gap;    // least room between an item's text and its accelerator
    int popup_arrow_width;  // right of an item's text: the submenu arrow's column
};
MenuMetrics GetMenuMetrics();

// ---- Icons (look_icons.cpp) -------------------------------------------------------------------------------------
// The system icons of message boxes and LoadIcon(NULL, ...): IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION,
// IDI_ASTERISK, IDI_APPLICATION, drawn 32 x 32 at x, y.
void DrawSystemIcon(HDC hdc, int x, int y, LPCSTR which);

}  // namespace look
