// Component, Action, Text, EditableText and Selection over USER's windows, menus and list boxes.
// Whatever an assistive program asks to do is done as the user would do it: a click is posted as
// mouse input, a menu command as WM_COMMAND, so that nothing runs a modal loop inside a bus call.
#include "a11y/interfaces.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "a11y/bridge.h"
#include "a11y/describe.h"
#include "win16/user.h"

namespace a11y {

namespace {

// The reference points into the node and lasts no longer than the node does.
const NodeKey& KeyOf(gpointer object) { return AsNode(object)->key; }

// ---- Component ----

RECT ClientOnScreen(HWND hwnd) {
    // The client rectangle starts at 0,0, so it is moved by the origin's place on the screen: 200
    // by 100 with its origin at 30,50 becomes 30,50 to 230,150.
    RECT r{};
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

// The node's rectangle on the platform's screen; false when it has none.
bool ScreenRect(const NodeKey& key, RECT* r) {
    switch (key.kind) {
    case NodeKind::Application: return false;
    case NodeKind::Window: GetWindowRect(key.hwnd, r); return true;
    // An entry gets the whole bar's rectangle: with the client's top at 60 and a menu height of
    // 20, it runs from 40 to 60.
    case NodeKind::MenuBar:
    case NodeKind::MenuEntry: {
        // The bar lies between the caption and the client area; entries are not placed one by one.
        RECT window{}, client = ClientOnScreen(key.hwnd);
        GetWindowRect(key.hwnd, &window);
        *r = RECT{client.left, int16_t(client.top - GetSystemMetrics(SM_CYMENU)), client.right, client.top};
        return true;
    }
    case NodeKind::Link: GetWindowRect(key.hwnd, r); return true;  // jumps are not placed one by one
    case NodeKind::Face: {
        // The client area above the controls shown (the answer buttons), where the card is drawn.
        *r = ClientOnScreen(key.hwnd);
        // The bottom moves up to the highest visible control that starts inside the area: from 100
        // to 400, controls at 350 and 340 leave 100 to 340. A control starting at or above the top
        // is passed over, as it would leave no area.
        for (HWND c = GetWindow(key.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT child{};
            if (!IsWindowVisible(c)) continue;
            GetWindowRect(c, &child);
            if (child.top > r->top && child.top < r->bottom) r->bottom = child.top;
        }
        return true;
    }
    case NodeKind::ListItem: {
        // The list box answers in its own client coordinates, so the rectangle still has to be
        // moved onto the screen. An index it refuses has no rectangle.
        if (SendMessage(key.hwnd, LB_GETITEMRECT, WPARAM(key.index), LPARAM(r)) == LB_ERR) return false;
        POINT origin{0, 0};
        ClientToScreen(key.hwnd, &origin);
        OffsetRect(r, origin.x, origin.y);
        return true;
    }
    }
    return false;
}

// The four results start at -1 and stay so when the node has no rectangle, which CharacterExtents
// relies on. Otherwise platform pixels become host pixels: with the host at 100 and a scale of 2,
// a left edge of 30 gives x 160 on the screen.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = -1;
    const NodeKey& key = KeyOf(component);
    RECT r{};
    if (!ScreenRect(key, &r)) return;
    int host_x = 0, host_y = 0, scale = 1;
    const Host& host = CurrentHost();
    // A failed call may have written some of the values already, so all three are set back.
    if (!host.host_place || !host.host_place(&host_x, &host_y, &scale) || scale < 1) host_x = host_y = 0, scale = 1;
    if (coords == ATK_XY_SCREEN) {
        *x = host_x + r.left * scale;
        *y = host_y + r.top * scale;
    } else {
        // Relative to the top-level window the node is in.
        HWND top = key.hwnd;
        while (top && (StyleOf(top) & WS_CHILD)) top = GetParent(top);
        // The origin is the outer corner of the top-level window's frame, not its client area, so
        // that window itself lies at 0,0. The host's position plays no part here, only its scale.
        RECT frame{};
        GetWindowRect(top, &frame);
        *x = (r.left - frame.left) * scale;
        *y = (r.top - frame.top) * scale;
    }
    *width = (r.right - r.left) * scale;
    *height = (r.bottom - r.top) * scale;
}

// Only a window and its face can take the focus; items, links and menu entries have no window of
// their own. The result is read back from USER, since the program may move the focus on while it
// is being set.
gboolean GrabFocus(AtkComponent* component) {
    const NodeKey& key = KeyOf(component);
    if ((key.kind != NodeKind::Window && key.kind != NodeKind::Face) || !IsWindowEnabled(key.hwnd) ||
        !IsWindowVisible(key.hwnd))
        return FALSE;
    SetFocus(key.hwnd);
    return GetFocus() == key.hwnd;
}

// ---- Action ----

gboolean DoAction(AtkAction* action, gint i) {
    if (i != 0) return FALSE;
    const NodeKey& key = KeyOf(action);
    if (!IsWindow(key.hwnd) || !IsWindowEnabled(key.hwnd)) return FALSE;
    if (key.kind == NodeKind::Link) return FollowLink(key.hwnd, key.index);
    // An entry that opens a submenu has no command to send, so it is refused like a grayed one or
    // a separator. The state is looked up at the moment of the call, as the program may have
    // changed it since the node was made.
    if (key.kind == NodeKind::MenuEntry) {
        UINT state = GetMenuState(key.menu, UINT(key.index), MF_BYPOSITION);
        if (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR) || GetSubMenu(key.menu, key.index)) return FALSE;
        return PostMessage(key.hwnd, WM_COMMAND, WPARAM(GetMenuItemID(key.menu, key.index)), 0);
    }
    // A posted click would reach a control whose top-level window is disabled, which real mouse
    // input would not, so the window above is tested as well as the control.
    HWND top = key.hwnd;
    while (top && (StyleOf(top) & WS_CHILD)) top = GetParent(top);
    if (!IsWindowEnabled(top)) return FALSE;  // a modal dialog has it
    RECT client{};
    GetClientRect(key.hwnd, &client);
    // Mouse messages carry client coordinates: a button of 80 by 24 is clicked at 40,12.
    LPARAM middle = MAKELPARAM((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    // The release is queued right behind the press, so a control that tracks the mouse after the
    // press finds its end. TRUE says only that both were queued.
    return PostMessage(key.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle) && PostMessage(key.hwnd, WM_LBUTTONUP, 0, middle);
}

gint ActionCount(AtkAction*) { return 1; }
const gchar* ActionName(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }

// ---- Text ----

std::string Content(gpointer text) { return ContentOf(KeyOf(text).hwnd); }

// Offsets count characters, and Windows-1252 has one byte for each, so the text is cut before it
// is converted; in UTF-8 an accented letter takes two bytes and later offsets would slip. A
// negative end means the end of the text: of 5 characters, 3 to -1 gives the last two. A start
// past the end gives an empty string. The caller frees the result.
gchar* Utf8Of(const std::string& ansi, gint start, gint end) {
    gint length = gint(ansi.size());
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    if (start > end) start = end;
    return g_strdup(ToUtf8(ansi.substr(size_t(start), size_t(end - start))).c_str());
}

gchar* GetText(AtkText* text, gint start, gint end) { return Utf8Of(Content(text), start, end); }

gint CharacterCount(AtkText* text) { return gint(Content(text).size()); }

// An offset at or past the end gives 0. The single byte is converted by itself, so the first UTF-8
// character is the whole answer.
gunichar CharacterAt(AtkText* text, gint offset) {
    std::string s = Content(text);
    if (offset < 0 || size_t(offset) >= s.size()) return 0;
    std::string one = ToUtf8(s.substr(size_t(offset), 1));
    return one.empty() ? 0 : g_utf8_get_char(one.c_str());
}

bool IsEdit(gpointer text) { return ControlOf(KeyOf(text).hwnd) == Control::Edit; }

gint CaretOffset(AtkText* text) {
    if (!IsEdit(text)) {
        // A document's caret stands at the start of the jump its keyboard chose.
        int start = 0, end = 0;
        HWND hwnd = KeyOf(text).hwnd;
        // With no jump chosen, ChosenLink gives -1, LinkSpan refuses it, and the caret is told as
        // 0.
        return IsDocument(hwnd) && LinkSpan(hwnd, ChosenLink(hwnd), &start, &end) ? start : 0;
    }
    // The high word is the selection's end, so a selection of 3 to 7 puts the caret at 7.
    // TellCaret in events.cpp reads it the same way, and the two must agree.
    return HIWORD(SendMessage(KeyOf(text).hwnd, EM_GETSEL, 0, 0));
}

// An empty selection is the caret. Both offsets travel in one lParam, 16 bits each.
gboolean SetCaret(AtkText* text, gint offset) {
    if (!IsEdit(text)) return FALSE;
    SendMessage(KeyOf(text).hwnd, EM_SETSEL, 0, MAKELPARAM(offset, offset));
    return TRUE;
}

// In the C locale isalnum knows only ASCII, so bytes from 0xC0 up, where Windows-1252 has its
// accented letters, are counted in by hand. The cast is needed because isalnum is undefined for a
// negative char.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; }

// The piece of text around offset of one granularity: its start and end.
void PieceAround(const std::string& s, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    // Offsets outside the text are pulled to its nearest end, so the loops below start within
    // bounds. At the very end a character piece is empty.
    gint length = gint(s.size());
    if (offset < 0) offset = 0;
    if (offset > length) offset = length;
    *start = offset;
    *end = offset;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: *end = std::min(length, offset + 1); return;
    // In "one two", offset 5 gives 4 to 7, and offsets 1 and 3 both give 0 to 4. The last loop
    // stops at a newline, so a word does not swallow the start of the next line.
    case ATK_TEXT_GRANULARITY_WORD:
        // A word and the spaces after it, as ATK's word-start boundary has it.
        while (*start > 0 && IsWordChar(s[size_t(*start - 1)])) --*start;
        while (*end < length && IsWordChar(s[size_t(*end)])) ++*end;
        while (*end < length && !IsWordChar(s[size_t(*end)]) && s[size_t(*end)] != '\n') ++*end;
        return;
    default:
        // Sentences and paragraphs go by lines: an edit's line ends at its "\r\n".
        while (*start > 0 && s[size_t(*start - 1)] != '\n') --*start;
        while (*end < length && s[size_t(*end)] != '\n') ++*end;
        // The newline belongs to the line it ends: in "ab\r\ncd", offset 1 gives 0 to 4 and offset
        // 4 gives 4 to 6. Without this step, reading on from the returned end would give the same
        // line again.
        if (*end < length) ++*end;
        return;
    }
}

gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    std::string s = Content(text);
    PieceAround(s, offset, granularity, start, end);
    return Utf8Of(s, *start, *end);
}

// Start and end boundaries fall together, so a request by word end is answered with the piece that
// begins at the word's start. The line boundaries come through the default.
AtkTextGranularity GranularityOf(AtkTextBoundary boundary) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END: return ATK_TEXT_GRANULARITY_SENTENCE;
    default: return ATK_TEXT_GRANULARITY_LINE;
    }
}

