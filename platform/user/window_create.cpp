// Creating and destroying windows, with the messages Windows sends on the way.
#include <algorithm>

#include "a11y/a11y.h"
#include "gdi/surface.h"
#include "user/core.h"
#include "user/user_internal.h"

namespace user {
namespace {
// Creates windows and takes them down, with messages sent in a fixed order around the changes to
// the window tree. CreateWindowEx checks class and parent, fills and links a Window, and only then
// sends the creation messages and shows it. DestroyWindow hides the window, then walks its tree
// twice: WM_DESTROY from the top down, WM_NCDESTROY and freeing from the bottom up. Handlers may
// destroy the window at nearly every step, hence the repeated lookups by handle. The counter here
// lasts between calls and staggers default positions until ResetCascade.
int cascade = 0;

// For windows other than children, the front of the list is the top of the stack. A topmost window
// goes to the very front, another one just behind the leading topmost ones: with A and B topmost
// and C not, the list becomes A, B, new, C.
void InsertIntoParent(Window* parent, Window* w) {
    auto& list = parent->children;
    if (w->style & WS_CHILD) {
        list.push_back(w->hwnd);  // children keep their creation order (the dialog tab order)
        return;
    }
    auto pos = list.begin();
    if (!(w->exstyle & WS_EX_TOPMOST)) {
        while (pos != list.end()) {
            Window* o = Find(*pos);
            if (!o || !(o->exstyle & WS_EX_TOPMOST)) break;
            ++pos;
        }
    }
    list.insert(pos, w->hwnd);
}

// Sends WM_DESTROY to a window and then to its children, first to last.
void SendDestroy(Window* w) {
    HWND h = w->hwnd;
    // Set on children too, so a DestroyWindow call for one of them from a handler returns at once
    // and starts no second teardown.
    w->destroying = true;
    SendTo(w, WM_DESTROY, 0, 0);
    w = Find(h);
    if (!w) return;
    // Walks a copy, as a handler may destroy or move children and so change the list; each handle
    // is looked up before use.
    for (HWND c : std::vector<HWND>(w->children)) {
        Window* child = Find(c);
        if (child) SendDestroy(child);
    }
}

// Frees the children, then the window: WM_NCDESTROY goes last to the window itself.
void FreeTree(Window* w) {
    HWND h = w->hwnd;
    for (HWND c : std::vector<HWND>(w->children)) {
        Window* child = Find(c);
        if (child) FreeTree(child);
    }
    w = Find(h);
    if (!w) return;
    SendTo(w, WM_NCDESTROY, 0, 0);
    w = Find(h);
    if (!w) return;
    // Dropped only after WM_NCDESTROY has returned, so the procedure can still use its state while
    // handling that message.
    w->state.reset();
    if (Window* p = Find(w->parent)) {
        auto& list = p->children;
        list.erase(std::remove(list.begin(), list.end(), h), list.end());
    }
    KillTimersOf(h);
    ForgetWindowScrollBars(h);
    DropMessagesFor(h);
    CaretWindowGone(h);
    // A menu goes with its window, unless SetMenu has detached it before.
    if (w->menu && !(w->style & WS_CHILD)) DestroyMenu(w->menu);
    if (w->cls) w->cls->windows--;
    FreeWindow(h);
}
}  // namespace

void ResetCascade() { cascade = 0; }

}  // namespace user

using namespace user;

HWND CreateWindow(LPCSTR classname, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu_or_id, HINSTANCE inst, void* param) {
    return CreateWindowEx(0, classname, title, style, x, y, width, height, parent, menu_or_id, inst, param);
}

