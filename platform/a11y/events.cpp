// USER's news turned into ATK signals, which atk-bridge sends on as AT-SPI events. Nodes are made
// only for what an assistive program can have seen (a shown top-level window, the focus) or asked for.
#include "a11y/events.h"

#include <map>
#include <set>
#include <string>

#include "a11y/a11y.h"
#include "a11y/describe.h"
#include "a11y/drawn_text.h"
#include "a11y/interfaces.h"
#include "a11y/node.h"
#include "win16/user.h"

namespace a11y {

namespace {

HWND told_focus = 0;
AtkObject* told_focus_node = nullptr;  // the node the focus was told on (told_focus's face or its own)
AtkObject* told_entry = nullptr;       // the menu entry last told as selected (a reference)
HWND told_active = 0;
std::map<HWND, std::string> texts;  // edits' texts as last told, for what an edit's change was
struct Caret {
    gint offset = -1, start = -1, end = -1;
};
std::map<HWND, Caret> carets;  // edits' carets and selections as last told
std::set<HWND> refilled;       // list boxes whose items changed since the program was last idle
std::set<HWND> repainted;      // documents painted since the program was last idle
std::map<HWND, int> chosen;    // documents' chosen jumps as last told

void ChildrenChanged(AtkObject* parent, AtkObject* child, bool added) {
    if (!parent || !child) return;
    gint index = atk_object_get_index_in_parent(child);
    g_signal_emit_by_name(parent, added ? "children-changed::add" : "children-changed::remove", index, child);
}

// Tells a name or description that differs from the one a screen reader was last given.
void TellIfChanged(AtkObject* node, const char* given_key, const std::string& now, const char* property) {
    auto* given = static_cast<const char*>(g_object_get_data(G_OBJECT(node), given_key));
    if (given && now == given) return;
    g_object_notify(G_OBJECT(node), property);
}

void ForgetTree(HWND hwnd) {
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ForgetTree(c);
    if (told_focus == hwnd) told_focus = 0, told_focus_node = nullptr;
    if (told_active == hwnd) told_active = 0;
    texts.erase(hwnd);
    carets.erase(hwnd);
    refilled.erase(hwnd);
    repainted.erase(hwnd);
    chosen.erase(hwnd);
    ForgetDrawn(hwnd);
    UnmarkAlert(hwnd);
    ForgetLinks(hwnd);
    ForgetWindow(hwnd);
}

bool IsTopLevel(HWND hwnd) { return !(StyleOf(hwnd) & WS_CHILD); }

// An edit's (a combo box's, a document's) change as a removal and an insertion: what lies between
// the common start and end.
bool TellEditChange(AtkObject* node, HWND hwnd) {
    std::string now = ContentOf(hwnd);
    auto known = texts.find(hwnd);
    if (known == texts.end()) {  // made before the bridge kept its text: nothing to compare with
        texts[hwnd] = now;
        return false;
    }
    std::string before = known->second;
    known->second = now;
    if (now == before) return false;
    size_t head = 0;
    while (head < now.size() && head < before.size() && now[head] == before[head]) ++head;
    size_t tail = 0;
    while (tail < now.size() - head && tail < before.size() - head &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    size_t removed = before.size() - head - tail, inserted = now.size() - head - tail;
    if (removed)
        g_signal_emit_by_name(node, "text-remove", gint(head), gint(removed),
                              ToUtf8(before.substr(head, removed)).c_str());
    if (inserted)
        g_signal_emit_by_name(node, "text-insert", gint(head), gint(inserted),
                              ToUtf8(now.substr(head, inserted)).c_str());
    return true;
}

// An edit's caret and selection against the ones last told.
void TellCaret(AtkObject* node, HWND hwnd) {
    LRESULT sel = SendMessage(hwnd, EM_GETSEL, 0, 0);
    Caret now{gint(HIWORD(sel)), gint(LOWORD(sel)), gint(HIWORD(sel))};
    Caret& told = carets[hwnd];
    bool moved = now.offset != told.offset;
    bool selection = (now.start != now.end || told.start != told.end) &&
                     (now.start != told.start || now.end != told.end);
    told = now;
    if (moved) g_signal_emit_by_name(node, "text-caret-moved", now.offset);
    if (selection) g_signal_emit_by_name(node, "text-selection-changed");
}

// A document's jump chosen from the keyboard: the jump's node takes the focus, the caret its start.
void TellChosenLink(AtkObject* document, HWND hwnd) {
    int now = ChosenLink(hwnd);
    auto known = chosen.find(hwnd);
    int before = known == chosen.end() ? -1 : known->second;
    chosen[hwnd] = now;
    if (now == before) return;
    if (before >= 0) TellStateChanges(LinkNode(hwnd, before));
    int start = 0, end = 0;
    if (now < 0 || GetFocus() != hwnd || !LinkSpan(hwnd, now, &start, &end)) return;
    AtkObject* link = LinkNode(hwnd, now);
    AsNode(link)->states &= ~(guint64(1) << ATK_STATE_FOCUSED);
    TellStateChanges(link);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(link);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_emit_by_name(document, "text-caret-moved", gint(start));
}

// A refilled list box: its old items go, the new ones come, and the item it has chosen is told.
void TellRefill(HWND list) {
    AtkObject* node = ExistingWindowNode(list);
    if (!node) return;
    ForgetItems(list);
    g_signal_emit_by_name(node, "children-changed::remove", -1, nullptr);
    gint count = gint(std::max<LRESULT>(0, SendMessage(list, LB_GETCOUNT, 0, 0)));
    // Each new item by itself while there are few; a long list as one change.
    constexpr gint kItemsTold = 64;
    if (count > kItemsTold) {
        g_signal_emit_by_name(node, "children-changed::add", -1, nullptr);
    } else {
        for (gint i = 0; i < count; ++i)
            g_signal_emit_by_name(node, "children-changed::add", i, ListItemNode(list, i, node));
    }
    g_object_notify(G_OBJECT(node), "accessible-name");
    LRESULT current = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (current >= 0 && GetFocus() == list)
        g_signal_emit_by_name(node, "active-descendant-changed", ListItemNode(list, int(current), node));
}

// The node holding menu's entries: owner's menu bar, or the entry whose popup menu is.
AtkObject* ContainerOf(HWND owner, HMENU menu, HMENU in, AtkObject* in_node) {
    int count = GetMenuItemCount(in);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(in, i);
        if (!sub) continue;
        AtkObject* entry = EntryNode(owner, in, i, in_node);
        if (sub == menu) return entry;
        if (AtkObject* deeper = ContainerOf(owner, menu, sub, entry)) return deeper;
    }
    return nullptr;
}

void LetGoOfEntry() {
    if (!told_entry) return;
    if (!g_object_get_data(G_OBJECT(told_entry), "win16-defunct")) TellStateChanges(told_entry);
    g_object_unref(told_entry);
    told_entry = nullptr;
}

}  // namespace

void Created(HWND hwnd) {
    if (!Running() || IsTopLevel(hwnd)) return;  // a top-level window is told when it shows
    AtkObject* parent = ExistingWindowNode(GetParent(hwnd));
    if (parent) ChildrenChanged(parent, WindowNode(hwnd), true);
}

void Destroyed(HWND hwnd) {
    if (!Running()) return;
    AtkObject* node = ExistingWindowNode(hwnd);
    if (node) {
        if (IsTopLevel(hwnd)) {
            if (OffersTopLevel(hwnd)) ChildrenChanged(Application(), node, false);
            g_signal_emit_by_name(node, "destroy");
        } else {
            ChildrenChanged(ExistingWindowNode(GetParent(hwnd)), node, false);
        }
    }
    ForgetTree(hwnd);
}

void Shown(HWND hwnd, bool visible) {
    if (!Running()) return;
    if (IsTopLevel(hwnd)) {
        if (ClassOf(hwnd) == "MENUPOPUP") return;
        AtkObject* node = visible ? WindowNode(hwnd) : ExistingWindowNode(hwnd);
        if (!node) return;
        ChildrenChanged(Application(), node, visible);
        if (visible) g_signal_emit_by_name(node, "create");
        TellStateChanges(node);
        return;
    }
    if (AtkObject* node = ExistingWindowNode(hwnd)) TellStateChanges(node);
}

void Focused(HWND hwnd) {
    if (!Running()) return;
    if (AtkObject* old = ExistingWindowNode(told_focus)) TellStateChanges(old);
    if (AtkObject* old = ExistingFaceNode(told_focus)) TellStateChanges(old);
    told_focus = hwnd;
    AtkObject* node = HasFace(hwnd) ? FaceNode(hwnd) : WindowNode(hwnd);
    told_focus_node = node;
    if (!node) return;
    // A node made just now starts with the focus in its states: it is told all the same.
    AsNode(node)->states &= ~(guint64(1) << ATK_STATE_FOCUSED);
    TellStateChanges(node);
    // The bridge's "focus:" event still comes from ATK's focus trackers.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(node);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void Activated(HWND hwnd) {
    if (!Running() || hwnd == told_active) return;
    if (AtkObject* old = ExistingWindowNode(told_active)) {
        g_signal_emit_by_name(old, "deactivate");
        TellStateChanges(old);
    }
    told_active = hwnd;
    if (!OffersTopLevel(hwnd)) return;
    AtkObject* node = WindowNode(hwnd);
    if (!node) return;
    g_signal_emit_by_name(node, "activate");
    TellStateChanges(node);
}

void TextChanged(HWND hwnd) {
    if (!Running()) return;
    AtkObject* node = ExistingWindowNode(hwnd);
    if (!node) return;
    if (ControlOf(hwnd) == Control::Edit) {
        TellEditChange(node, hwnd);
    } else {
        g_object_notify(G_OBJECT(node), "accessible-name");
    }
}

void SelectionChanged(HWND hwnd) {
    if (!Running()) return;
    AtkObject* node = ExistingWindowNode(hwnd);
    if (!node) return;
    if (ControlOf(hwnd) != Control::List) {  // a combo box: its text is the chosen entry
        TellEditChange(node, hwnd);
        return;
    }
    g_signal_emit_by_name(node, "selection-changed");
    LRESULT current = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
    if (current >= 0 && GetFocus() == hwnd) {
        AtkObject* item = ListItemNode(hwnd, int(current), node);
        TellStateChanges(item);
        g_signal_emit_by_name(node, "active-descendant-changed", item);
    }
}

void ItemsChanged(HWND list) {
    if (Running() && ExistingWindowNode(list)) refilled.insert(list);
}

void CaretMoved(HWND hwnd) {
    if (!Running() || ControlOf(hwnd) != Control::Edit) return;
    AtkObject* node = ExistingWindowNode(hwnd);
    if (!node) return;
    TellEditChange(node, hwnd);  // a change of the text first, then where the caret went
    TellCaret(node, hwnd);
}

void StateChanged(HWND hwnd) {
    if (!Running()) return;
    if (AtkObject* node = ExistingWindowNode(hwnd)) TellStateChanges(node);
}

void AlertShown(HWND hwnd) {
    if (Running()) MarkAlert(hwnd);
}

void MenuSelected(HWND owner, HMENU menu, int index) {
    if (!Running()) return;
    LetGoOfEntry();
    HMENU bar = GetMenu(owner);
    if (index < 0 || !menu || !bar) {
        if (index < 0) Focused(GetFocus());  // back where the keyboard was before the menu
        return;
    }
    AtkObject* container = menu == bar ? MenuBarNode(owner) : ContainerOf(owner, menu, bar, MenuBarNode(owner));
    if (!container) return;  // the system menu, which the tree does not hold
    AtkObject* entry = EntryNode(owner, menu, index, container);
    AsNode(entry)->states &= ~(guint64(1) << ATK_STATE_FOCUSED);
    TellStateChanges(entry);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(entry);
    G_GNUC_END_IGNORE_DEPRECATIONS
    told_entry = ATK_OBJECT(g_object_ref(entry));
}

void TextDrawn(HWND hwnd, const char* text, int length) {
    // Only a top-level window's own drawing is its description (a control's is its caption).
    if (Running() && !(StyleOf(hwnd) & WS_CHILD)) NoteDrawn(hwnd, text, length);
}

void PaintBegun(HWND hwnd) {
    if (!Running()) return;
    NotePaint(hwnd);
    // A document's content and chosen jump are compared once the program is idle again.
    if (ExistingWindowNode(hwnd) && IsDocument(hwnd)) repainted.insert(hwnd);
}

void HostFocusChanged(bool focused) {
    if (!Running()) return;
    if (focused) {
        TellActiveAgain();
    } else if (AtkObject* node = ExistingWindowNode(told_active)) {
        g_signal_emit_by_name(node, "deactivate");
    }
}

void TellActiveAgain() {
    // The registry tells screen readers about the application only once it has it, a moment after
    // the bridge starts: what became active and focused before that is told again.
    if (AtkObject* node = ExistingWindowNode(told_active)) {
        if (OffersTopLevel(told_active)) g_signal_emit_by_name(node, "activate");
    }
    if (AtkObject* node = told_focus_node) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(node);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

void ForgetTold() {
    if (told_entry) g_object_unref(told_entry);
    told_entry = nullptr;
    told_focus = told_active = 0;
    told_focus_node = nullptr;
    texts.clear();
    carets.clear();
    refilled.clear();
    repainted.clear();
    chosen.clear();
}

void NodeMade(HWND hwnd) {
    Control kind = ControlOf(hwnd);
    if (kind == Control::Edit || kind == Control::Combo || IsDocument(hwnd)) texts[hwnd] = ContentOf(hwnd);
    if (IsDocument(hwnd)) chosen[hwnd] = ChosenLink(hwnd);
}

void TellIdleChanges() {
    std::set<HWND> lists;
    lists.swap(refilled);
    for (HWND list : lists)
        if (IsWindow(list)) TellRefill(list);
    std::set<HWND> documents;
    documents.swap(repainted);
    for (HWND hwnd : documents) {
        AtkObject* node = ExistingWindowNode(hwnd);
        if (!node) continue;
        if (TellEditChange(node, hwnd)) {  // a new topic: new jumps
            ForgetItems(hwnd);
            g_signal_emit_by_name(node, "children-changed::remove", -1, nullptr);
            g_signal_emit_by_name(node, "children-changed::add", -1, nullptr);
        }
        TellChosenLink(node, hwnd);
    }
    for (HWND hwnd : TakeChangedDrawings()) {
        // A screen reader that asked since the drawing (on the window's activation) has it already.
        if (AtkObject* node = ExistingWindowNode(hwnd))
            TellIfChanged(node, "win16-description", DescriptionOf(AsNode(node)->key), "accessible-description");
        // The face, which has the focus, reads the same and tells the window's name on a card's back.
        if (AtkObject* face = ExistingFaceNode(hwnd)) {
            TellIfChanged(face, "win16-name", NameOf(AsNode(face)->key), "accessible-name");
            TellIfChanged(face, "win16-description", DescriptionOf(AsNode(face)->key), "accessible-description");
        }
    }
}

}  // namespace a11y