gchar* TextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return StringAt(text, offset, GranularityOf(boundary), start, end);
}

// USER always has a selection in an edit; one whose start equals its end is only the caret and is
// not counted.
gint SelectionCount(AtkText* text) {
    if (!IsEdit(text)) return 0;
    LRESULT sel = SendMessage(KeyOf(text).hwnd, EM_GETSEL, 0, 0);
    return LOWORD(sel) != HIWORD(sel) ? 1 : 0;
}

gchar* SelectionOf(AtkText* text, gint n, gint* start, gint* end) {
    *start = *end = 0;
    if (n != 0 || !IsEdit(text)) return nullptr;
    LRESULT sel = SendMessage(KeyOf(text).hwnd, EM_GETSEL, 0, 0);
    *start = LOWORD(sel);
    *end = HIWORD(sel);
    return Utf8Of(Content(text), *start, *end);
}

gboolean SetSelectionOf(AtkText* text, gint n, gint start, gint end) {
    if (n != 0 || !IsEdit(text)) return FALSE;
    SendMessage(KeyOf(text).hwnd, EM_SETSEL, 0, MAKELPARAM(start, end));
    return TRUE;
}

gboolean AddSelection(AtkText* text, gint start, gint end) { return SetSelectionOf(text, 0, start, end); }
// The selection shrinks to its own end, where CaretOffset puts the caret: 3 to 7 becomes 7 to 7.
// The text is left alone.
gboolean RemoveSelection(AtkText* text, gint n) {
    return SetSelectionOf(text, n, CaretOffset(text), CaretOffset(text));
}

