// Relations between windows: parents, owners, siblings, searches and enumeration.
#include <strings.h>

#include <algorithm>

#include "user/core.h"
#include "user/user_internal.h"

namespace user {

// Answers how windows relate from the parent, owner and child list in each Window, and lets
// SetParent move a child. GetParent gives a child's parent but another window's owner. The two
// list functions hand out copies, so searches and enumerations hold up when a callback creates,
// destroys or restacks windows.
std::vector<HWND> TopLevelWindows() {
    Window* d = Desktop();
    return d ? d->children : std::vector<HWND>();
}

std::vector<HWND> ChildWindows(HWND parent) {
    Window* p = Find(parent);
    return p ? p->children : std::vector<HWND>();
}

}  // namespace user

using namespace user;

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (w->style & WS_CHILD) return w->parent;
    return w->owner;
}

HWND SetParent(HWND child, HWND parent) {
    Window* w = Find(child);
    Window* p = parent ? Find(parent) : Desktop();
    // Moving a window under itself or one of its descendants would close the tree into a loop.
    if (!w || !p || !(w->style & WS_CHILD) || p == w || IsChild(child, parent)) return 0;
    HWND old = w->parent;
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Hidden while still under the old parent, so the area it leaves there is repainted; SW_SHOWNA
    // later shows it again without activation.
    if (visible) ShowWindow(child, SW_HIDE);
    if (Window* op = Find(old)) {
        auto& list = op->children;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    }
    w->parent = p->hwnd;
    p->children.insert(p->children.begin(), child);
    if (visible) ShowWindow(child, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT rel) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Answered before the parent is looked up, so they also work for the desktop, which has none.
    if (rel == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (rel == GW_OWNER) return (w->style & WS_CHILD) ? 0 : w->owner;
    Window* p = Find(w->parent);
    if (!p) return 0;
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return 0;
    switch (rel) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? Find(hwnd) : Desktop();
    return w && !w->children.empty() ? w->children.front() : 0;
}

HWND GetNextWindow(HWND hwnd, UINT rel) { return GetWindow(hwnd, rel); }

HWND FindWindow(LPCSTR classname, LPCSTR title) {
    for (HWND t : TopLevelWindows()) {
        Window* w = Find(t);
        if (!w || w->destroying) continue;
        // A class given as an atom is compared by number, one given by name without regard to
        // case.
        if (classname && !(w->cls && (IS_INTRESOURCE(classname) ? w->cls->atom == ATOM(uintptr_t(classname))
                                                                : strcasecmp(w->cls->name.c_str(), classname) == 0))) {
            continue;
        }
        // Compared exactly with the stored text; no WM_GETTEXT is sent.
        if (title && w->text != title) continue;
        return t;
    }
    return 0;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    // Climbs through WS_CHILD windows only, so a popup is no child of its owner, nor a top-level
    // window of the desktop.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL EnumWindows(BOOL (*proc)(HWND, LPARAM), LPARAM lparam) {
    if (!proc) return FALSE;
    for (HWND t : TopLevelWindows()) {
        // The list is a copy, so a window destroyed by an earlier callback is skipped here.
        if (IsWindow(t) && !proc(t, lparam)) return FALSE;
    }
    return TRUE;
}

namespace {
bool EnumChildren(HWND parent, BOOL (*proc)(HWND, LPARAM), LPARAM lparam) {
    for (HWND c : ChildWindows(parent)) {
        if (!IsWindow(c)) continue;
        if (!proc(c, lparam)) return false;
        // Each window comes before its descendants, and a false from the callback ends the walk at
        // every level. If the callback destroyed this window, its list comes back empty.
        if (!EnumChildren(c, proc, lparam)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, BOOL (*proc)(HWND, LPARAM), LPARAM lparam) {
    if (!proc || !Find(parent)) return FALSE;
    return EnumChildren(parent, proc, lparam) ? TRUE : FALSE;
}
