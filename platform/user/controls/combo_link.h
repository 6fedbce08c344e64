// How a combo box and its drop-down list (a LISTBOX popup) talk to each other.
#pragma once

#include "win16/user.h"

namespace controls {

// ---- The list's side (listbox.cpp) ----
// Makes a list box part of a combo. A drop-down list reports to the combo, never takes the focus,
// and follows the mouse as a menu does while it is shown. The always-shown list of a simple combo is an
// ordinary child list that notifies the combo, except that a click leaves the focus with the combo.
void AttachListToCombo(HWND list, HWND combo, bool dropdown);
// The list has just been shown; it takes the mouse. by_mouse: a press on the combo opened it and its
// release is still to come.
void StartComboListTracking(HWND list, bool by_mouse);
// A key pressed while the list is open: moves the highlight (Up, Down, PageUp, PageDown, Home, End, a
// letter). False for other keys.
bool ComboListKey(HWND list, int vk);
bool ComboListChar(HWND list, unsigned char ch);
// The index of the first entry after `after` (wrapping) that starts with ch; LB_ERR when none.
int ListEntryStartingWith(HWND list, int after, unsigned char ch);

// ---- The combo's side (combobox.cpp) ----
// The user chose the highlighted entry (a click on it), or left the list (a click elsewhere).
void ComboListChose(HWND combo);
void ComboListCancelled(HWND combo);
// The mouse button that opened the list was released.
void ComboButtonReleased(HWND combo);

}  // namespace controls