// The whole text is one run: a control draws it in one font and colour.
AtkAttributeSet* RunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
    gint length = gint(Content(text).size());
    *start = 0;
    *end = length;
    // The offset just past the last character is still accepted, since a caret can stand there.
    // The null result means that no attributes are listed.
    if (offset < 0 || offset > length) *start = *end = -1;
    return nullptr;
}

// Where a character lies: measured in the window's font from the start of its line, the lines one
// font height apart (a single-line edit's scrolling aside).
void CharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = -1;
    HWND hwnd = KeyOf(text).hwnd;
    std::string s = Content(text);
    if (!IsWindow(hwnd) || offset < 0 || size_t(offset) > s.size()) return;
    // The search starts one before the offset, so a newline at the offset still counts as part of
    // the line it ends. In "ab\r\ncd", offset 5 finds the newline at 3, and the line starts at 4.
    // Offset 0 has nothing before it and is handled apart.
    size_t line_start = s.rfind('\n', offset > 0 ? size_t(offset - 1) : 0);
    line_start = (line_start == std::string::npos || offset == 0) ? 0 : line_start + 1;
    // The newlines before the line's start give its number, counted from 0.
    int line = int(std::count(s.begin(), s.begin() + gint(line_start), '\n'));
    HDC hdc = GetDC(hwnd);
    HGDIOBJ font = HGDIOBJ(SendMessage(hwnd, WM_GETFONT, 0, 0));
    // A window that names no font is measured in the one its device context already has, and then
    // there is nothing to select back.
    HGDIOBJ old = font ? SelectObject(hdc, font) : 0;
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    std::string before = s.substr(line_start, size_t(offset) - line_start);
    // A line break or the end of the text has no glyph, so it is given the width of a space and a
    // caret there still has a place.
    std::string one = size_t(offset) < s.size() && s[size_t(offset)] != '\r' && s[size_t(offset)] != '\n'
                          ? s.substr(size_t(offset), 1)
                          : std::string(" ");
    int left = LOWORD(GetTextExtent(hdc, before.c_str(), int(before.size())));
    int wide = LOWORD(GetTextExtent(hdc, one.c_str(), 1));
    // The window's font must be out of the device context before that is released.
    if (old) SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    gint wx = 0, wy = 0, ww = 0, wh = 0;
    // These extents already hold the host's position and scale. What is added below is only the
    // way from the window's corner to the character, times the scale: with x at 100, a border of
    // 2, 30 pixels of text before it and a scale of 2, the result is 164.
    GetExtents(ATK_COMPONENT(text), &wx, &wy, &ww, &wh, coords);
    if (ww < 0) return;
    int host_x = 0, host_y = 0, scale = 1;
    const Host& host = CurrentHost();
    if (!host.host_place || !host.host_place(&host_x, &host_y, &scale) || scale < 1) scale = 1;
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    *x = wx + (client.x - frame.left + left) * scale;
    *y = wy + (client.y - frame.top + line * tm.tmHeight) * scale;
    *width = wide * scale;
    *height = tm.tmHeight * scale;
}

