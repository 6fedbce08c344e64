// Roles, names and states from what USER keeps, read through the public API only.
#include "a11y/describe.h"

#include <glib.h>

#include <cctype>
#include <set>

#include "a11y/drawn_text.h"
#include "a11y/interfaces.h"
#include "a11y/labels.h"
#include "win16/user.h"

namespace a11y {

namespace {
// Handles of the windows marked as message boxes. Role, modal state and description all depend on
// this set, and an entry stays until UnmarkAlert erases it, so a handle reused before then would
// be announced as an alert.
std::set<HWND> alerts;

// Menu entry states from GetMenuState by position.
UINT EntryState(const NodeKey& key) { return GetMenuState(key.menu, UINT(key.index), MF_BYPOSITION); }

// Gives the raw text, cut at 255 characters, with its "&" marks and any tab part still in it;
// NameOf passes it through Spoken. The buffer starts empty, so a call that writes nothing yields
// an empty string.
std::string EntryText(const NodeKey& key) {
    char buffer[256] = "";
    GetMenuString(key.menu, UINT(key.index), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

std::string ListItemText(const NodeKey& key) {
    LRESULT length = SendMessage(key.hwnd, LB_GETTEXTLEN, WPARAM(key.index), 0);
    // LB_ERR is negative and comes back for an index the list no longer has. The upper limit
    // bounds the allocation below; an item past it reads as empty rather than cut.
    if (length < 0 || length > 32767) return std::string();
    // One byte more than the text, because LB_GETTEXT also writes a closing NUL; the resize after
    // the call drops it again.
    std::string text(size_t(length) + 1, '\0');
    SendMessage(key.hwnd, LB_GETTEXT, WPARAM(key.index), LPARAM(text.data()));
    text.resize(size_t(length));
    return text;
}

bool TakesFocus(Control kind) {
    switch (kind) {
    case Control::PushButton:
    case Control::CheckBox:
    case Control::RadioButton:
    case Control::Edit:
    case Control::List:
    case Control::Combo:
    case Control::ScrollBar: return true;
    default: return false;
    }
}

// Only adds states and clears none, so a state that has ended disappears only if the caller starts
// from an empty set.
void AddWindowStates(HWND hwnd, AtkStateSet* set) {
    DWORD style = StyleOf(hwnd);
    Control kind = ControlOf(hwnd);
    if (IsWindowEnabled(hwnd)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    // VISIBLE follows the window's own style bit, while SHOWING also needs every ancestor visible.
    // A button with WS_VISIBLE inside a hidden dialog is therefore VISIBLE but not SHOWING.
    if (style & WS_VISIBLE) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (IsWindowVisible(hwnd) && !IsIconic(hwnd)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (TakesFocus(kind)) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    // A window with a face gives its focus to the face.
    if (GetFocus() == hwnd && !HasFace(hwnd)) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    // These states belong to top-level windows; a child never gets them, whatever its style bits.
    if (!(style & WS_CHILD)) {
        if (GetActiveWindow() == hwnd) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
        if (IsDialog(hwnd) || IsAlert(hwnd)) atk_state_set_add_state(set, ATK_STATE_MODAL);
        if (style & WS_THICKFRAME) atk_state_set_add_state(set, ATK_STATE_RESIZABLE);
        if (IsIconic(hwnd)) atk_state_set_add_state(set, ATK_STATE_ICONIFIED);
    }
    switch (kind) {
    case Control::PushButton:
        // The low four bits hold the button's type as a number, not as separate flags, so they are
        // masked out and compared whole.
        if ((style & 0x0F) == BS_DEFPUSHBUTTON) atk_state_set_add_state(set, ATK_STATE_DEFAULT);
        break;
    case Control::CheckBox:
    case Control::RadioButton: {
        // BM_GETCHECK answers 0 for clear, 1 for checked and 2 for the grey third state. All of
        // them are CHECKABLE, so that a clear box is still announced as one that can be checked.
        LRESULT check = SendMessage(hwnd, BM_GETCHECK, 0, 0);
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
        if (check == 1) atk_state_set_add_state(set, ATK_STATE_CHECKED);
        if (check == 2) atk_state_set_add_state(set, ATK_STATE_INDETERMINATE);
        break;
    }
    case Control::Edit:
        if (!(style & ES_READONLY)) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
        atk_state_set_add_state(set, (style & ES_MULTILINE) ? ATK_STATE_MULTI_LINE : ATK_STATE_SINGLE_LINE);
        break;
    case Control::List:
        if (style & LBS_MULTIPLESEL) atk_state_set_add_state(set, ATK_STATE_MULTISELECTABLE);
        // Not "manages descendants": its items are real children, and atk-bridge would drop the
        // children-changed events that tell a refill.
        break;
    default: break;
    }
}
}  // namespace

// Upper-cases the name so that ControlOf can compare it with fixed strings however the class was
// spelled at registration: "ComboBox" becomes "COMBOBOX". If no name can be had, the result is
// empty and the window counts as Control::Other.
std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    GetClassName(hwnd, name, sizeof name);
    // The cast keeps letters above 0x7F from reaching toupper as negative values, for which its
    // behaviour is undefined.
    for (char* p = name; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
    return name;
}

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    if (length <= 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    // Cut to what was really copied, since the length asked for beforehand may be larger than the
    // text that arrives. This also removes the byte reserved for the NUL.
    text.resize(size_t(got > 0 ? got : 0));
    return text;
}

std::string ContentOf(HWND hwnd) {
    // A program's own window may keep a content apart from its window text (the help viewer's topic
    // view: the title is its text, the topic its content) and give it out as WM_GETTEXT would.
    static const UINT content_message = RegisterWindowMessage("Win16AccessibleText");
    // The standard controls are never sent the private message; their content is their window
    // text.
    if (ControlOf(hwnd) == Control::Other) {
        // With both parameters zero the message asks for the length alone. A window that doesn't
        // know the message and passes it to DefWindowProc answers 0, and the window text is used
        // instead.
        LRESULT length = SendMessage(hwnd, content_message, 0, 0);
        if (length > 0 && length < 1 << 20) {
            std::string text(size_t(length) + 1, '\0');
            // The size offered counts the closing NUL and is capped at 0xFFFF. For a length of
            // 70000 the buffer has 70001 bytes, but the window is told 65535.
            LRESULT got = SendMessage(hwnd, content_message, WPARAM(std::min<LRESULT>(length + 1, 0xFFFF)),
                                      LPARAM(text.data()));
            // The answer is clamped between 0 and length, so a window that reports more than it
            // was asked for can't stretch the string, and a negative answer gives an empty one.
            text.resize(size_t(std::max<LRESULT>(0, std::min(got, length))));
            return text;
        }
    }
    return TextOf(hwnd);
}

// Conversion is all or nothing: if g_convert fails, the whole string comes back empty, not the
// part before the bad byte.
std::string ToUtf8(const std::string& ansi) {
    gsize written = 0;
    gchar* out = g_convert(ansi.data(), gssize(ansi.size()), "UTF-8", "WINDOWS-1252", nullptr, &written, nullptr);
    if (!out) return std::string();
    std::string result(out, written);
    g_free(out);
    return result;
}

// A length of -1 means that utf8 ends at its NUL, as GLib has it. A character with no place in
// Windows-1252 becomes "?", while malformed UTF-8 still fails and gives an empty string.
std::string ToAnsi(const char* utf8, int length) {
    if (!utf8) return std::string();
    gsize written = 0;
    gchar* out = g_convert_with_fallback(utf8, length, "WINDOWS-1252", "UTF-8", "?", nullptr, &written, nullptr);
    if (!out) return std::string();
    std::string result(out, written);
    g_free(out);
    return result;
}

// Turns a menu or button text into what is read aloud: "&Cut && Paste\tCtrl+X" becomes "Cut &
// Paste". The tab ends the text because the shortcut follows it, and a single "&" at the very end
// is dropped.
std::string Spoken(const std::string& ansi) {
    std::string out;
    for (size_t i = 0; i < ansi.size(); ++i) {
        char c = ansi[i];
        if (c == '\t') break;
        if (c == '&') {
            if (i + 1 >= ansi.size() || ansi[i + 1] != '&') continue;  // a mark
            ++i;                                                       // "&&" is one "&"
        }
        out += c;
    }
    return out;
}

// Sorts a window by its class name and then its style. Only the exact system class names match, so
// a control registered under a name of its own is Other.
Control ControlOf(HWND hwnd) {
    std::string cls = ClassOf(hwnd);
    DWORD style = StyleOf(hwnd);
    if (cls == "BUTTON") {
        switch (style & 0x0F) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Control::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Control::RadioButton;
        case BS_GROUPBOX: return Control::GroupBox;
        // Every other button type, owner-drawn ones included, counts as a push button.
        default: return Control::PushButton;
        }
    }
    if (cls == "STATIC") {
        DWORD type = style & 0x0F;
        if (type == SS_ICON) return Control::Icon;
        // The rectangle and frame types have consecutive numbers, so one range test covers them:
        // they are decoration without text.
        if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) return Control::Filler;
        return Control::Label;
    }
    if (cls == "EDIT") return Control::Edit;
    if (cls == "LISTBOX") return Control::List;
    if (cls == "COMBOBOX") return Control::Combo;
    if (cls == "SCROLLBAR") return Control::ScrollBar;
    return Control::Other;
}

// "#32770" is the class name Windows gives its dialog boxes.
bool IsDialog(HWND hwnd) { return ClassOf(hwnd) == "#32770"; }

// ContentOf falls back to TextOf, so a difference between them means that the window gave out a
// content of its own. The cheap tests come first, to spare fetching two texts for ordinary
// controls.
bool IsDocument(HWND hwnd) {
    return (StyleOf(hwnd) & WS_CHILD) && ControlOf(hwnd) == Control::Other && ContentOf(hwnd) != TextOf(hwnd);
}

AtkRole RoleOf(const NodeKey& key) {
    switch (key.kind) {
    case NodeKind::Application: return ATK_ROLE_APPLICATION;
    case NodeKind::MenuBar: return ATK_ROLE_MENU_BAR;
    case NodeKind::ListItem: return ATK_ROLE_LIST_ITEM;
    case NodeKind::Link: return ATK_ROLE_LINK;
    case NodeKind::Face: return ATK_ROLE_PANEL;  // Orca reads a dialog's labels with it: a label would be read twice
    case NodeKind::MenuEntry: {
        UINT state = EntryState(key);
        // The order matters: an entry that opens a submenu is a MENU even when it is checked, and
        // only a plain entry is told apart by its check mark.
        if (state & MF_SEPARATOR) return ATK_ROLE_SEPARATOR;
        if (GetSubMenu(key.menu, key.index)) return ATK_ROLE_MENU;
        return (state & MF_CHECKED) ? ATK_ROLE_CHECK_MENU_ITEM : ATK_ROLE_MENU_ITEM;
    }
    case NodeKind::Window: break;
    }
    HWND hwnd = key.hwnd;
    if (!(StyleOf(hwnd) & WS_CHILD)) {
        // Asked before IsDialog, because a message box may have the dialog class too and would
        // otherwise be announced as a plain dialog.
        if (IsAlert(hwnd)) return ATK_ROLE_ALERT;
        return IsDialog(hwnd) ? ATK_ROLE_DIALOG : ATK_ROLE_FRAME;
    }
    switch (ControlOf(hwnd)) {
    case Control::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case Control::CheckBox: return ATK_ROLE_CHECK_BOX;
    case Control::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case Control::GroupBox: return ATK_ROLE_GROUPING;
    case Control::Label: return ATK_ROLE_LABEL;
    case Control::Icon: return ATK_ROLE_ICON;
    case Control::Filler: return ATK_ROLE_FILLER;
    case Control::Edit: return (StyleOf(hwnd) & ES_PASSWORD) ? ATK_ROLE_PASSWORD_TEXT : ATK_ROLE_ENTRY;
    case Control::List: return ATK_ROLE_LIST;
    case Control::Combo: return ATK_ROLE_COMBO_BOX;
    case Control::ScrollBar: return ATK_ROLE_SCROLL_BAR;
    case Control::Other: break;
    }
    return IsDocument(hwnd) ? ATK_ROLE_DOCUMENT_TEXT : ATK_ROLE_PANEL;
}

// The push buttons a window shows but keeps out of the Tab order (its answers, pressed by their
// digits), numbered as they read: "1 Oslo, 2 Helsinki".
std::string NumberedAnswers(HWND hwnd) {
    std::string text;
    std::vector<HWND> answers = ButtonsOutOfTabOrder(hwnd);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i) text += ", ";
        text += std::to_string(i + 1) + " " + Spoken(TextOf(answers[i]));
    }
    return text;
}

// What the window drew (a flash card's face), then its answers.
std::string FaceText(HWND hwnd) {
    std::string text = DrawnTextOf(hwnd);
    std::string answers = NumberedAnswers(hwnd);
    // The separator goes in only when both parts exist: "Norway" with two answers reads "Norway. 1
    // Oslo, 2 Helsinki", and the answers alone start at "1 Oslo".
    if (!text.empty() && !answers.empty()) text += ". ";
    return text + answers;
}

// Texts are put together in Windows-1252 and converted once, at the return. The application and
// the menu bar give an empty name.
std::string NameOf(const NodeKey& key) {
    switch (key.kind) {
    case NodeKind::Application:
    case NodeKind::MenuBar: return std::string();
    case NodeKind::MenuEntry: return ToUtf8(Spoken(EntryText(key)));
    // List items skip Spoken, since an "&" or a tab in them is part of the data and not a mark.
    case NodeKind::ListItem: return ToUtf8(ListItemText(key));
    case NodeKind::Link: {
        int start = 0, end = 0;
        std::string content = ContentOf(key.hwnd);
        // The span counts bytes of the Windows-1252 content, so it must be cut out before the
        // conversion to UTF-8, which changes the offsets. Without the checks, a span that no
        // longer fits the content could make substr throw or run on to the end.
        if (!LinkSpan(key.hwnd, key.index, &start, &end) || end > int(content.size()) || start > end) return "";
        return ToUtf8(content.substr(size_t(start), size_t(end - start)));
    }
    case NodeKind::Face: return ToUtf8(FaceText(key.hwnd));
    case NodeKind::Window: break;
    }
    // The window text of these controls is their content or nothing useful, so the name comes from
    // the label that goes with them.
    switch (ControlOf(key.hwnd)) {
    case Control::Edit:
    case Control::List:
    case Control::Combo:
    case Control::ScrollBar: return ToUtf8(LabelName(key.hwnd));
    default: return ToUtf8(Spoken(TextOf(key.hwnd)));
    }
}

std::string DescriptionOf(const NodeKey& key) {
    // A face reads as its window's description; its own says the window's name when the window has
    // no answers to choose from (a card's back: whether the answer was right).
    if (key.kind == NodeKind::Face)
        return ButtonsOutOfTabOrder(key.hwnd).empty() ? ToUtf8(Spoken(TextOf(key.hwnd))) : std::string();
    if (key.kind != NodeKind::Window) return std::string();
    // A dialog with a face leaves it to the face (it describes the dialog), so that it is read once.
    if (HasFace(key.hwnd)) return std::string();
    if (IsAlert(key.hwnd)) {
        // A message box's description is its message: the texts of its labels.
        std::string text;
        // Walks the direct children only and joins their labels with a space, passing over the
        // buttons and the icon: "Disk full." and "Try again?" give "Disk full. Try again?".
        for (HWND c = GetWindow(key.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (ControlOf(c) != Control::Label) continue;
            if (!text.empty()) text += ' ';
            text += TextOf(c);
        }
        return ToUtf8(text);
    }
    if (StyleOf(key.hwnd) & WS_CHILD) return std::string();
    // What the window drew, then its answers; else its texts in group boxes.
    if (!DrawnTextOf(key.hwnd).empty()) return ToUtf8(FaceText(key.hwnd));
    return ToUtf8(GroupedTexts(key.hwnd));
}

// Adds to the set and removes nothing, as AddWindowStates does. The states are asked afresh from
// USER at each call, so nothing here can go stale.
void AddStates(const NodeKey& key, AtkStateSet* set) {
    switch (key.kind) {
    case NodeKind::Application: return;
    case NodeKind::Window: AddWindowStates(key.hwnd, set); return;
    case NodeKind::MenuBar:
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        if (IsWindowVisible(key.hwnd)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
        return;
    case NodeKind::MenuEntry: {
        UINT state = EntryState(key);
        if (!(state & (MF_GRAYED | MF_DISABLED))) {
            atk_state_set_add_state(set, ATK_STATE_ENABLED);
            atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        }
        // A greyed entry still gets these, since the menu's selection can rest on it; it is the
        // lack of ENABLED and SENSITIVE that tells it can't be chosen.
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        // The entry an open menu has selected holds the keyboard's attention.
        if (state & MF_HILITE) {
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
            atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        }
        // CHECKABLE comes only along with the check, matching RoleOf, which calls an entry a check
        // item only while it is checked.
        if (state & MF_CHECKED) {
            atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
            atk_state_set_add_state(set, ATK_STATE_CHECKED);
        }
        return;
    }
    case NodeKind::Face:
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        if (IsWindowVisible(key.hwnd)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
        if (GetFocus() == key.hwnd) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        return;
    case NodeKind::Link:
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        if (IsWindowVisible(key.hwnd)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
        // The window keeps its chosen link while the focus is elsewhere, so both tests are needed
        // before the link counts as focused.
        if (ChosenLink(key.hwnd) == key.index && GetFocus() == key.hwnd)
            atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        return;
    case NodeKind::ListItem: {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        if (IsWindowEnabled(key.hwnd)) {
            atk_state_set_add_state(set, ATK_STATE_ENABLED);
            atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        }
        // Compared with 0 because LB_ERR is -1 and would pass as true for an index the list
        // doesn't have.
        if (SendMessage(key.hwnd, LB_GETSEL, WPARAM(key.index), 0) > 0)
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
        RECT item{}, client{};
        GetClientRect(key.hwnd, &client);
        // LB_GETITEMRECT fills item before the comparisons read it, so the order of the tests must
        // stay. An item partly in view counts as showing: in a client area 100 high, one from 90
        // to 106 does and one from 100 to 116 doesn't.
        if (IsWindowVisible(key.hwnd) &&
            SendMessage(key.hwnd, LB_GETITEMRECT, WPARAM(key.index), LPARAM(&item)) != LB_ERR &&
            item.bottom > client.top && item.top < client.bottom)
            atk_state_set_add_state(set, ATK_STATE_SHOWING);
        return;
    }
    }
}

// Marking should come before the window's role is first asked for, since until then RoleOf takes
// it for a dialog or a frame. Marking twice is harmless, as is unmarking a window that was never
// marked.
void MarkAlert(HWND hwnd) { alerts.insert(hwnd); }
void UnmarkAlert(HWND hwnd) { alerts.erase(hwnd); }
bool IsAlert(HWND hwnd) { return alerts.count(hwnd) != 0; }

}  // namespace a11y
