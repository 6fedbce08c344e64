// The templates of the editing dialogs: the card list editor, the two card editors and the setup dialog.
#include "drillod.h"

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

const DWORD kDropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Edits whose text must fit in sight: no horizontal scrolling.
const DWORD kFieldEdit = ES_LEFT | WS_BORDER | WS_TABSTOP;

const DLGITEMDEF kCardsEditItems[] = {
    Control("", IDD_CARDLIST, "LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 7, 131, 98),
    PushButton("Add", IDD_ADD, 146, 6, 50, 14),
    PushButton("Insert", IDD_INSERT, 146, 26, 50, 14),
    PushButton("Delete", IDD_DELETE, 146, 46, 50, 14),
    PushButton("Edit", IDD_EDIT, 146, 66, 50, 14),
    DefPushButton("OK", IDOK, 6, 112, 50, 14),
    PushButton("Help", IDD_HELP, 88, 112, 50, 14),
};

const DLGITEMDEF kEditCardItems[] = {
    LText("&Front text:", -1, 6, 6, 60, 8),
    Control("", IDD_FRONTTEXT, "EDIT", kFieldEdit, 6, 16, 138, 12),
    LText("&Back text:", -1, 6, 32, 60, 8),
    Control("", IDD_BACKTEXT, "EDIT", kFieldEdit, 6, 42, 138, 12),
    DefPushButton("OK", IDOK, 6, 58, 50, 14),
    PushButton("Help", IDD_HELP, 94, 58, 50, 14),
};

// One side of the complex card editor, in a group box whose left edge is at x.
#define SIDE_ITEMS(title, x, text, color, italics, bmplabel, bmp, wavlabel, wav)                  \
    GroupBox(title, -1, x, 4, 122, 104),                                                         \
    LText("Text:", -1, x + 6, 14, 24, 8),                                                        \
    Control("", text, "EDIT", kFieldEdit, x + 6, 23, 110, 12),                                   \
    LText("Color:", -1, x + 6, 42, 24, 8),                                                       \
    Control("", color, "COMBOBOX", kDropDownList, x + 30, 40, 86, 80),                           \
    AutoCheckBox("Italics", italics, x + 30, 55, 50, 12),                                        \
    LText("BMP:", bmplabel, x + 6, 73, 24, 8),                                                   \
    Control("", bmp, "EDIT", kFieldEdit, x + 30, 71, 62, 12),                                    \
    LText("WAV:", wavlabel, x + 6, 89, 24, 8),                                                   \
    Control("", wav, "EDIT", kFieldEdit, x + 30, 87, 62, 12)

const DLGITEMDEF kEditItemItems[] = {
    SIDE_ITEMS("Front", 6, IDD_FRONTTEXT, IDD_FRONTCOLOR, IDD_FRONTITALICS, IDD_FRONTBMPLABEL, IDD_FRONTBMP,
               IDD_FRONTWAVLABEL, IDD_FRONTWAV),
    SIDE_ITEMS("Back", 134, IDD_BACKTEXT, IDD_BACKCOLOR, IDD_BACKITALICS, IDD_BACKBMPLABEL, IDD_BACKBMP,
               IDD_BACKWAVLABEL, IDD_BACKWAV),
    DefPushButton("OK", IDOK, 6, 114, 50, 14, WS_GROUP),
    PushButton("Help", IDD_HELP, 206, 114, 50, 14),
};
#undef SIDE_ITEMS

// Automatic radio buttons keep one checked within a WS_GROUP group, in creation order, and only the
// checked one is the group's Tab stop. "Simple" and "Complex" lie in different frames, so "Complex" is
// made right after "Simple": the two form one group that Tab reaches and the arrows move through.
const DLGITEMDEF kCardsSetupItems[] = {
    GroupBox("", -1, 6, 4, 274, 58),
    AutoRadioButton("Simple", IDD_SIMPLE, 12, 14, 40, 12, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Complex", IDD_COMPLEX, 12, 76, 44, 12),
    GroupBox("&Orientation", -1, 60, 12, 76, 42, WS_GROUP),
    AutoRadioButton("Vertical", IDD_VERTICAL, 66, 26, 60, 12, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Horizontal", IDD_HORIZONTAL, 66, 40, 60, 12),
    LText("&Front color:", -1, 144, 17, 44, 8),
    Control("", IDD_FRONTCOLOR, "COMBOBOX", kDropDownList, 188, 16, 80, 56),
    LText("&Back color:", -1, 144, 39, 44, 8),
    Control("", IDD_BACKCOLOR, "COMBOBOX", kDropDownList, 188, 38, 80, 56),
    GroupBox("", -1, 6, 66, 274, 88, WS_GROUP),
    GroupBox("&Times", IDD_TIMESFRAME, 60, 74, 76, 74, WS_GROUP),
    AutoRadioButton("Ten", IDD_TEN, 66, 88, 40, 12, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Twenty", IDD_TWENTY, 66, 102, 40, 12),
    AutoRadioButton("All", IDD_ALL, 66, 116, 40, 12),
    AutoRadioButton("Custom:", IDD_CUSTOM, 66, 130, 38, 12),
    Control("", IDD_CUSTOMCOUNT, "EDIT", ES_LEFT | WS_BORDER | WS_GROUP, 106, 130, 24, 12),
    GroupBox("B&uttons", IDD_BUTTONSFRAME, 144, 74, 125, 42, WS_GROUP),
    AutoRadioButton("None", IDD_NONE, 150, 88, 44, 12, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Two", IDD_TWO, 214, 88, 44, 12),
    AutoRadioButton("Three", IDD_THREE, 150, 100, 44, 12),
    AutoRadioButton("Four", IDD_FOUR, 214, 100, 44, 12),
    LText("Front:", IDD_FRONTLABEL, 144, 123, 24, 8),
    AutoCheckBox("Italics", IDD_FRONTITALICS, 168, 122, 34, 10),
    AutoCheckBox("BMPs", IDD_FRONTBMPS, 204, 122, 32, 10),
    AutoCheckBox("WAVs", IDD_FRONTWAVS, 238, 122, 34, 10),
    LText("Back:", IDD_BACKLABEL, 144, 139, 24, 8),
    AutoCheckBox("Italics", IDD_BACKITALICS, 168, 138, 34, 10),
    AutoCheckBox("BMPs", IDD_BACKBMPS, 204, 138, 32, 10),
    AutoCheckBox("WAVs", IDD_BACKWAVS, 238, 138, 34, 10),
    DefPushButton("OK", IDOK, 6, 160, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 66, 160, 50, 14),
    PushButton("Help", IDD_SETUPHELP, 230, 160, 50, 14),
};

template <size_t N>
constexpr int Count(const DLGITEMDEF (&)[N]) {
    return int(N);
}

}  // namespace

const DLGTEMPLATEDEF kCardsEditTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 204, 132, "Cards Edit", "MS Sans Serif", 8,
    kCardsEditItems, Count(kCardsEditItems), nullptr, nullptr,
};

const DLGTEMPLATEDEF kEditCardTemplate = {
    WS_POPUP | WS_CAPTION, 0, 0, 150, 76, "Edit card (simple)", "MS Sans Serif", 8,
    kEditCardItems, Count(kEditCardItems), nullptr, nullptr,
};

const DLGTEMPLATEDEF kEditItemTemplate = {
    WS_POPUP | WS_CAPTION, 0, 0, 262, 134, "Edit card (complex)", "MS Sans Serif", 8,
    kEditItemItems, Count(kEditItemItems), nullptr, nullptr,
};

const DLGTEMPLATEDEF kCardsSetupTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 286, 180, "Cards Setup", "MS Sans Serif", 8,
    kCardsSetupItems, Count(kCardsSetupItems), nullptr, nullptr,
};
// clang-format on