// ---- EditableText: as typing would, through the edit's selection ----

bool CanEdit(gpointer text) {
    // Sent messages reach a disabled window as well, so the functions that change text have to ask
    // here first.
    HWND hwnd = KeyOf(text).hwnd;
    return IsWindowEnabled(hwnd) && !(StyleOf(hwnd) & ES_READONLY);
}

// Equal offsets insert, and an empty string deletes the range. The selection the user had is lost.
void Replace(gpointer text, gint start, gint end, const std::string& ansi) {
    HWND hwnd = KeyOf(text).hwnd;
    SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(start, end));
    SendMessage(hwnd, EM_REPLACESEL, 0, LPARAM(ansi.c_str()));
}

void SetContents(AtkEditableText* text, const gchar* utf8) {
    if (CanEdit(text)) Replace(text, 0, gint(Content(text).size()), ToAnsi(utf8));
}

// The length counts UTF-8 bytes, while the position moves on by Windows-1252 characters: "é" is
// two bytes long but moves it by one.
void InsertText(AtkEditableText* text, const gchar* utf8, gint length, gint* position) {
    if (!CanEdit(text) || !position) return;
    std::string ansi = ToAnsi(utf8, length);
    Replace(text, *position, *position, ansi);
    *position += gint(ansi.size());
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
    if (CanEdit(text)) Replace(text, start, end < 0 ? gint(Content(text).size()) : end, "");
}

