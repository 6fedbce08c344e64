// The topic view: the white area under the button bar where the topic is drawn. It scrolls, shows its
// jumps in green with an underline, follows a jump on a click, and takes Tab, Shift+Tab and Enter to
// choose and follow jumps from the keyboard.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "shell/help/help_viewer.h"
#include "shell/help/help_test_hooks.h"
#include "shell/help/viewer_state.h"

namespace help {

const char kTopicViewClass[] = "HelpTopicView";

namespace {

constexpr COLORREF kJumpColor = RGB(0, 128, 0);
constexpr int kLineStep = 16;
// Scroll bar positions are 16-bit; a very long topic scrolls in coarser units.
int ScrollUnit(const Viewer* v) { return v->layout.height / 30000 + 1; }

int ViewHeight(HWND view) {
    RECT client;
    GetClientRect(view, &client);
    return client.bottom - client.top;
}

int MaxScroll(const Viewer* v) { return std::max(0, v->layout.height - ViewHeight(v->view)); }

void Paint(Viewer* v, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = SelectObject(hdc, v->fonts->Get(kBodyFont));
    for (const Piece& piece : v->layout.pieces) {
        int top = piece.rect.top - v->scroll, bottom = piece.rect.bottom - v->scroll;
        if (bottom < ps.rcPaint.top || top > ps.rcPaint.bottom) continue;
        SelectObject(hdc, v->fonts->Get(piece.font));
        if (piece.hotspot >= 0 && piece.hotspot == v->selected) {
            RECT box{int16_t(piece.rect.left), int16_t(top), int16_t(piece.rect.right), int16_t(bottom)};
            HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(hdc, &box, brush);
            DeleteObject(brush);
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(hdc, piece.hotspot >= 0 ? kJumpColor : GetSysColor(COLOR_WINDOWTEXT));
        }
        TextOut(hdc, piece.rect.left, top, piece.text.c_str(), int(piece.text.size()));
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

int HotspotAt(const Viewer* v, int x, int y) {
    for (const Piece& piece : v->layout.pieces) {
        if (piece.hotspot < 0) continue;
        int top = piece.rect.top - v->scroll;
        if (x >= piece.rect.left && x < piece.rect.right && y >= top && y < top + (piece.rect.bottom - piece.rect.top))
            return piece.hotspot;
    }
    return -1;
}

// Chooses the next (or previous) jump, wrapping, and scrolls it into view.
void SelectNext(Viewer* v, bool backwards) {
    int count = int(v->layout.targets.size());
    if (count == 0) return;
    if (v->selected < 0) v->selected = backwards ? count - 1 : 0;
    else v->selected = (v->selected + (backwards ? count - 1 : 1)) % count;
    for (const Piece& piece : v->layout.pieces) {
        if (piece.hotspot != v->selected) continue;
        int height = ViewHeight(v->view);
        if (piece.rect.top < v->scroll) ScrollViewTo(v, piece.rect.top - kTopicMargin);
        else if (piece.rect.bottom > v->scroll + height) ScrollViewTo(v, piece.rect.bottom - height + kTopicMargin);
        break;
    }
    InvalidateRect(v->view, nullptr, TRUE);
}

void Follow(Viewer* v, int hotspot) {
    if (hotspot < 0 || size_t(hotspot) >= v->layout.targets.size()) return;
    GoToTopic(v->layout.targets[size_t(hotspot)], true);
}

void Scroll(Viewer* v, int code, int pos) {
    int page = std::max(kLineStep, ViewHeight(v->view) - kLineStep);
    switch (code) {
    case SB_LINEUP: ScrollViewTo(v, v->scroll - kLineStep); break;
    case SB_LINEDOWN: ScrollViewTo(v, v->scroll + kLineStep); break;
    case SB_PAGEUP: ScrollViewTo(v, v->scroll - page); break;
    case SB_PAGEDOWN: ScrollViewTo(v, v->scroll + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollViewTo(v, pos * ScrollUnit(v)); break;
    case SB_TOP: ScrollViewTo(v, 0); break;
    case SB_BOTTOM: ScrollViewTo(v, MaxScroll(v)); break;
    default: break;
    }
}

void Key(Viewer* v, int vk) {
    switch (vk) {
    case VK_TAB: SelectNext(v, GetKeyState(VK_SHIFT) < 0); break;
    case VK_RETURN: Follow(v, v->selected); break;
    case VK_UP: Scroll(v, SB_LINEUP, 0); break;
    case VK_DOWN: Scroll(v, SB_LINEDOWN, 0); break;
    case VK_PRIOR: Scroll(v, SB_PAGEUP, 0); break;
    case VK_NEXT: Scroll(v, SB_PAGEDOWN, 0); break;
    case VK_HOME: Scroll(v, SB_TOP, 0); break;
    case VK_END: Scroll(v, SB_BOTTOM, 0); break;
    default: break;
    }
}

// The topic's words, for whoever asks for a window's content (a screen reader): pieces on one line
// joined by the gap between them, lines by line breaks; and where each jump lies in them.
struct PlainTopic {
    std::string text;
    std::vector<std::pair<size_t, size_t>> jumps;  // per hotspot: its start and end in text
};

PlainTopic PlainText(const TopicLayout& layout) {
    PlainTopic out;
    out.jumps.assign(layout.targets.size(), {0, 0});
    std::vector<bool> seen(layout.targets.size(), false);
    const Piece* before = nullptr;
    for (const Piece& p : layout.pieces) {
        if (before) out.text += p.rect.top >= before->rect.bottom ? "\n" : p.rect.left > before->rect.right ? " " : "";
        if (p.hotspot >= 0 && size_t(p.hotspot) < out.jumps.size()) {
            auto& jump = out.jumps[size_t(p.hotspot)];
            if (!seen[size_t(p.hotspot)]) jump.first = out.text.size();
            seen[size_t(p.hotspot)] = true;
            jump.second = out.text.size() + p.text.size();
        }
        out.text += p.text;
        before = &p;
    }
    return out;
}

// "Win16AccessibleText" asks for the window's content as WM_GETTEXT asks for its text (the view's
// window text is the topic's title): wparam the buffer's size, lparam the buffer; 0 for the size
// alone. The answer is the length.
LRESULT CopyContent(const std::string& text, WPARAM size, LPARAM buffer) {
    if (size == 0 || !buffer) return LRESULT(text.size());
    size_t n = std::min(text.size(), size_t(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return LRESULT(n);
}

// "Win16AccessibleLink" asks about the jumps in that content: wparam 0xFFFF for how many, 0xFFFE
// for the one Tab chose (-1 none); else wparam a jump's index and lparam 0 for where it lies
// (MAKELRESULT(start, end), -1 when it lies past 65535), 1 to follow it.
LRESULT AnswerLink(Viewer* v, WPARAM index, LPARAM what) {
    if (index == 0xFFFE) return v->selected;
    PlainTopic topic = PlainText(v->layout);
    if (index == 0xFFFF) return LRESULT(topic.jumps.size());
    if (index >= topic.jumps.size()) return -1;
    if (what == 1) {
        Follow(v, int(index));
        return 0;
    }
    auto [start, end] = topic.jumps[index];
    if (end > 0xFFFF) return -1;
    return LRESULT(MAKELRESULT(WORD(start), WORD(end)));
}

LRESULT TopicViewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Viewer* v = TheViewer();
    if (!v || v->view != hwnd) return DefWindowProc(hwnd, message, wparam, lparam);
    static const UINT content_message = RegisterWindowMessage("Win16AccessibleText");
    static const UINT link_message = RegisterWindowMessage("Win16AccessibleLink");
    if (message == content_message) return CopyContent(PlainText(v->layout).text, wparam, lparam);
    if (message == link_message) return AnswerLink(v, wparam, lparam);
    switch (message) {
    case WM_PAINT: Paint(v, hwnd); return 0;
    case WM_SIZE: RefreshView(v); return 0;
    case WM_VSCROLL: Scroll(v, int(wparam), int16_t(LOWORD(lparam))); return 0;
    case WM_KEYDOWN: Key(v, int(wparam)); return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        int hotspot = HotspotAt(v, int16_t(LOWORD(lparam)), int16_t(HIWORD(lparam)));
        if (hotspot >= 0) Follow(v, hotspot);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

}  // namespace

void RegisterTopicViewClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = TopicViewProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kTopicViewClass;
    RegisterClass(&wc);
}

void RefreshView(Viewer* v) {
    if (!v->view || v->topic < 0 || v->refreshing > 1) return;
    ++v->refreshing;
    RECT client;
    GetClientRect(v->view, &client);
    HDC hdc = GetDC(v->view);
    v->layout = LayOutTopic(hdc, *v->fonts, v->file.topics[size_t(v->topic)], client.right - client.left);
    ReleaseDC(v->view, hdc);
    if (v->selected >= int(v->layout.targets.size())) v->selected = -1;
    v->scroll = std::clamp(v->scroll, 0, MaxScroll(v));
    // Setting the range shows or hides the bar, which resizes the view and lays it out once more.
    SetScrollRange(v->view, SB_VERT, 0, MaxScroll(v) / ScrollUnit(v), FALSE);
    SetScrollPos(v->view, SB_VERT, v->scroll / ScrollUnit(v), TRUE);
    InvalidateRect(v->view, nullptr, TRUE);
    --v->refreshing;
}

void ScrollViewTo(Viewer* v, int scroll) {
    scroll = std::clamp(scroll, 0, MaxScroll(v));
    if (scroll == v->scroll) return;
    v->scroll = scroll;
    SetScrollPos(v->view, SB_VERT, scroll / ScrollUnit(v), TRUE);
    InvalidateRect(v->view, nullptr, TRUE);
}

int SelectedHotspot() { return TheViewer() ? TheViewer()->selected : -1; }
int HotspotCount() { return TheViewer() ? int(TheViewer()->layout.targets.size()) : 0; }

bool HotspotScreenRect(int hotspot, RECT* rect) {
    Viewer* v = TheViewer();
    if (!v) return false;
    for (const Piece& piece : v->layout.pieces) {
        if (piece.hotspot != hotspot) continue;
        int top = piece.rect.top - v->scroll;
        if (top < 0 || top >= ViewHeight(v->view)) return false;
        POINT tl{int16_t(piece.rect.left), int16_t(top)};
        POINT br{int16_t(piece.rect.right), int16_t(top + piece.rect.bottom - piece.rect.top)};
        ClientToScreen(v->view, &tl);
        ClientToScreen(v->view, &br);
        *rect = RECT{tl.x, tl.y, br.x, br.y};
        return true;
    }
    return false;
}

}  // namespace help
