// The LISTBOX control, of one selection or (LBS_MULTIPLESEL) of several: sorted or in insertion order, tab
// stops, a vertical scroll bar
// shown when the entries do not fit (the wheel reaches it as WM_VSCROLL), integral height, mouse (click,
// drag, double-click) and keyboard use. It also serves as the drop-down list of a combo box
// (combo_link.h).
#include <algorithm>
#include <string>
#include <vector>

#include "a11y/a11y.h"
#include "user/controls/combo_link.h"
#include "user/controls/dirlist.h"
#include "user/controls/listbox_internal.h"
#include "user/controls/scrollbar_control.h"
#include "user/look/look.h"

namespace controls {
namespace lists {

// Keeps a list box's entries, selection and scroll position in one ListData per window and turns
// messages into changes of it. ListBoxProc receives everything: list messages go to OnListMessage,
// a drop-down's mouse messages to ComboListMouse, and the rest to handlers for keys, mouse, size
// and painting. Changes made by the program go through Select and notify no one, while the user's
// go through SelectByUser or Toggle, which may notify the parent. A change to the entries must be
// followed by UpdateScrollBar and Invalidate. Sending a notification or resizing can run other
// code that destroys the window, so handlers read Data again before they go on using the state.
int ClientHeight(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

// Entries that fit whole (at least one, for scrolling).
int VisibleCount(HWND hwnd, const ListData& d) {
    // The division drops an entry that is only partly shown: a client height of 70 with entries of
    // 16 gives 4. It relies on item_height never being zero.
    int n = ClientHeight(hwnd) / d.item_height;
    return n > 0 ? n : 1;
}

// The largest top that still fills the box: 10 entries with 4 visible give 6, so entries 6 to 9
// are shown. When everything fits it is 0.
int MaxTop(HWND hwnd, const ListData& d) { return std::max(0, Count(d) - VisibleCount(hwnd, d)); }

// Nothing is erased (FALSE) because Paint fills the whole client area itself. While WM_SETREDRAW
// has drawing off the call is dropped, and turning it on again invalidates everything once.
void Invalidate(HWND hwnd, const ListData& d) {
    if (d.redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// The scroll bar shows when the entries do not fit (or always, greyed, with LBS_DISABLENOSCROLL).
void UpdateScrollBar(HWND hwnd, ListData* d) {
    if (!d->wants_vscroll || !d->redraw) return;
    int max_top = MaxTop(hwnd, *d);
    // Entries may have been deleted or the box may have grown since top was set, so it is brought
    // back into range before it becomes the scroll position.
    d->top = std::min(d->top, max_top);
    if (max_top > 0) {
        SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
        SetScrollPos(hwnd, SB_VERT, d->top, TRUE);
    } else if (StyleOf(hwnd) & LBS_DISABLENOSCROLL) {
        SetScrollRangeKeepingBar(hwnd, SB_VERT, 0, 0);
        ShowScrollBar(hwnd, SB_VERT, TRUE);
    } else {
        SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
    }
}

// Callers may pass any number, since it is clamped to 0..MaxTop here. An unchanged top returns
// early, which spares a repaint when scrolling at either end.
void SetTop(HWND hwnd, ListData* d, int top) {
    top = std::max(0, std::min(top, MaxTop(hwnd, *d)));
    if (top == d->top) return;
    d->top = top;
    if (d->wants_vscroll && d->redraw) SetScrollPos(hwnd, SB_VERT, top, TRUE);
    Invalidate(hwnd, *d);
}

// Scrolls by the least that shows entry i whole. With top 0 and 4 visible, entry 6 gives top 3,
// which puts it on the last row. An index of -1 or past the end does nothing.
void EnsureVisible(HWND hwnd, ListData* d, int i) {
    if (!Valid(*d, i)) return;
    int vis = VisibleCount(hwnd, *d);
    if (i < d->top) SetTop(hwnd, d, i);
    else if (i >= d->top + vis) SetTop(hwnd, d, i - vis + 1);
}

// Integral height: the box shrinks to a whole number of entries.
void FitHeight(HWND hwnd, ListData* d) {
    if (d->sizing || (StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // The frame is whatever the window has beyond its client area. It is added back later because
    // SetWindowPos takes the height of the whole window.
    int frame = (wr.bottom - wr.top) - ClientHeight(hwnd);
    // Starts from the height asked for and not the present one, so repeated fitting does not
    // shrink the box step by step and a smaller font can win back rows. Asked for 103 with a frame
    // of 2 and entries of 16: 101 is wanted, 96 holds six entries, and the window becomes 98 high.
    int wanted_client = d->requested_height - frame;
    if (wanted_client < d->item_height) return;
    int client = wanted_client - wanted_client % d->item_height;
    int height = client + frame;
    if (height == wr.bottom - wr.top) return;
    // While this is set, WM_SIZE neither records the fitted height as the one asked for nor calls
    // FitHeight again.
    d->sizing = true;
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((d = Data(hwnd))) d->sizing = false;
}

// The item height must be set before FitHeight, which divides by it, and the scroll bar comes last
// because it depends on how many entries fit the new height.
void SetFont(HWND hwnd, ListData* d, HFONT font) {
    d->font = font;
    d->item_height = FontHeight(font);
    FitHeight(hwnd, d);
    if ((d = Data(hwnd))) UpdateScrollBar(hwnd, d);
}

// ---- Entries -------------------------------------------------------------------------------------------

// Where a new entry goes in a sorted box: after the entries that compare equal or less.
int SortedPosition(const ListData& d, LPCSTR text) {
    // A binary search, so the entries must already be in lstrcmpi order. Case is ignored and
    // equals keep their order of arrival: adding "B" to a, b, b, c gives position 3.
    auto it = std::upper_bound(d.entries.begin(), d.entries.end(), text,
                               [](LPCSTR t, const Entry& e) { return lstrcmpi(t, e.text.c_str()) < 0; });
    return int(it - d.entries.begin());
}

// The position must lie in 0..Count, which the callers see to. A null pointer or a bare number in
// place of a string makes an empty entry.
int InsertEntry(HWND hwnd, ListData* d, int at, LPCSTR text) {
    Entry e;
    e.text = text && !IS_INTRESOURCE(text) ? text : "";
    d->entries.insert(d->entries.begin() + at, e);
    // The selection and the caret are indices, so both move down with their entries when one goes
    // in at or before them. The caret of an empty list is already 0 and has to stay there for the
    // first entry, hence the test for more than one.
    if (d->sel >= at) ++d->sel;
    if (d->caret >= at && Count(*d) > 1) ++d->caret;
    UpdateScrollBar(hwnd, d);
    Invalidate(hwnd, *d);
    a11y::ItemsChanged(hwnd);
    return at;
}

int DeleteEntry(HWND hwnd, ListData* d, int i) {
    if (!Valid(*d, i)) return LB_ERR;
    d->entries.erase(d->entries.begin() + i);
    if (d->sel == i) d->sel = -1;
    else if (d->sel > i) --d->sel;
    // The caret follows its entry when an earlier one goes. If its own entry goes, it stays on the
    // one that takes the place, or steps back from the end: with three entries and the caret on 2,
    // deleting 2 leaves it on 1. It never drops below 0, even in an emptied list.
    if (d->caret > i || d->caret >= Count(*d)) d->caret = std::max(0, d->caret - 1);
    UpdateScrollBar(hwnd, d);
    Invalidate(hwnd, *d);
    a11y::ItemsChanged(hwnd);
    return Count(*d);
}

// AnsiUpperBuff takes a length, so exactly one byte is converted, by the system's own case rules.
// It suits single-byte characters only; StartsWith keeps lead bytes away from it.
char Upper(char c) {
    char s[2] = {c, 0};
    AnsiUpperBuff(s, 1);
    return s[0];
}

// Without regard to case; a double-byte character must be the very same.
bool StartsWith(const std::string& text, LPCSTR prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (IsDBCSLeadByte(BYTE(prefix[i])) && prefix[i + 1]) {
            // Both bytes are compared as they are, since changing the case of a trail byte would
            // turn it into another character. If the text has just one byte left, the lengths
            // differ and it is no match.
            if (text.compare(i, 2, prefix + i, 2) != 0) return false;
            ++i;
            continue;
        }
        // A lead byte in the text cannot match a single-byte character of the prefix. Ruling it
        // out keeps the index at the start of a character in both strings.
        if (IsDBCSLeadByte(BYTE(text[i])) || Upper(text[i]) != Upper(prefix[i])) return false;
    }
    return true;
}

// The first entry after `start` (-1: from the first) that begins with prefix, wrapping around.
int FindPrefix(const ListData& d, int start, LPCSTR prefix) {
    int n = Count(d);
    if (n == 0 || !prefix || IS_INTRESOURCE(prefix)) return LB_ERR;
    // A start outside the list counts as -1, so the search begins at entry 0 and nothing is
    // refused.
    if (start < -1 || start >= n) start = -1;
    // The starting entry is tried last, so a repeated search moves on but can still return to the
    // only match. With 5 entries and start 3 the order is 4, 0, 1, 2, 3.
    for (int step = 1; step <= n; ++step) {
        int i = (start + step) % n;
        if (StartsWith(d.entries[size_t(i)].text, prefix)) return i;
    }
    return LB_ERR;
}

// ---- Selection by the user ------------------------------------------------------------------------------

void Select(HWND hwnd, ListData* d, int i) {
    if (i != -1 && !Valid(*d, i)) return;
    if (d->sel == i) return;
    d->sel = i;
    // Clearing the selection leaves the caret where it was, so the arrow keys have a place to
    // resume from.
    if (i >= 0) d->caret = i;
    EnsureVisible(hwnd, d, i);
    Invalidate(hwnd, *d);
    a11y::SelectionChanged(hwnd);
}

// Lists of several selections: the focus rectangle moves on its own, and an entry's selection toggles.
void MoveCaret(HWND hwnd, ListData* d, int i) {
    if (Count(*d) == 0) return;
    d->caret = std::max(0, std::min(i, Count(*d) - 1));
    EnsureVisible(hwnd, d, d->caret);
    Invalidate(hwnd, *d);
}

// The notification comes last because the parent may destroy the list while handling it. A caller
// that needs the state afterwards must fetch it again.
void Toggle(HWND hwnd, ListData* d, int i) {
    if (!Valid(*d, i)) return;
    d->entries[size_t(i)].selected = !d->entries[size_t(i)].selected;
    MoveCaret(hwnd, d, i);
    a11y::SelectionChanged(hwnd);
    if (Notifies(hwnd, *d)) NotifyParent(hwnd, LBN_SELCHANGE);
}

int SelectedCount(const ListData& d) {
    int n = 0;
    for (const Entry& e : d.entries) n += e.selected;
    return n;
}

void SelectByUser(HWND hwnd, ListData* d, int i) {
    // Targets past either end land on the first or last entry. In an empty list the result is 0,
    // which is not valid, so the function returns without selecting or notifying.
    i = std::max(0, std::min(i, Count(*d) - 1));
    // Choosing the selected entry again sends no LBN_SELCHANGE, but it does scroll the entry back
    // into view, which Select would not do for an unchanged selection.
    if (!Valid(*d, i) || i == d->sel) {
        EnsureVisible(hwnd, d, i);
        return;
    }
    Select(hwnd, d, i);
    if (Notifies(hwnd, *d)) NotifyParent(hwnd, LBN_SELCHANGE);
}

int EntryAt(const ListData& d, int y) {
    // Needs its own case because integer division rounds towards zero: -5 / 16 is 0 and would name
    // the first entry shown instead of the one above it.
    if (y < 0) return d.top - 1;
    return d.top + y / d.item_height;
}

int TargetForKey(HWND hwnd, const ListData& d, int vk) {
    // A page is one entry less than fits, so one entry stays in view as a landmark. It is at least
    // 1, or a box one entry high would not move at all.
    int page = std::max(1, VisibleCount(hwnd, d) - 1);
    bool multi = IsMulti(hwnd);
    int from = d.sel >= 0 && !multi ? d.sel : d.caret;
    // With nothing selected in a list of one selection, the first press of an up or down arrow
    // selects the caret's entry itself instead of stepping past it.
    bool none = d.sel < 0 && !multi;
    switch (vk) {
    case VK_UP: return none ? from : from - 1;
    case VK_DOWN: return none ? from : from + 1;
    case VK_PRIOR: return from - page;
    case VK_NEXT: return from + page;
    case VK_HOME: return 0;
    case VK_END: return Count(d) - 1;
    default: return -2;
    }
}

void OnKey(HWND hwnd, ListData* d, int vk) {
    if (StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT) {
        // The parent sees the key first. It answers -2 when it has dealt with the key, an entry's
        // index to go to, or another negative value to let the list act as usual.
        LRESULT r = SendMessage(NotifyTarget(hwnd), WM_VKEYTOITEM, WPARAM(vk), MAKELPARAM(hwnd, d->caret));
        if (!(d = Data(hwnd)) || r == -2) return;
        if (r >= 0) {
            if (IsMulti(hwnd)) MoveCaret(hwnd, d, int(r));
            else SelectByUser(hwnd, d, int(r));
            return;
        }
    }
    if (IsMulti(hwnd) && vk == VK_SPACE) return Toggle(hwnd, d, d->caret);
    int target = TargetForKey(hwnd, *d, vk);
    if (target == -2 || Count(*d) == 0) return;
    if (IsMulti(hwnd)) MoveCaret(hwnd, d, target);
    else SelectByUser(hwnd, d, target);
}

int NextStartingWith(ListData& d, int after, unsigned char ch) {
    char prefix[3] = {char(ch), 0, 0};
    // A kept lead byte is joined with this byte whatever its value, as a trail byte can look like
    // an ordinary letter. It is cleared before the search, so a failed search does not affect the
    // next character.
    if (d.typed_lead) {
        prefix[0] = char(d.typed_lead);
        prefix[1] = char(ch);
        d.typed_lead = 0;
    } else if (IsDBCSLeadByte(ch)) {
        d.typed_lead = ch;
        return LB_ERR;
    }
    return FindPrefix(d, after, prefix);
}

void OnChar(HWND hwnd, ListData* d, unsigned char ch) {
    if (ch <= 0x20) return;  // Space is a key of its own
    if (IsMulti(hwnd)) {
        int i = NextStartingWith(*d, d->caret, ch);
        if (i >= 0) MoveCaret(hwnd, d, i);
        return;
    }
    // Searching starts after the selection, so typing the same letter again steps through the
    // entries that begin with it and wraps around. A list of several selections does the same from
    // its caret and only moves the focus rectangle.
    int i = NextStartingWith(*d, d->sel >= 0 ? d->sel : -1, ch);
    if (i >= 0) SelectByUser(hwnd, d, i);
}

// ---- Painting -----------------------------------------------------------------------------------------------

HBRUSH ListColor(HWND hwnd, const ListData& d, HDC hdc) {
    if (!d.combo) return ControlColor(hwnd, hdc, CTLCOLOR_LISTBOX);
    // A drop-down list takes the colours its combo box is given.
    HWND parent = NotifyTarget(d.combo);
    HBRUSH brush = parent ? HBRUSH(SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, CTLCOLOR_LISTBOX)))
                          : HBRUSH(0);
    if (brush) return brush;
    // Reached when the combo box has no parent to ask or the parent returns no brush; the system's
    // window colours are then set along with the matching brush.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

// Tab stops in pixels: dialog units of the dialog the list lies in, or of the list's own font.
std::vector<int16_t> TabPixels(HWND hwnd, const ListData& d) {
    std::vector<int16_t> px;
    HWND parent = GetParent(hwnd);
    bool in_dialog = parent && user::IsDialogWindow(parent);
    int ave = FontAveWidth(d.font);
    for (int16_t du : d.tabs_du) {
        RECT r{0, 0, du, 0};
        if (in_dialog) {
            MapDialogRect(parent, &r);
        } else {
            // A horizontal dialog unit is a quarter of the average character width: a stop at 32
            // with an average width of 7 lies at 56 pixels.
            r.right = int16_t(du * ave / 4);
        }
        px.push_back(r.right);
    }
    return px;
}

void Paint(HWND hwnd, HDC hdc, ListData* d) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = ListColor(hwnd, *d, hdc);
    FillRect(hdc, &rc, brush);
    // Must follow ListColor, which may set a text colour of its own that would replace the grey.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    bool usetabs = (StyleOf(hwnd) & LBS_USETABSTOPS) != 0;
    std::vector<int16_t> tabs = TabPixels(hwnd, *d);
    // One entry more than fits whole, so that a partly visible last row is drawn too. With 10
    // entries, top 2 and 4 visible, entries 2 to 6 are drawn.
    int last = std::min(Count(*d), d->top + VisibleCount(hwnd, *d) + 1);
    bool multi = IsMulti(hwnd);
    for (int i = d->top; i < last; ++i) {
        bool selected = multi ? d->entries[size_t(i)].selected : i == d->sel;
        RECT item{rc.left, int16_t((i - d->top) * d->item_height), rc.right,
                  int16_t((i - d->top + 1) * d->item_height)};
        look::DrawListItem(hdc, item, d->entries[size_t(i)].text.c_str(), FontOrSystem(d->font), selected,
                           d->focus && i == d->caret, usetabs, tabs.empty() ? nullptr : tabs.data(), int(tabs.size()));
    }
    // An empty list with the focus still shows where the focus is.
    if (d->focus && Count(*d) == 0) {
        RECT item{rc.left, 0, rc.right, int16_t(d->item_height)};
        DrawFocusRect(hdc, &item);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------------------------

void OnPress(HWND hwnd, ListData* d, POINT pt, bool dblclk) {
    // A combo box's list passes the focus to the combo box. If a child of it, such as its edit
    // field, has the focus already, it is left there.
    HWND focus_to = d->combo ? d->combo : hwnd;
    if (GetFocus() != focus_to && !IsChild(focus_to, GetFocus())) SetFocus(focus_to);
    if (!(d = Data(hwnd))) return;
    int i = EntryAt(*d, pt.y);
    if (!Valid(*d, i)) return;
    if (IsMulti(hwnd)) {
        // Each click turns an entry's selection over; dragging selects nothing more.
        Toggle(hwnd, d, i);
        if (dblclk && (d = Data(hwnd)) && Notifies(hwnd, *d)) NotifyParent(hwnd, LBN_DBLCLK);
        return;
    }
    SelectByUser(hwnd, d, i);
    if (!(d = Data(hwnd))) return;
    if (dblclk) {
        if (Notifies(hwnd, *d)) NotifyParent(hwnd, LBN_DBLCLK);
        // The second press of a double-click returns before the capture is taken, so it starts no
        // drag.
        return;
    }
    SetCapture(hwnd);
    d->captured = true;
}

constexpr UINT kDragTimer = 0xFF5E;
constexpr UINT kDragRepeatMs = 100;

// Called for mouse moves and for the timer's ticks alike. It acts only after OnPress has taken the
// capture, which a list of several selections never does.
void OnDrag(HWND hwnd, ListData* d, POINT pt) {
    if (!d->captured || Count(*d) == 0) return;
    // Kept because WM_TIMER carries no pointer position; each tick replays this point.
    d->drag_point = pt;
    int i = EntryAt(*d, pt.y);
    // Held above or below the box, the selection scrolls on an entry at a time, also while the mouse
    // stands still.
    bool outside = pt.y < 0 || pt.y >= ClientHeight(hwnd);
    // Names the entry just below the last whole one, however far down the pointer is, so the list
    // moves one entry at a time. With top 2 and 4 visible that is entry 6, and showing it makes
    // top 3. Above the box EntryAt gives top - 1 in the same way.
    if (pt.y >= ClientHeight(hwnd)) i = d->top + VisibleCount(hwnd, *d);
    // Setting a timer that is already running restarts it under the same number, so calling this
    // on each move does not pile up timers.
    if (outside) SetTimer(hwnd, kDragTimer, kDragRepeatMs, nullptr);
    else KillTimer(hwnd, kDragTimer);
    SelectByUser(hwnd, d, i);
}

// Button release, lost focus and WM_CANCELMODE all end here, and a second call does nothing. The
// capture is released only if this window still holds it, so that another window's is not taken
// away.
void EndDrag(HWND hwnd, ListData* d) {
    if (!d->captured) return;
    d->captured = false;
    KillTimer(hwnd, kDragTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Only the thumb codes use pos; the others work from the present top. SetTop clamps every result,
// so no case checks for the ends.
void OnVScroll(HWND hwnd, ListData* d, int code, int pos) {
    int vis = VisibleCount(hwnd, *d);
    switch (code) {
    case SB_LINEUP: SetTop(hwnd, d, d->top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, d, d->top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, d, d->top - std::max(1, vis - 1)); break;
    case SB_PAGEDOWN: SetTop(hwnd, d, d->top + std::max(1, vis - 1)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, d, pos); break;
    case SB_TOP: SetTop(hwnd, d, 0); break;
    case SB_BOTTOM: SetTop(hwnd, d, MaxTop(hwnd, *d)); break;
    default: break;
    }
}

// ---- Messages ---------------------------------------------------------------------------------------------------

LRESULT OnListMessage(HWND hwnd, ListData* d, UINT msg, WPARAM wparam, LPARAM lparam) {
    // The index is the signed low word, so 0xFFFF arrives as -1, which means the end, none or from
    // the start, depending on the message.
    int index = int16_t(wparam);
    LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
    switch (msg) {
    case LB_ADDSTRING: {
        int at = (StyleOf(hwnd) & LBS_SORT) ? SortedPosition(*d, text && !IS_INTRESOURCE(text) ? text : "") : Count(*d);
        return InsertEntry(hwnd, d, at, text);
    }
    case LB_INSERTSTRING:
        // -1 appends. An entry inserted this way goes exactly where it is told, even with
        // LBS_SORT.
        if (index == -1) index = Count(*d);
        if (index < 0 || index > Count(*d)) return LB_ERR;
        return InsertEntry(hwnd, d, index, text);
    case LB_DELETESTRING: return DeleteEntry(hwnd, d, index);
    case LB_RESETCONTENT:
        d->entries.clear();
        d->sel = -1;
        d->caret = 0;
        d->top = 0;
        UpdateScrollBar(hwnd, d);
        Invalidate(hwnd, *d);
        a11y::ItemsChanged(hwnd);
        return 0;
    case LB_SETCURSEL:
        if (IsMulti(hwnd)) return LB_ERR;  // for lists of one selection only
        // Clearing the selection answers LB_ERR even though it succeeds, so a caller cannot take
        // that answer as a failure here.
        if (index == -1) {
            Select(hwnd, d, -1);
            return LB_ERR;
        }
        if (!Valid(*d, index)) return LB_ERR;
        Select(hwnd, d, index);
        return index;
    case LB_GETCURSEL:
        // A list of several selections answers with the entry that has the focus rectangle.
        if (IsMulti(hwnd)) return Count(*d) > 0 ? d->caret : LB_ERR;
        return d->sel >= 0 ? d->sel : LB_ERR;
    case LB_GETSEL:
        if (!Valid(*d, index)) return LB_ERR;
        return (IsMulti(hwnd) ? d->entries[size_t(index)].selected : index == d->sel) ? 1 : 0;
    case LB_SETSEL: {
        // wParam: select or not; lParam: the entry, -1 for all. For lists of several selections only.
        int which = int16_t(LOWORD(lparam));
        if (!IsMulti(hwnd) || (which != -1 && !Valid(*d, which))) return LB_ERR;
        for (int i = 0; i < Count(*d); ++i)
            if (which == -1 || i == which) d->entries[size_t(i)].selected = wparam != 0;
        Invalidate(hwnd, *d);
        return 0;
    }
    case LB_GETSELCOUNT: return IsMulti(hwnd) ? SelectedCount(*d) : LB_ERR;
    case LB_GETTEXT: {
        if (!Valid(*d, index) || !lparam) return LB_ERR;
        // The caller's buffer must hold LB_GETTEXTLEN characters and the NUL, as the call asks.
        const std::string& s = d->entries[size_t(index)].text;
        return CopyOut(s, reinterpret_cast<LPSTR>(lparam), int(s.size()) + 1);
    }
    case LB_GETTEXTLEN: return Valid(*d, index) ? LRESULT(d->entries[size_t(index)].text.size()) : LB_ERR;
    case LB_GETCOUNT: return Count(*d);
    case LB_FINDSTRING: return FindPrefix(*d, index, text);
    case LB_SELECTSTRING: {
        if (IsMulti(hwnd)) return LB_ERR;
        int found = FindPrefix(*d, index, text);
        // The program made this selection, so it goes through Select and the parent gets no
        // LBN_SELCHANGE.
        if (found >= 0) Select(hwnd, d, found);
        return found;
    }
    case LB_DIR: return AddDirectoryEntries(hwnd, LB_ADDSTRING, wparam, text);
    case LB_GETTOPINDEX: return d->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list too. SetTop still limits the result: asking for
        // entry 9 of 10 with 4 visible gives top 6.
        if (!Valid(*d, index) && !(index == 0 && Count(*d) == 0)) return LB_ERR;
        SetTop(hwnd, d, index);
        return 0;
    case LB_GETITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lparam);
        if (!r || !Valid(*d, index)) return LB_ERR;
        GetClientRect(hwnd, r);
        // The rectangle is worked out for entries scrolled out of view as well and then lies
        // outside the client area: entry 1 with top 3 and entries of 16 runs from -32 to -16.
        r->top = int16_t((index - d->top) * d->item_height);
        r->bottom = int16_t(r->top + d->item_height);
        return 0;
    }
    case LB_GETITEMDATA: return Valid(*d, index) ? d->entries[size_t(index)].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(*d, index)) return LB_ERR;
        d->entries[size_t(index)].data = lparam;
        return 0;
    case LB_SETTABSTOPS: {
        const int16_t* stops = reinterpret_cast<const int16_t*>(lparam);
        // The old stops go first, so a count of 0 removes them all. They are kept in dialog units
        // and converted at each painting, which lets them follow a change of font.
        d->tabs_du.clear();
        if (wparam > 0 && !stops) return 0;
        for (int i = 0; i < int(wparam); ++i) d->tabs_du.push_back(stops[i]);
        Invalidate(hwnd, *d);
        return 1;
    }
    default: return LB_ERR;
    }
}

// Treats the list messages as one unbroken range of numbers. One inside it that OnListMessage has
// no case for is answered with LB_ERR and does not reach DefWindowProc.
bool IsListMessage(UINT msg) { return msg >= LB_ADDSTRING && msg <= LB_SETITEMDATA; }

}  // namespace lists

using namespace lists;

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    ListData* d = Data(hwnd);
    // The state exists only once WM_NCCREATE has attached it; any other message without state gets
    // the default handling, so the cases below can use d unchecked.
    if (!d && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wparam, lparam);
    if (IsListMessage(msg)) return OnListMessage(hwnd, d, msg, wparam, lparam);
    // Comes before the switch so that an open drop-down list never reaches OnPress or OnDrag. A
    // combo box's always-shown list is not a dropdown and does use them.
    if (d && d->dropdown && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return ComboListMouse(hwnd, d, msg, lparam);
    switch (msg) {
    case WM_NCCREATE: {
        ListData* data = Attach<ListData>(hwnd);
        if (!data) break;
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
        if (cs) {
            data->wants_vscroll = (DWORD(cs->style) & WS_VSCROLL) != 0;
            data->redraw = !(DWORD(cs->style) & LBS_NOREDRAW);
            data->requested_height = cs->cy;
        }
        // Set before any sizing or painting can divide by it; WM_SETFONT replaces it later.
        data->item_height = FontHeight(0);
        break;
    }
    case WM_CREATE:
        FitHeight(hwnd, d);
        if ((d = Data(hwnd))) UpdateScrollBar(hwnd, d);
        return 0;
    case WM_PAINT: PaintWindow(hwnd, [&](HDC hdc) { Paint(hwnd, hdc, d); }); return 0;
    // Reports the background as erased, since Paint fills it anyway and erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        if (!d->sizing) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            // A size given from outside becomes the new height to fit, so it is recorded before
            // FitHeight trims it.
            d->requested_height = wr.bottom - wr.top;
            FitHeight(hwnd, d);
            if (!(d = Data(hwnd))) return 0;
        }
        UpdateScrollBar(hwnd, d);
        Invalidate(hwnd, *d);
        return 0;
    case WM_SETFONT:
        SetFont(hwnd, d, HFONT(wparam));
        if ((d = Data(hwnd)) && LOWORD(lparam)) Invalidate(hwnd, *d);
        return 0;
    case WM_GETFONT: return d->font;
    case WM_SETREDRAW:
        d->redraw = wparam != 0;
        if (d->redraw) {
            // Catches up with changes made while drawing was off, when the scroll bar was left
            // alone.
            UpdateScrollBar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        if (d->combo) return 0;
        d->focus = true;
        Invalidate(hwnd, *d);
        NotifyParent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (d->combo) return 0;
        d->focus = false;
        EndDrag(hwnd, d);
        Invalidate(hwnd, *d);
        NotifyParent(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the open list must not activate it, so the window that holds the combo box
        // stays active.
        if (d->dropdown) return MA_NOACTIVATE;
        break;
    case WM_ENABLE: Invalidate(hwnd, *d); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnPress(hwnd, d, MousePoint(lparam), msg == WM_LBUTTONDBLCLK); return 0;
    case WM_MOUSEMOVE: OnDrag(hwnd, d, MousePoint(lparam)); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndDrag(hwnd, d); return 0;
    case WM_TIMER:
        if (wparam == kDragTimer) {
            OnDrag(hwnd, d, d->drag_point);
            return 0;
        }
        break;
    case WM_VSCROLL: OnVScroll(hwnd, d, wparam, int16_t(LOWORD(lparam))); return 0;
    case WM_KEYDOWN: OnKey(hwnd, d, wparam); return 0;
    case WM_CHAR: OnChar(hwnd, d, static_cast<unsigned char>(wparam)); return 0;
    // Asks a dialog box to leave the arrow keys and typed characters to the list instead of using
    // them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace controls