// The clipboard messages work on the selection, so the range is selected first. Copying is allowed
// in a read-only edit. Paste passes the same offset twice, so it replaces nothing.
void Clipboard(AtkEditableText* text, UINT msg, gint start, gint end) {
    HWND hwnd = KeyOf(text).hwnd;
    if (msg != WM_COPY && !CanEdit(text)) return;
    SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(start, end));
    SendMessage(hwnd, msg, 0, 0);
}

// ---- Selection: a list box's items ----

HWND ListOf(AtkSelection* selection) { return KeyOf(selection).hwnd; }
bool IsMultiple(HWND list) { return (StyleOf(list) & LBS_MULTIPLESEL) != 0; }

// A list box does not notify its parent of a selection set by message, so the notice a user's
// click would cause is posted here, and only if the list's style asks for it. The low word of
// lParam carries the list, the high word the code.
void TellSelectionChange(HWND list) {
    if (StyleOf(list) & LBS_NOTIFY)
        PostMessage(GetParent(list), WM_COMMAND, WPARAM(GetDlgCtrlID(list)), MAKELPARAM(list, LBN_SELCHANGE));
}

// The index counts all items of the list. In a single-selection list the new choice replaces the
// old one.
gboolean AddListSelection(AtkSelection* selection, gint i) {
    HWND list = ListOf(selection);
    if (!IsWindowEnabled(list) || i < 0 || i >= SendMessage(list, LB_GETCOUNT, 0, 0)) return FALSE;
    if (IsMultiple(list)) {
        SendMessage(list, LB_SETSEL, TRUE, i);
    } else {
        SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
    }
    TellSelectionChange(list);
    return TRUE;
}

// In a multiple-selection list the index -1 stands for all items; in a single-selection list it
// takes the choice away.
gboolean ClearListSelection(AtkSelection* selection) {
    HWND list = ListOf(selection);
    if (IsMultiple(list)) {
        SendMessage(list, LB_SETSEL, FALSE, -1);
    } else {
        SendMessage(list, LB_SETCURSEL, WPARAM(-1), 0);
    }
    TellSelectionChange(list);
    return TRUE;
}

