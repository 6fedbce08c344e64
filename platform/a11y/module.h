// The bridge is a module of its own (libwin16_a11y.so), loaded only when the session has an
// accessibility bus, so that GLib, ATK and atk-bridge cost nothing without one. Its one exported
// function gives the loader this table of the a11y.h calls. The program and the module each have a C++
// runtime of their own, so the table and what it lends carry C types alone: pointers, numbers, structs
// of them.
#pragma once

#include "a11y/a11y.h"

namespace a11y {

struct BridgeTable {
    bool (*start)(const Host* host);
    void (*stop)();
    int (*before_wait)(int timeout_ms);
    void (*after_wait)();
    void (*created)(HWND hwnd);
    void (*destroyed)(HWND hwnd);
    void (*shown)(HWND hwnd, bool visible);
    void (*focused)(HWND hwnd);
    void (*activated)(HWND hwnd);
    void (*text_changed)(HWND hwnd);
    void (*selection_changed)(HWND hwnd);
    void (*state_changed)(HWND hwnd);
    void (*alert_shown)(HWND hwnd);
    void (*menu_selected)(HWND owner, HMENU menu, int index);
    void (*text_drawn)(HWND hwnd, const char* text, int length);
    void (*paint_begun)(HWND hwnd);
    bool (*key_offered)(const Key* key);
    void (*items_changed)(HWND list);
    void (*caret_moved)(HWND hwnd);
    void (*host_focus_changed)(bool focused);
};

}  // namespace a11y

// The module's entry: its table.
extern "C" const a11y::BridgeTable* win16_a11y_bridge();
