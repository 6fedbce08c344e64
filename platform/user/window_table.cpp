// The window table: handles, the desktop at the root of the window tree, and walks over the tree.
#include <map>
#include <memory>

#include "user/core.h"

namespace user {

namespace {
std::map<HWND, std::unique_ptr<Window>> windows;
HWND next_handle = 0x0100;
HWND desktop = 0;

bool IsSpecialHandle(HWND h) { return h < 0x0100 || h >= 0xFFF0; }
}  // namespace

Window* Find(HWND hwnd) {
    if (hwnd == 0 || IsSpecialHandle(hwnd)) return nullptr;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

Window* NewWindow() {
    // Handles are not reused until the counter wraps, so a stale handle stays refused for long.
    for (int tries = 0; tries < 0x10000; ++tries) {
        HWND h = next_handle++;
        if (next_handle >= 0xFFF0) next_handle = 0x0100;
        if (IsSpecialHandle(h) || windows.count(h)) continue;
        auto w = std::make_unique<Window>();
        w->hwnd = h;
        Window* raw = w.get();
        windows[h] = std::move(w);
        return raw;
    }
    return nullptr;
}

void FreeWindow(HWND hwnd) { windows.erase(hwnd); }

void ClearWindows() {
    windows.clear();
    desktop = 0;
}

Window* Desktop() {
    if (desktop) return Find(desktop);
    Window* w = NewWindow();
    if (!w) return nullptr;
    desktop = w->hwnd;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->created = true;
    return w;
}

HWND DesktopHandle() {
    Window* d = Desktop();
    return d ? d->hwnd : 0;
}

bool IsTopLevel(const Window* w) { return w && w->parent != 0 && w->parent == desktop; }

Window* TopLevelOf(Window* w) {
    while (w && w->parent && w->parent != desktop) w = Find(w->parent);
    return w && w->hwnd != desktop ? w : nullptr;
}

void CollectTree(Window* root, std::vector<HWND>* out) {
    if (!root) return;
    out->push_back(root->hwnd);
    for (HWND c : root->children) CollectTree(Find(c), out);
}

}  // namespace user

// ---- Public calls over the table ----
using namespace user;

BOOL IsWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->hwnd != DesktopHandle() && w->created;
}

HWND GetDesktopWindow() { return DesktopHandle(); }
