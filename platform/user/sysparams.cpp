// System colours (defaults, WIN.INI [colors], SetSysColors), their brushes, and the system metrics.
#include <cstdio>
#include <cstdlib>

#include "gdi/surface.h"
#include "kernel/profile_store.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

namespace {
// Windows 3.1's default scheme on a 16-colour display.
const COLORREF kDefaultColors[COLOR_COUNT] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND (the desktop)
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

// The WIN.INI [colors] key of each index.
const char* const kProfileKeys[COLOR_COUNT] = {
    "Scrollbar",    "Background",        "ActiveTitle",   "InactiveTitle", "Menu",         "Window",
    "WindowFrame",  "MenuText",          "WindowText",    "TitleText",     "ActiveBorder", "InactiveBorder",
    "AppWorkspace", "Hilight",           "HilightText",   "ButtonFace",    "ButtonShadow", "GrayText",
    "ButtonText",   "InactiveTitleText", "ButtonHilight",
};

// Meaningful once loaded is true, so code that reads or changes an entry calls EnsureLoaded first.
COLORREF colors[COLOR_COUNT];
// Made on demand by GetSysColorBrush and owned here; 0 means not made yet. A brush must be dropped
// whenever its colour changes, or painting would go on with the old one.
HBRUSH brushes[COLOR_COUNT];
bool loaded = false;

// Fills in the defaults on first use, so colours can be asked for even before Startup has read the
// profile.
void EnsureLoaded() {
    if (loaded) return;
    for (int i = 0; i < COLOR_COUNT; ++i) colors[i] = kDefaultColors[i];
    loaded = true;
}

// "r g b", three numbers from 0 to 255; anything else leaves the colour as it was.
bool ParseColor(const char* text, COLORREF* out) {
    // Numbers are gathered here first, so a text that fails halfway leaves *out untouched.
    int parts[3];
    const char* p = text;
    for (int& part : parts) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        // strtol would accept a sign, and would give 0 for a missing number; asking for a digit
        // first rejects "-5" as well as "0 0".
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (v < 0 || v > 255) return false;
        part = int(v);
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    // Text after the third number spoils the whole value: "0 0 128" and "0,0,128" are accepted, "0
    // 0 128 5" is not.
    if (*p) return false;
    *out = RGB(parts[0], parts[1], parts[2]);
    return true;
}

// Deletes the cached brush, which also ends handles given out earlier. The zeroed slot makes the
// next GetSysColorBrush create a new one in the current colour.
void DropBrush(int index) {
    if (brushes[index]) DeleteObject(brushes[index]);
    brushes[index] = 0;
}
}  // namespace

void LoadSysColorsFromProfile() {
    // Forces the defaults back in before the profile is read, so a key that is missing or
    // malformed ends up with its default and not with a colour set earlier.
    loaded = false;
    EnsureLoaded();
    const kernel::IniText& win_ini = kernel::ProfileOf("WIN.INI");  // read once for all the keys
    for (int i = 0; i < COLOR_COUNT; ++i) {
        std::string found;
        char value[64] = "";
        // Copies at most 63 characters and the ending zero. When the key is not found, value stays
        // empty and the default remains.
        if (win_ini.Find("colors", kProfileKeys[i], &found)) lstrcpyn(value, found.c_str(), sizeof value);
        COLORREF c;
        if (value[0] && ParseColor(value, &c)) colors[i] = c;
        DropBrush(i);
    }
}

void ReleaseSysBrushes() {
    for (int i = 0; i < COLOR_COUNT; ++i) DropBrush(i);
}

}  // namespace user

using namespace user;

COLORREF GetSysColor(int index) {
    EnsureLoaded();
    // An index out of range gives 0, which cannot be told from black.
    return index >= 0 && index < COLOR_COUNT ? colors[index] : 0;
}

void SetSysColors(int count, const int* indexes, const COLORREF* values) {
    if (!indexes || !values || count <= 0) return;
    EnsureLoaded();
    for (int i = 0; i < count; ++i) {
        int index = indexes[i];
        // A bad index is skipped and the remaining pairs still take effect.
        if (index < 0 || index >= COLOR_COUNT) continue;
        // Keeps the three colour bytes and drops the high byte, which in a COLORREF can carry a
        // palette flag: 0x020000FF is stored as 0x0000FF.
        colors[index] = values[i] & 0xFFFFFF;
        DropBrush(index);
    }
    // Sent after the whole batch is stored, so a handler that asks for several colours sees the
    // new set and not a mixture. The loop runs over a returned list and goes to top-level windows
    // alone.
    for (HWND t : TopLevelWindows()) SendMessage(t, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateWholeWindow(Desktop(), true);
}

// The brush belongs to the cache: callers must not delete it, and should ask again after a colour
// change, since the old handle is then gone.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT) return 0;
    EnsureLoaded();
    if (!brushes[index]) brushes[index] = CreateSolidBrush(colors[index]);
    return brushes[index];
}

// The screen size is read from the current surface on each call, so it follows a resize; the other
// metrics are constants.
int GetSystemMetrics(int index) {
    const gdi::Surface& screen = gdi::Screen();
    switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return screen.width;
    // The 20 is the SM_CYCAPTION height, so the two must change together: a screen 768 high leaves
    // 748.
    case SM_CYFULLSCREEN: return screen.height - 20;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    // Unknown indexes give 0, the same as metrics that really are 0.
    default: return 0;
    }
}
