// Where windows lie: screen and client rectangles, the visible region, the frame's layout.
#include <algorithm>

#include "user/look/look.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "gdi/surface.h"

namespace user {

namespace {
// Converts window positions to screen coordinates, works out which parts of a window can be seen,
// and carries out moves and size changes. A window's rect and client are both relative to its
// parent's client area, so screen positions come from walking up the parents to the desktop, which
// has none. Children are listed topmost first, and both clipping and hit testing depend on that
// order. PlaceWindow ties the parts together: it lets the window adjust the request, recomputes
// the client area, invalidates what changed and reports the outcome.
RECT ScreenRect() {
    const gdi::Surface& s = gdi::Screen();
    return MakeRect(0, 0, s.width, s.height);
}

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
}  // namespace

// Adds the client offsets up to, but not including, the desktop. A child with its client at (10,
// 20) in a top-level window whose client is at (100, 50) gives (110, 70).
POINT ClientOriginOnScreen(const Window* w) {
    int x = 0, y = 0;
    for (const Window* cur = w; cur && cur->parent; cur = Find(cur->parent)) {
        x += cur->client.left;
        y += cur->client.top;
    }
    return POINT{int16_t(x), int16_t(y)};
}

RECT WindowRectOnScreen(const Window* w) {
    if (!w) return MakeRect(0, 0, 0, 0);
    POINT o = w->parent ? ClientOriginOnScreen(Find(w->parent)) : POINT{0, 0};
    return OffsetBy(w->rect, o.x, o.y);
}

RECT ClientRectOnScreen(const Window* w) {
    if (!w) return MakeRect(0, 0, 0, 0);
    POINT o = w->parent ? ClientOriginOnScreen(Find(w->parent)) : POINT{0, 0};
    return OffsetBy(w->client, o.x, o.y);
}

// A minimized ancestor hides what is inside it, but a window that is minimized itself still shows,
// as its icon.
bool IsShowing(const Window* w) {
    for (const Window* cur = w; cur; cur = cur->parent ? Find(cur->parent) : nullptr) {
        if (!(cur->style & WS_VISIBLE)) return false;
        if (cur != w && (cur->style & WS_MINIMIZE)) return false;
        if (!cur->parent) break;
    }
    return w != nullptr;
}

namespace {
// Starts from the window or client rectangle cut to the screen, then walks up the parents, keeping
// what lies in each client area and taking away the siblings on top at each level. The walk stops
// early once nothing is left.
RectList VisibleArea(const Window* w, bool whole, bool without_children) {
    RectList area;
    if (!IsShowing(w)) return area;
    RECT base = whole ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    area.Add(IntersectionOf(base, ScreenRect()));
    const Window* cur = w;
    while (cur->parent && !area.Empty()) {
        const Window* p = Find(cur->parent);
        if (!p) break;
        if (p->parent) area.Intersect(ClientRectOnScreen(p));
        // A child is clipped by the siblings above it only with WS_CLIPSIBLINGS (a group box must not
        // hide the controls lying on it); top-level windows always are.
        bool clip_siblings = !(cur->style & WS_CHILD) || (cur->style & WS_CLIPSIBLINGS);
        // Siblings listed before this window lie above it, so the loop ends on reaching the window
        // itself.
        for (HWND s : p->children) {
            if (s == cur->hwnd || !clip_siblings) break;
            const Window* sib = Find(s);
            if (sib && (sib->style & WS_VISIBLE)) area.Subtract(WindowRectOnScreen(sib));
        }
        cur = p;
    }
    if (without_children && !(w->style & WS_MINIMIZE)) {
        for (HWND c : w->children) {
            const Window* child = Find(c);
            if (child && (child->style & WS_VISIBLE)) area.Subtract(WindowRectOnScreen(child));
        }
    }
    return area;
}
}  // namespace

// Leaves out visible children: the part that belongs to the window itself.
RectList VisibleRegion(const Window* w, bool whole) { return VisibleArea(w, whole, true); }

// Frame and children included: what the window and its contents show together.
RectList ShownRegion(const Window* w) { return VisibleArea(w, true, false); }

// Negative sizes count as 0. A left edge of 32000 with a width of 2000 ends at 32767, so the
// window becomes 767 wide.
RECT PlacementRect(int x, int y, int width, int height) {
    // Coordinates are 16-bit: keep the rectangle inside that range instead of letting it wrap.
    auto clamp = [](long v) { return int(std::max(-32768L, std::min(32767L, v))); };
    int left = clamp(x), top = clamp(y);
    return MakeRect(left, top, clamp(long(left) + std::max(width, 0)), clamp(long(top) + std::max(height, 0)));
}

// Clipped by the ancestors' client areas only; siblings, visibility and the screen's edges are not
// considered.
RectList AreaOnScreen(const Window* w) {
    RectList area(WindowRectOnScreen(w));
    for (const Window* p = Find(w->parent); p && p->parent; p = Find(p->parent)) area.Intersect(ClientRectOnScreen(p));
    return area;
}

// Takes the frame off all sides, then caption and menu bar off the top, then the scroll bars off
// the right and bottom.
RECT DefaultClientRect(const Window* w, const RECT& wr) {
    if (w->style & WS_MINIMIZE) return wr;
    int f = look::FrameWidth(w->style, w->exstyle);
    RECT r = MakeRect(wr.left + f, wr.top + f, wr.right - f, wr.bottom - f);
    if (HasCaption(w->style)) r.top += GetSystemMetrics(SM_CYCAPTION);
    if (!(w->style & WS_CHILD) && w->menu) r.top += MenuBarHeight(w->menu, wr.right - wr.left);
    if (w->style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own frame gets an empty client area rather than an inverted one.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The rectangle goes into WM_NCCALCSIZE as the window's and comes back as the client's. It is
// stored only if the window survived the message.
void RecalcClient(Window* w) {
    RECT r = w->rect;
    SendTo(w, WM_NCCALCSIZE, 0, LPARAM(&r));
    if (Find(w->hwnd) == w) w->client = r;
}

// By default a maximized window hangs its frame over the edges: with a frame of 4 on a 640 by 480
// screen it is 648 by 488 at (-4, -4). For a child the parent's client area takes the screen's
// place. The window can change all of it in WM_GETMINMAXINFO.
MINMAXINFO MinMaxInfo(Window* w) {
    RECT screen = ScreenRect();
    Window* p = Find(w->parent);
    if (p && p->parent) screen = MakeRect(0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top);
    int f = look::FrameWidth(w->style & ~WS_MINIMIZE, w->exstyle);
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{int16_t(screen.right + 2 * f), int16_t(screen.bottom + 2 * f)};
    mmi.ptMaxPosition = POINT{int16_t(-f), int16_t(-f)};
    mmi.ptMinTrackSize = POINT{int16_t(GetSystemMetrics(SM_CXMINTRACK)), int16_t(GetSystemMetrics(SM_CYMINTRACK))};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    SendTo(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    return mmi;
}

RECT MaximizedRect(Window* w) {
    MINMAXINFO mmi = MinMaxInfo(w);
    return MakeRect(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y);
}

// The window's own old slot does not count as taken. With slots 0 and 2 in use by others, the
// result is 1.
void ArrangeIcon(Window* w) {
    // Icons sit in slots along the bottom of the screen, the first free slot from the left.
    Window* d = Desktop();
    int slot = 0;
    for (;; ++slot) {
        bool taken = false;
        for (HWND t : d->children) {
            Window* o = Find(t);
            if (o && o != w && (o->style & WS_MINIMIZE) && o->icon_slot == slot) taken = true;
        }
        if (!taken) break;
    }
    w->icon_slot = slot;
}

// The wanted rectangle is in the parent's client coordinates, and size_type is passed on as the
// wParam of WM_SIZE. Handlers may destroy the window, so the handle is checked after each message
// that is followed by more work.
void PlaceWindow(Window* w, const RECT& wanted, int size_type, bool redraw) {
    HWND h = w->hwnd;
    // The window hears of the change first and may adjust it.
    WINDOWPOS pos{h,
                  0,
                  wanted.left,
                  wanted.top,
                  int16_t(wanted.right - wanted.left),
                  int16_t(wanted.bottom - wanted.top),
                  UINT(SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0 : SWP_NOREDRAW))};
    if (pos.x == w->rect.left && pos.y == w->rect.top) pos.flags |= SWP_NOMOVE;
    if (pos.cx == w->rect.right - w->rect.left && pos.cy == w->rect.bottom - w->rect.top) pos.flags |= SWP_NOSIZE;
    SendTo(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    if (Find(h) != w) return;
    // Built from pos, not from wanted, so that changes made by the handler take effect.
    const RECT rect = PlacementRect(pos.x, pos.y, pos.cx, pos.cy);
    bool showing = IsShowing(w);
    // Where the window lay (children included): what a move may uncover.
    RectList old_area = showing ? AreaOnScreen(w) : RectList();
    // The old geometry has to be saved before rect is replaced; the repaint and the messages below
    // compare against it.
    RECT old_rect = w->rect;
    RECT old_client = w->client;
    POINT old_origin = ClientOriginOnScreen(w);
    w->rect = rect;
    RecalcClient(w);
    if (Find(h) != w) return;
    int old_cw = old_client.right - old_client.left, old_ch = old_client.bottom - old_client.top;
    int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    bool window_sized = (old_rect.right - old_rect.left) != (rect.right - rect.left) ||
                        (old_rect.bottom - old_rect.top) != (rect.bottom - rect.top);
    bool client_sized = cw != old_cw || ch != old_ch;
    // Position inside the parent, which decides on WM_MOVE; the screen origin below decides on
    // repainting.
    bool moved = old_client.left != w->client.left || old_client.top != w->client.top;
    POINT origin = ClientOriginOnScreen(w);
    bool moved_on_screen = origin.x != old_origin.x || origin.y != old_origin.y;
    if (redraw && showing) {
        RectList new_area(WindowRectOnScreen(w));
        RectList exposed = old_area;
        // What the window no longer covers must be drawn by whatever lies beneath.
        exposed.Subtract(new_area);
        InvalidateScreen(exposed);
        UINT cs = w->cls ? w->cls->style : 0;
        // Everything is repainted when the contents shifted on screen, the class asks for it on a
        // change of width or height, or the window is being minimized or maximized.
        bool whole = moved_on_screen || (w->style & WS_MINIMIZE) || ((cs & CS_HREDRAW) && cw != old_cw) ||
                     ((cs & CS_VREDRAW) && ch != old_ch) || size_type != SIZE_RESTORED;
        if (whole) {
            InvalidateWholeWindow(w, true);
        } else if (window_sized || client_sized) {
            w->ncpaint = true;
            // Only the newly gained client area needs painting: growing from 100 by 50 to 120 by
            // 60 leaves a strip 20 wide on the right and one 10 high at the bottom. Shrinking
            // leaves nothing, so just the frame is redrawn.
            RectList fresh(MakeRect(0, 0, cw, ch));
            fresh.Subtract(MakeRect(0, 0, old_cw, old_ch));
            if (!fresh.Empty()) {
                w->update.Add(fresh);
                w->erase = true;
            }
        }
    }
    // Handlers are told the final place, after clamping to 16 bits.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = int16_t(w->rect.right - w->rect.left);
    pos.cy = int16_t(w->rect.bottom - w->rect.top);
    SendTo(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    if (Find(h) != w) return;
    if (window_sized || client_sized || size_type != SIZE_RESTORED) {
        SendTo(w, WM_SIZE, WPARAM(size_type), MAKELPARAM(cw, ch));
        if (Find(h) != w) return;
    }
    if (moved) SendTo(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
}

// Draws into the display driver's own frame buffer when it supplies one, else into a resized
// screen surface.
void ScreenResized(int width, int height) {
    display::DisplayDriver* driver = display::Current();
    uint32_t* frame = driver && driver->frame_buffer ? driver->frame_buffer(width, height) : nullptr;
    if (frame) gdi::ScreenInFrame(frame, width, height);
    else gdi::ResizeScreen(width, height);
    Window* d = Desktop();
    d->rect = MakeRect(0, 0, width, height);
    d->client = d->rect;
    // Iterates over a copy, since handlers run by PlaceWindow may change the desktop's list of
    // children.
    for (HWND t : std::vector<HWND>(d->children)) {
        Window* w = Find(t);
        if (!w) continue;
        if (w->style & WS_MAXIMIZE) PlaceWindow(w, MaximizedRect(w), SIZE_MAXIMIZED, false);
        if (w->style & WS_MINIMIZE) {
            RECT r = w->rect;
            // Icons keep their column and size and move to the bottom row of the new screen.
            int iy = height - GetSystemMetrics(SM_CYICONSPACING);
            PlaceWindow(w, MakeRect(r.left, iy, r.right, iy + (r.bottom - r.top)), SIZE_MINIMIZED, false);
        }
    }
    // The placements above ask for no redraw, so the desktop is invalidated once here.
    InvalidateWholeWindow(d, true);
}

}  // namespace user

// ---- Public calls ----
using namespace user;

void GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = Find(hwnd);
    if (!rect) return;
    *rect = w ? WindowRectOnScreen(w) : MakeRect(0, 0, 0, 0);
}

// The result starts at (0, 0), so right and bottom are the client's width and height.
void GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = Find(hwnd);
    if (!rect) return;
    *rect = w ? MakeRect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top)
              : MakeRect(0, 0, 0, 0);
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return;
    POINT o = w->parent ? ClientOriginOnScreen(w) : POINT{0, 0};
    pt->x = int16_t(pt->x + o.x);
    pt->y = int16_t(pt->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return;
    POINT o = w->parent ? ClientOriginOnScreen(w) : POINT{0, 0};
    pt->x = int16_t(pt->x - o.x);
    pt->y = int16_t(pt->y - o.y);
}

// A handle of 0 stands for the screen: from client area to client area, each point passes through
// screen coordinates.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (!points) return;
    for (UINT i = 0; i < count; ++i) {
        if (from) ClientToScreen(from, &points[i]);
        if (to) ScreenToClient(to, &points[i]);
    }
}

namespace {
// The deepest visible window at a screen point below root (root itself when no child holds it).
Window* DeepestAt(Window* root, POINT pt, bool skip_disabled) {
    for (HWND c : root->children) {
        Window* w = Find(c);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (!RectContains(WindowRectOnScreen(w), pt.x, pt.y)) continue;
        // A disabled child lets the point through to what lies under it, but a disabled top-level
        // window still stops it, so windows behind are not hit.
        if (skip_disabled && (w->style & WS_DISABLED) && (w->style & WS_CHILD)) continue;
        if (w->style & WS_MINIMIZE) return w;
        // Only a point in the client area is searched further; on the frame the window itself is
        // the answer.
        if (RectContains(ClientRectOnScreen(w), pt.x, pt.y)) return DeepestAt(w, pt, skip_disabled);
        return w;
    }
    return root;
}
}  // namespace

HWND WindowFromPoint(POINT pt) {
    Window* w = DeepestAt(Desktop(), pt, true);
    return w == Desktop() ? 0 : w->hwnd;
}

// Looks at direct children only, disabled ones included, with pt in the parent's client
// coordinates. Outside the parent the answer is 0; inside it but on no child, the parent.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = Find(parent);
    if (!p) return 0;
    POINT s = pt;
    ClientToScreen(parent, &s);
    if (!RectContains(WindowRectOnScreen(p), s.x, s.y)) return 0;
    for (HWND c : p->children) {
        Window* w = Find(c);
        if (w && (w->style & WS_VISIBLE) && RectContains(WindowRectOnScreen(w), s.x, s.y)) return c;
    }
    return parent;
}

namespace user {
// The rectangle is relative to the window's top left corner, not to the screen or the client area.
bool GetCaptionRect(HWND hwnd, RECT* rect) {
    Window* w = Find(hwnd);
    if (!w || !rect || !HasCaption(w->style) || (w->style & WS_MINIMIZE)) return false;
    int f = look::FrameWidth(w->style, w->exstyle);
    int width = w->rect.right - w->rect.left;
    *rect = MakeRect(f, f, width - f, f + look::CaptionHeight());
    return true;
}

// Same coordinates as GetCaptionRect. The bar lies below the caption if there is one, and its
// height depends on the window's width.
bool GetMenuBarRect(HWND hwnd, RECT* rect) {
    Window* w = Find(hwnd);
    if (!w || !rect || !w->menu || (w->style & (WS_CHILD | WS_MINIMIZE))) return false;
    int f = look::FrameWidth(w->style, w->exstyle);
    int width = w->rect.right - w->rect.left;
    int top = f + (HasCaption(w->style) ? GetSystemMetrics(SM_CYCAPTION) : 0);
    *rect = MakeRect(f, top, width - f, top + MenuBarHeight(w->menu, width));
    return true;
}
}  // namespace user