// LB_GETSEL gives a negative error for a bad index, so only a positive answer counts as selected.
gboolean IsChildSelected(AtkSelection* selection, gint i) {
    return SendMessage(ListOf(selection), LB_GETSEL, WPARAM(i), 0) > 0;
}

// The index of the n-th selected item, or -1.
gint NthSelected(HWND list, gint n) {
    // Only selected items count n down: with 2, 5 and 7 selected, n = 1 passes 2 and returns 5. An
    // error instead of a count is negative, so the loop does not run.
    gint count = gint(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (gint i = 0; i < count; ++i)
        if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0 && n-- == 0) return i;
    return -1;
}

// LB_GETSELCOUNT is an error in a single-selection list, so there the current item decides between
// 1 and 0.
gint ListSelectionCount(AtkSelection* selection) {
    HWND list = ListOf(selection);
    if (IsMultiple(list)) return gint(std::max<LRESULT>(0, SendMessage(list, LB_GETSELCOUNT, 0, 0)));
    return SendMessage(list, LB_GETCURSEL, 0, 0) >= 0 ? 1 : 0;
}

// The n counts selected items, not the list's items, and a single-selection list has only n = 0.
// ListItemNode's pointer is borrowed, so a reference is added for the caller.
AtkObject* RefListSelection(AtkSelection* selection, gint n) {
    HWND list = ListOf(selection);
    gint index = IsMultiple(list) ? NthSelected(list, n) : (n == 0 ? gint(SendMessage(list, LB_GETCURSEL, 0, 0)) : -1);
    if (index < 0) return nullptr;
    AtkObject* item = ListItemNode(list, index, ATK_OBJECT(selection));
    return ATK_OBJECT(g_object_ref(item));
}

// As in RefListSelection, n is a place among the selected items and must be turned into a list
// index before LB_SETSEL can use it.
gboolean RemoveListSelection(AtkSelection* selection, gint n) {
    HWND list = ListOf(selection);
    if (!IsMultiple(list)) return n == 0 ? ClearListSelection(selection) : FALSE;
    gint index = NthSelected(list, n);
    if (index < 0) return FALSE;
    SendMessage(list, LB_SETSEL, FALSE, index);
    TellSelectionChange(list);
    return TRUE;
}

}  // namespace

void InitComponent(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
}

void InitAction(AtkActionIface* iface) {
    iface->do_action = DoAction;
    iface->get_n_actions = ActionCount;
    iface->get_name = ActionName;
}

// The boundary call and the granularity call both end in StringAt, so a change in PieceAround
// shows in both.
void InitText(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->get_character_count = CharacterCount;
    iface->get_character_at_offset = CharacterAt;
    iface->get_caret_offset = CaretOffset;
    iface->set_caret_offset = SetCaret;
    iface->get_text_at_offset = TextAt;
    iface->get_string_at_offset = StringAt;
    iface->get_n_selections = SelectionCount;
    iface->get_selection = SelectionOf;
    iface->set_selection = SetSelectionOf;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
    iface->get_run_attributes = RunAttributes;
    iface->get_character_extents = CharacterExtents;
}

void InitEditableText(AtkEditableTextIface* iface) {
    iface->set_text_contents = SetContents;
    iface->insert_text = InsertText;
    iface->delete_text = DeleteText;
    iface->copy_text = [](AtkEditableText* t, gint s, gint e) { Clipboard(t, WM_COPY, s, e); };
    iface->cut_text = [](AtkEditableText* t, gint s, gint e) { Clipboard(t, WM_CUT, s, e); };
    iface->paste_text = [](AtkEditableText* t, gint position) { Clipboard(t, WM_PASTE, position, position); };
}

void InitSelection(AtkSelectionIface* iface) {
    iface->add_selection = AddListSelection;
    iface->clear_selection = ClearListSelection;
    iface->ref_selection = RefListSelection;
    iface->get_selection_count = ListSelectionCount;
    iface->is_child_selected = IsChildSelected;
    iface->remove_selection = RemoveListSelection;
}

}  // namespace a11y
