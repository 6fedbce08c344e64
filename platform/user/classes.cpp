// Window classes: registration, lookup and the class words.
#include <strings.h>

#include <list>

#include "user/core.h"
#include "win16/kernel.h"

namespace user {

namespace {
// Keeps the registered window classes in one list and finds them by name, ignoring case, or by
// atom. RegisterClass copies the caller's WNDCLASS into a record of its own; later calls reach
// that record through FindClass or through a window's cls pointer. Windows of a class share the
// record, so a class word set through one window is read back through the others. UnregisterClass
// leaves a record in place while its window count is above zero.
std::list<WindowClass> classes;  // a list: WindowClass pointers held by windows stay valid
ATOM next_atom = 0xC000;
}  // namespace

WindowClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    for (WindowClass& c : classes) {
        // A small integer in place of the pointer is an atom and must never reach strcasecmp,
        // which would read from that address.
        if (IS_INTRESOURCE(name)) {
            if (c.atom == ATOM(uintptr_t(name))) return &c;
        } else if (strcasecmp(c.name.c_str(), name) == 0) {
            return &c;
        }
    }
    return nullptr;
}

void ClearClasses() { classes.clear(); }

}  // namespace user

using namespace user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    // Names differing only in case count as duplicates: "edit" is refused once "EDIT" is
    // registered.
    if (!wc->lpszClassName[0] || FindClass(wc->lpszClassName)) return 0;
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0) return 0;
    WindowClass c;
    c.atom = next_atom++;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName)) {
            c.menu_number = uintptr_t(wc->lpszMenuName);
        } else {
            c.menu_name = wc->lpszMenuName;
        }
    }
    c.extra.assign(size_t(wc->cbClsExtra), 0);
    c.window_extra = wc->cbWndExtra;
    classes.push_back(std::move(c));
    return classes.back().atom;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        // Comparing addresses lets FindClass decide the match, so a name and an atom both work
        // here.
        if (&*it != FindClass(name)) continue;
        if (it->windows > 0) return FALSE;  // windows of the class still exist
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* wc) {
    WindowClass* c = FindClass(name);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = int16_t(c->extra.size());
    wc->cbWndExtra = int16_t(c->window_extra);
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // The menu and class names point into the record's own strings and are valid only as long as
    // the class stays registered.
    wc->lpszMenuName = c->menu_number ? MAKEINTRESOURCE(c->menu_number)
                                      : (c->menu_name.empty() ? nullptr : c->menu_name.c_str());
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Find(hwnd);
    if (!w || !w->cls || !buffer || size <= 0) return 0;
    // A name that does not fit is cut, and the length returned is that of the copy: "Button" with
    // size 5 gives "Butt" and 4.
    lstrcpyn(buffer, w->cls->name.c_str(), size);
    return lstrlen(buffer);
}

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WindowClass* c = w->cls;
    switch (index) {
    case GCW_HBRBACKGROUND: return c->background;
    case GCW_HCURSOR: return c->cursor;
    case GCW_HICON: return c->icon;
    case GCW_STYLE: return WORD(c->style);
    default:
        // Both bytes of the word must lie in the extra area: with 4 extra bytes, index 2 is the
        // last accepted and index 3 yields 0.
        if (index >= 0 && size_t(index) + 2 <= c->extra.size()) {
            return WORD(c->extra[size_t(index)] | (c->extra[size_t(index) + 1] << 8));
        }
        return 0;
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WindowClass* c = w->cls;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND: c->background = value; break;
    case GCW_HCURSOR: c->cursor = value; break;
    case GCW_HICON: c->icon = value; break;
    case GCW_STYLE: c->style = value; break;
    default:
        if (index >= 0 && size_t(index) + 2 <= c->extra.size()) {
            // The low byte goes first, as GetClassWord reads it: 0x1234 is stored as 0x34, 0x12.
            c->extra[size_t(index)] = BYTE(value & 0xFF);
            c->extra[size_t(index) + 1] = BYTE(value >> 8);
        }
        break;
    }
    return old;
}
