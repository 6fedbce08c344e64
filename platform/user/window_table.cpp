// The windows in USER's handle table, the desktop at the root of the window tree, and walks over the tree.
#include <memory>

#include "user/core.h"
#include "user/user_objects.h"

namespace user {

namespace {
// Keeps Window records in the shared handle table and ties them into a tree under one desktop
// window, which is made the first time it is asked for. Parents and children are stored as
// handles, so walks look up each step and pass over freed windows. ClearWindows also forgets the
// desktop, so a later call makes a new one.
HWND desktop = 0;
}  // namespace

Window* Find(HWND hwnd) { return FindUserObjectOf<Window>(hwnd); }

Window* NewWindow() {
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    HWND h = AddUserObject(std::move(w));
    // On failure the object is already destroyed, so the raw pointer is not touched before this
    // test.
    if (!h) return nullptr;
    raw->hwnd = h;
    return raw;
}

void FreeWindow(HWND hwnd) { RemoveUserObject(hwnd, ObjectKind::Window); }

void ClearWindows() {
    RemoveUserObjects(ObjectKind::Window);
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
