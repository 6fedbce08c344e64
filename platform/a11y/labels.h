// What names a control from beside it in a dialog: the static text before it, the group box around
// it; and the texts a dialog gives without a control to hold them.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace a11y {

// The static text that names ctl: the last one before it in the dialog with no other control
// between (group boxes, fillers and icons aside); 0 for none.
HWND LabelBefore(HWND ctl);
// The control a static text names (the one it stands before), 0 for none.
HWND LabelledByLabel(HWND label);
// The group box with a text whose rectangle holds ctl, 0 for none.
HWND GroupAround(HWND ctl);
// The name a label gives ctl (Windows-1252, marks taken out): the label's text, or inside a group
// box the group's text and the label's ("Front" and "Text:" give "Front text").
std::string LabelName(HWND ctl);
// The radio buttons of ctl's group (from the one with WS_GROUP to the next), in dialog order.
std::vector<HWND> RadioGroupOf(HWND ctl);
// A top-level window's push buttons that are shown but kept out of the Tab order (a flash card's
// answers), in reading order: rows from the top, left to right.
std::vector<HWND> ButtonsOutOfTabOrder(HWND top);
// The texts of a dialog's static texts in group boxes that name no control ("Percentage: 75"),
// joined by ". ".
std::string GroupedTexts(HWND top);

}  // namespace a11y
