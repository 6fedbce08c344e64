// Resources: each program declares its menus, accelerators, dialog templates, strings, bitmaps and icons
// in C++ tables and hands them to the platform when it starts (RunWin16Program or the test harness).
// Names are strings, matched without regard to case, or numbers made with MAKEINTRESOURCE.
#pragma once

#include "types.h"
#include "user.h"

// Menu template, flat, as the binary form lays it out: an item with MF_POPUP opens a popup whose items
// follow; MF_END marks the last item of a level (of the bar, too).
struct MENUITEMDEF {
    UINT flags;  // MF_POPUP, MF_END, MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_HELP, MF_MENUBREAK ...
    UINT id;
    LPCSTR text;
};

// Accelerator entry: flags FVIRTKEY (key is a virtual key, else a character code), FSHIFT, FCONTROL,
// FALT, FNOINVERT.
struct ACCELDEF {
    BYTE flags;
    WORD key;
    WORD cmd;
};

// Dialog item: the style is used as given plus WS_CHILD; the helpers below add what the resource
// compiler's statements add (WS_VISIBLE and the statement's usual styles).
struct DLGITEMDEF {
    LPCSTR classname;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" or a registered class
    LPCSTR text;
    int16_t id;
    int16_t x, y, cx, cy;  // dialog units
    DWORD style;
};

struct DLGTEMPLATEDEF {
    DWORD style;           // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME ...
    int16_t x, y, cx, cy;  // dialog units
    LPCSTR caption;
    LPCSTR font;  // face name, e.g. "MS Sans Serif"; null: the system font
    int16_t pointsize;
    const DLGITEMDEF* items;
    int count;
    LPCSTR classname;  // null: the dialog class
    LPCSTR menu;       // null: no menu
};

struct MENURESDEF {
    LPCSTR name;
    const MENUITEMDEF* items;
    int count;
};
struct ACCELRESDEF {
    LPCSTR name;
    const ACCELDEF* items;
    int count;
};
struct DIALOGRESDEF {
    LPCSTR name;
    const DLGTEMPLATEDEF* dialog;
};
struct STRINGRESDEF {
    UINT id;
    LPCSTR text;
};
// A bitmap or icon: the bytes of a BMP file (an icon's colour (255,0,255) is transparent).
struct IMAGERESDEF {
    LPCSTR name;
    const unsigned char* bytes;
    size_t size;
};

struct RESOURCETABLE {
    const MENURESDEF* menus;
    int menucount;
    const ACCELRESDEF* accelerators;
    int accelcount;
    const DIALOGRESDEF* dialogs;
    int dialogcount;
    const STRINGRESDEF* strings;
    int stringcount;
    const IMAGERESDEF* bitmaps;
    int bitmapcount;
    const IMAGERESDEF* icons;
    int iconcount;
};

// Makes the table the resources of the process's one instance (replacing any earlier table).
void RegisterResources(const RESOURCETABLE* table);
const RESOURCETABLE* GetRegisteredResources();

// ---- Dialog item statements, with the styles the resource compiler gives them ----------------------------
constexpr DWORD kItemBase = WS_CHILD | WS_VISIBLE;
constexpr DLGITEMDEF DialogItem(LPCSTR classname, LPCSTR text, int id, int x, int y, int cx, int cy, DWORD style) {
    return {classname, text, int16_t(id), int16_t(x), int16_t(y), int16_t(cx), int16_t(cy), kItemBase | style};
}
constexpr DLGITEMDEF LText(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("STATIC", text, id, x, y, cx, cy, SS_LEFT | WS_GROUP | extra);
}
constexpr DLGITEMDEF CText(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("STATIC", text, id, x, y, cx, cy, SS_CENTER | WS_GROUP | extra);
}
constexpr DLGITEMDEF RText(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("STATIC", text, id, x, y, cx, cy, SS_RIGHT | WS_GROUP | extra);
}
constexpr DLGITEMDEF PushButton(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF DefPushButton(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF CheckBox(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_CHECKBOX | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF AutoCheckBox(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF RadioButton(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_RADIOBUTTON | extra);
}
constexpr DLGITEMDEF AutoRadioButton(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_AUTORADIOBUTTON | extra);
}
constexpr DLGITEMDEF GroupBox(LPCSTR text, int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("BUTTON", text, id, x, y, cx, cy, BS_GROUPBOX | extra);
}
constexpr DLGITEMDEF EditText(int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("EDIT", "", id, x, y, cx, cy, ES_LEFT | WS_BORDER | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF ListBox(int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("LISTBOX", "", id, x, y, cx, cy, LBS_NOTIFY | WS_BORDER | extra);
}
constexpr DLGITEMDEF ComboBox(int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("COMBOBOX", "", id, x, y, cx, cy, CBS_SIMPLE | WS_TABSTOP | extra);
}
constexpr DLGITEMDEF ScrollBar(int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return DialogItem("SCROLLBAR", "", id, x, y, cx, cy, SBS_HORZ | extra);
}
// CONTROL statement: class and style as given, plus WS_CHILD and WS_VISIBLE.
constexpr DLGITEMDEF Control(LPCSTR text, int id, LPCSTR classname, DWORD style, int x, int y, int cx, int cy) {
    return DialogItem(classname, text, id, x, y, cx, cy, style);
}