HWND CreateWindowEx(DWORD exstyle, LPCSTR classname, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param) {
    WindowClass* cls = FindClass(classname);
    if (!cls) return 0;
    Window* desktop = Desktop();
    if (!desktop) return 0;
    Window* parent_window = desktop;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parent_window = Find(parent);
        // A parent already being destroyed takes no new children, which its teardown could miss.
        if (!parent_window || parent_window == desktop || parent_window->destroying) return 0;
    } else if (parent) {
        Window* o = Find(parent);
        if (!o) return 0;
        Window* top = TopLevelOf(o);
        owner = top ? top->hwnd : 0;
    }
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (overlapped) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    const gdi::Surface& screen = gdi::Screen();
    const int kDefault = CW_USEDEFAULT;
    if (overlapped) {
        // Compared as 16 bits, so 0x8000 matches whether it comes in as 32768 or as -32768.
        if (int16_t(x) == kDefault) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            // The given y is ignored along with x. The offsets start over after eight windows:
            // with a step of 24 they run 0, 24, up to 168, then 0 again.
            x = y = step * (cascade++ % 8);
        }
        if (int16_t(width) == kDefault) {
            width = screen.width * 3 / 4;
            height = screen.height * 3 / 4;
        }
    } else {
        if (int16_t(x) == kDefault) x = y = 0;
        if (int16_t(width) == kDefault) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    Window* w = NewWindow();
    if (!w) return 0;
    HWND h = w->hwnd;
    // These bits are held back from the record until the end, so the creation messages meet a
    // hidden window of normal size, and ShowWindow finds something to change. CREATESTRUCT still
    // carries the full style.
    DWORD show_state = style & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->cls = cls;
    cls->windows++;
    w->proc = cls->proc;
    w->style = style & ~show_state;
    w->exstyle = exstyle;
    w->parent = parent_window->hwnd;
    w->owner = owner;
    w->instance = inst;
    w->extra.assign(size_t(cls->window_extra), 0);
    w->rect = PlacementRect(x, y, width, height);
    w->client = w->rect;
    // One argument has two meanings: the id of a child, or the menu of another window. Without a
    // menu given, the class's menu is loaded, by number before name.
    if (style & WS_CHILD) {
        w->id = menu_or_id;
    } else if (menu_or_id) {
        w->menu = menu_or_id;
    } else if (cls->menu_number) {
        w->menu = LoadMenu(cls->instance ? cls->instance : inst, MAKEINTRESOURCE(cls->menu_number));
    } else if (!cls->menu_name.empty()) {
        w->menu = LoadMenu(cls->instance ? cls->instance : inst, cls->menu_name.c_str());
    }
    InsertIntoParent(parent_window, w);
    // Linked and marked before the first message, so handlers can already find the window and
    // IsWindow accepts it.
    w->created = true;

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.cx = int16_t(w->rect.right - w->rect.left);
    cs.cy = int16_t(w->rect.bottom - w->rect.top);
    cs.x = w->rect.left;
    cs.y = w->rect.top;
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = classname;
    cs.dwExStyle = exstyle;

    if (overlapped || (style & WS_THICKFRAME)) {
        MinMaxInfo(w);  // WM_GETMINMAXINFO comes first, as in Windows
        if (!Find(h)) return 0;
    }
    // A zero answer refuses the window; DestroyWindow does nothing if the handler has destroyed it
    // already.
    if (!SendTo(w, WM_NCCREATE, 0, LPARAM(&cs))) {
        DestroyWindow(h);
        return 0;
    }
    if (!Find(h)) return 0;
    RecalcClient(w);
    if (!Find(h)) return 0;
    if (SendTo(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!(w = Find(h))) return 0;
    SendTo(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = Find(h))) return 0;
    SendTo(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    if (!(w = Find(h))) return 0;
    if ((style & WS_CHILD) && !(exstyle & WS_EX_NOPARENTNOTIFY)) {
        SendTo(parent_window, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(h, w->id));
        if (!Find(h)) return 0;
    }
    a11y::Created(h);
    if (show_state & WS_VISIBLE) {
        int cmd = (show_state & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                  : (show_state & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                               : SW_SHOW;
        ShowWindow(h, cmd);
    } else if (show_state & WS_MAXIMIZE) {
        // Maximized but hidden: the rectangle is saved for a later Restore, and the window takes
        // its full size without being shown.
        w->normal = w->rect;
        w->style |= WS_MAXIMIZE;
        PlaceWindow(w, MaximizedRect(w), SIZE_MAXIMIZED, false);
    }
    return Find(h) ? h : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w == Desktop()) return FALSE;
    if (w->destroying) return TRUE;
    // Set before anything is sent, so a nested call for the same window ends at the test above.
    w->destroying = true;
    a11y::Destroyed(hwnd);
    // Owned windows go first.
    if (!(w->style & WS_CHILD)) {
        for (HWND t : TopLevelWindows()) {
            Window* o = Find(t);
            if (o && o->owner == hwnd) DestroyWindow(t);
        }
    }
    if (!(w = Find(hwnd))) return TRUE;
    if (w->style & WS_VISIBLE) {
        // Everything the window and its children showed is uncovered now.
        RectList uncovered = IsShowing(w) ? AreaOnScreen(w) : RectList();
        // The area is measured while the window still counts as visible, and invalidated once it
        // no longer does.
        w->style &= ~WS_VISIBLE;
        InvalidateScreen(uncovered);
    }
    LeaveWindow(w);
    if (!(w = Find(hwnd))) return TRUE;
    if ((w->style & WS_CHILD) && !(w->exstyle & WS_EX_NOPARENTNOTIFY)) {
        if (Window* p = Find(w->parent)) SendTo(p, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    }
    if (!(w = Find(hwnd))) return TRUE;
    SendDestroy(w);
    if ((w = Find(hwnd))) FreeTree(w);
    return TRUE;
}
