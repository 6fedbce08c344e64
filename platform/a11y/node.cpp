// The node type family and the table of nodes. A node is an AtkObject whose role, name, states and
// children are read afresh at each question; the table keeps one per thing so that events and
// questions meet the same object.
#include "a11y/node.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "a11y/bridge.h"
#include "a11y/describe.h"
#include "a11y/drawn_text.h"
#include "a11y/events.h"
#include "a11y/interfaces.h"
#include "a11y/labels.h"
#include "win16/user.h"

namespace a11y {

// Two keys mean the same thing only when all four fields agree, so a field that a kind does not
// use must hold the same value at each lookup; the functions below pass 0.
bool NodeKey::operator<(const NodeKey& o) const {
    return std::tie(kind, hwnd, menu, index) < std::tie(o.kind, o.hwnd, o.menu, o.index);
}

namespace {

// The table owns one reference to each object, which Drop gives back. The functions that return
// nodes only lend the pointer.
std::map<NodeKey, AtkObject*> nodes;
// Kept outside the table, so forgetting windows never touches it; ForgetAll releases it.
AtkObject* application = nullptr;
std::string application_name;

const NodeKey& KeyOf(AtkObject* object) { return AsNode(object)->key; }

// ---- Children ----

std::vector<HWND> WindowChildren(HWND hwnd) {
    const Host& host = CurrentHost();
    std::vector<HWND> out;
    if (host.children) {
        out.resize(32);
        int count = host.children(hwnd, out.data(), int(out.size()));
        if (count > int(out.size())) {
            out.resize(size_t(count));
            // The first try has room for 32. If the host reports 40, the list grows to 40 and the
            // host is asked again.
            count = host.children(hwnd, out.data(), count);
        }
        // The clamp keeps the list sound if the host gives a negative count, or a second count
        // larger than the room it was given.
        out.resize(size_t(std::clamp(count, 0, int(out.size()))));
        return out;
    }
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// The style is tested first because a child window in Windows has a control id where others have
// their menu.
bool HasMenuBar(HWND hwnd) { return !(StyleOf(hwnd) & WS_CHILD) && GetMenu(hwnd); }

HMENU EntriesOf(const NodeKey& key) {
    if (key.kind == NodeKind::MenuBar) return GetMenu(key.hwnd);
    // An entry that opens no submenu gives 0 here, and so has no children.
    if (key.kind == NodeKind::MenuEntry) return GetSubMenu(key.menu, key.index);
    return 0;
}

gint ChildCount(AtkObject* object) {
    const NodeKey& key = KeyOf(object);
    switch (key.kind) {
    case NodeKind::Application: return gint(OfferedTopLevels().size());
    case NodeKind::MenuBar:
    case NodeKind::MenuEntry: {
        HMENU menu = EntriesOf(key);
        // A failing count is negative and becomes 0, as for the list box below.
        return menu ? std::max(0, GetMenuItemCount(menu)) : 0;
    }
    case NodeKind::ListItem:
    case NodeKind::Link:
    case NodeKind::Face: return 0;
    case NodeKind::Window: break;
    }
    if (!IsWindow(key.hwnd)) return 0;
    if (ControlOf(key.hwnd) == Control::List)
        return gint(std::max<LRESULT>(0, SendMessage(key.hwnd, LB_GETCOUNT, 0, 0)));
    if (IsDocument(key.hwnd)) return LinkCount(key.hwnd);
    // The order is menu bar, face, then child windows, and ChildAt and GetIndexInParent must keep
    // to it. A window with a menu bar, a face and three child windows has five children.
    return gint(WindowChildren(key.hwnd).size()) + (HasMenuBar(key.hwnd) ? 1 : 0) + (HasFace(key.hwnd) ? 1 : 0);
}

// Lends the child without adding a reference; the ref_child hook in ClassInit adds the one ATK's
// caller will own.
AtkObject* ChildAt(AtkObject* object, gint i) {
    const NodeKey& key = KeyOf(object);
    if (i < 0) return nullptr;
    switch (key.kind) {
    case NodeKind::Application: {
        std::vector<HWND> tops = OfferedTopLevels();
        return size_t(i) < tops.size() ? WindowNode(tops[size_t(i)]) : nullptr;
    }
    case NodeKind::MenuBar:
    case NodeKind::MenuEntry: {
        HMENU menu = EntriesOf(key);
        if (!menu || i >= GetMenuItemCount(menu)) return nullptr;
        // The entry is given this object as its container, since its key holds the window, menu
        // and position but not the node above it.
        return EntryNode(key.hwnd, menu, i, object);
    }
    case NodeKind::ListItem:
    case NodeKind::Link:
    case NodeKind::Face: return nullptr;
    case NodeKind::Window: break;
    }
    if (!IsWindow(key.hwnd)) return nullptr;
    if (ControlOf(key.hwnd) == Control::List) {
        if (i >= SendMessage(key.hwnd, LB_GETCOUNT, 0, 0)) return nullptr;
        return ListItemNode(key.hwnd, i, object);
    }
    if (IsDocument(key.hwnd)) return i < LinkCount(key.hwnd) ? LinkNode(key.hwnd, i) : nullptr;
    if (HasMenuBar(key.hwnd)) {
        if (i == 0) return MenuBarNode(key.hwnd);
        // Each slot taken in front moves the rest down by one: with a menu bar and a face, i = 2
        // ends as 0, the first child window.
        --i;
    }
    if (HasFace(key.hwnd)) {
        if (i == 0) return FaceNode(key.hwnd);
        --i;
    }
    std::vector<HWND> children = WindowChildren(key.hwnd);
    return size_t(i) < children.size() ? WindowNode(children[size_t(i)]) : nullptr;
}

// ---- The AtkObject's questions ----

const gchar* GetName(AtkObject* object) {
    std::string name = NameOf(KeyOf(object));
    if (KeyOf(object).kind == NodeKind::Application) name = application_name;
    // ATK hands out the pointer; the object keeps the last answer alive.
    g_object_set_data_full(G_OBJECT(object), "win16-name", g_strdup(name.c_str()), g_free);
    // The next question for this object's name frees this string, so a caller that needs it longer
    // must copy it.
    return static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), "win16-name"));
}

const gchar* GetDescription(AtkObject* object) {
    std::string text = DescriptionOf(KeyOf(object));
    // Stored under a key of its own, so that asking for the description does not free the name
    // handed out before.
    g_object_set_data_full(G_OBJECT(object), "win16-description", g_strdup(text.c_str()), g_free);
    return static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), "win16-description"));
}

AtkRole GetRole(AtkObject* object) { return RoleOf(KeyOf(object)); }

AtkObject* ParentOf(AtkObject* object) {
    const NodeKey& key = KeyOf(object);
    switch (key.kind) {
    case NodeKind::Application: return nullptr;
    case NodeKind::MenuBar: return WindowNode(key.hwnd);
    case NodeKind::MenuEntry:
    // These two cannot work out their parent from the key, so they answer with the container noted
    // when the node was made.
    case NodeKind::ListItem: return AsNode(object)->container;
    case NodeKind::Link:
    case NodeKind::Face: return WindowNode(key.hwnd);
    case NodeKind::Window: break;
    }
    // A window without WS_CHILD hangs directly from the application, even if another window owns
    // it.
    if (!(StyleOf(key.hwnd) & WS_CHILD)) return Application();
    return WindowNode(GetParent(key.hwnd));
}

gint GetIndexInParent(AtkObject* object) {
    const NodeKey& key = KeyOf(object);
    switch (key.kind) {
    case NodeKind::Application: return -1;
    case NodeKind::MenuBar: return 0;
    case NodeKind::MenuEntry:
    case NodeKind::ListItem:
    case NodeKind::Link: return key.index;
    case NodeKind::Face: return HasMenuBar(key.hwnd) ? 1 : 0;
    case NodeKind::Window: break;
    }
    if (!(StyleOf(key.hwnd) & WS_CHILD)) {
        std::vector<HWND> tops = OfferedTopLevels();
        for (size_t i = 0; i < tops.size(); ++i)
            if (tops[i] == key.hwnd) return gint(i);
        // A top-level window that is not offered, such as a hidden one, has no place among the
        // application's children.
        return -1;
    }
    HWND parent = GetParent(key.hwnd);
    std::vector<HWND> siblings = WindowChildren(parent);
    // Counted at each question, because HasFace changes with the focus and the drawn text, and the
    // child windows' positions then shift by one.
    gint first = (HasMenuBar(parent) ? 1 : 0) + (HasFace(parent) ? 1 : 0);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == key.hwnd) return first + gint(i);
    return -1;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const NodeKey& key = KeyOf(object);
    bool gone = key.kind != NodeKind::Application && !IsWindow(key.hwnd);
    // The mark is needed besides the window test: ForgetItems drops the nodes of items while their
    // list box lives on, and a reader may still hold a reference to one.
    if (gone || g_object_get_data(G_OBJECT(object), "win16-defunct")) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    AddStates(key, set);
    return set;
}

// ---- Relations: what names a control, and the radio buttons of one group ----

void Relate(AtkRelationSet* set, AtkRelationType type, const std::vector<HWND>& targets) {
    std::vector<AtkObject*> objects;
    for (HWND t : targets)
        if (AtkObject* o = WindowNode(t)) objects.push_back(o);
    // Windows that are gone give no node; if none is left, no empty relation is added.
    if (objects.empty()) return;
    AtkRelation* relation = atk_relation_new(objects.data(), gint(objects.size()), type);
    atk_relation_set_add(set, relation);
    // The set holds a reference of its own, so the one from atk_relation_new is given back.
    g_object_unref(relation);
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
    AtkRelationSet* set = atk_relation_set_new();
    const NodeKey& key = KeyOf(object);
    if (key.kind != NodeKind::Window || !IsWindow(key.hwnd) || !(StyleOf(key.hwnd) & WS_CHILD)) return set;
    HWND hwnd = key.hwnd;
    switch (ControlOf(hwnd)) {
    // The group's members include the button itself. The case then runs on, so that a radio button
    // is also labelled by its group box, like a check box.
    case Control::RadioButton: Relate(set, ATK_RELATION_MEMBER_OF, RadioGroupOf(hwnd)); [[fallthrough]];
    case Control::CheckBox:
        if (HWND group = GroupAround(hwnd)) Relate(set, ATK_RELATION_LABELLED_BY, {group});
        break;
    case Control::Edit:
    case Control::List:
    case Control::Combo:
    case Control::ScrollBar: {
        // A label inside a group box names with the group (the name says both); alone it is the label.
        HWND label = LabelBefore(hwnd);
        if (label && !GroupAround(label)) Relate(set, ATK_RELATION_LABELLED_BY, {label});
        break;
    }
    case Control::Label: {
        HWND named = LabelledByLabel(hwnd);
        // The reverse of the relation above, under the same condition, so label and control point
        // at each other or neither does. A label that names no control is itself labelled by its
        // group box.
        if (named && !GroupAround(hwnd)) Relate(set, ATK_RELATION_LABEL_FOR, {named});
        else if (!named)
            if (HWND group = GroupAround(hwnd)) Relate(set, ATK_RELATION_LABELLED_BY, {group});
        break;
    }
    default: break;
    }
    return set;
}

// ---- The types ----

void ClassInit(gpointer klass, gpointer) {
    AtkObjectClass* c = ATK_OBJECT_CLASS(klass);
    c->get_name = GetName;
    c->get_description = GetDescription;
    c->get_role = GetRole;
    c->get_parent = ParentOf;
    c->get_n_children = ChildCount;
    c->ref_child = [](AtkObject* object, gint i) -> AtkObject* {
        AtkObject* child = ChildAt(object, i);
        return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
    };
    c->get_index_in_parent = GetIndexInParent;
    c->ref_state_set = RefStateSet;
    c->ref_relation_set = RefRelationSet;
}

// GObject calls interface_init with untyped pointers. The lambda captures nothing, so the typed
// init function travels in interface_data and is cast back to its exact type before the call.
template <typename Iface>
void AddInterface(GType type, GType iface_type, void (*init)(Iface*)) {
    GInterfaceInfo info{};
    info.interface_init = [](gpointer iface, gpointer data) {
        reinterpret_cast<void (*)(Iface*)>(data)(static_cast<Iface*>(iface));
    };
    info.interface_data = reinterpret_cast<gpointer>(init);
    g_type_add_interface_static(type, iface_type, &info);
}

// AtkWindowIface has signals but no methods to fill in; a node only has to be of that type for the
// window signals to be emitted on it.
void NoInit(AtkWindowIface*) {}

// The values index both arrays in TypeOf, so a new family needs a place in each, in the same
// order.
enum class Family { Plain, Window, Action, Text, Edit, List, Document, Link };

GType BaseType() {
    static GType type = 0;
    if (!type) {
        type = g_type_register_static_simple(ATK_TYPE_OBJECT, "Win16Node", sizeof(AtkObjectClass), ClassInit,
                                             sizeof(Win16Node), nullptr, GTypeFlags(0));
        // Added to the base, so each derived family has the component interface without adding it
        // again.
        AddInterface(type, ATK_TYPE_COMPONENT, InitComponent);
    }
    return type;
}

GType TypeOf(Family family) {
    static GType types[8] = {};
    GType& type = types[int(family)];
    // A type name can be registered only once in a process, so the type made at first use is kept
    // for good.
    if (type) return type;
    if (family == Family::Plain) return type = BaseType();
    static const char* const names[] = {"",
                                        "Win16WindowNode",
                                        "Win16ActionNode",
                                        "Win16TextNode",
                                        "Win16EditNode",
                                        "Win16ListNode",
                                        "Win16DocumentNode",
                                        "Win16LinkNode"};
    static_assert(sizeof names / sizeof names[0] == sizeof types / sizeof types[0]);
    type = g_type_register_static_simple(BaseType(), names[int(family)], sizeof(AtkObjectClass), nullptr,
                                         sizeof(Win16Node), nullptr, GTypeFlags(0));
    switch (family) {
    case Family::Window: AddInterface(type, ATK_TYPE_WINDOW, NoInit); break;
    case Family::Action: AddInterface(type, ATK_TYPE_ACTION, InitAction); break;
    case Family::Text: AddInterface(type, ATK_TYPE_TEXT, InitText); break;
    case Family::Edit:
        AddInterface(type, ATK_TYPE_TEXT, InitText);
        AddInterface(type, ATK_TYPE_EDITABLE_TEXT, InitEditableText);
        break;
    case Family::List: AddInterface(type, ATK_TYPE_SELECTION, InitSelection); break;
    case Family::Document:
        AddInterface(type, ATK_TYPE_TEXT, InitText);
        AddInterface(type, ATK_TYPE_HYPERTEXT, InitHypertext);
        break;
    case Family::Link:
        AddInterface(type, ATK_TYPE_ACTION, InitAction);
        AddInterface(type, ATK_TYPE_HYPERLINK_IMPL, InitHyperlinkImpl);
        break;
    case Family::Plain: break;
    }
    return type;
}

// Asked only when a node is made: a GObject's type is fixed from then on, even if the window's
// style changes later.
Family FamilyOf(const NodeKey& key) {
    switch (key.kind) {
    case NodeKind::MenuEntry: return Family::Action;
    case NodeKind::Link: return Family::Link;
    case NodeKind::Window: break;
    default: return Family::Plain;
    }
    // Tested before the control kinds, so a top-level window gets the window interface whatever
    // ControlOf says of it.
    if (!(StyleOf(key.hwnd) & WS_CHILD)) return Family::Window;
    switch (ControlOf(key.hwnd)) {
    case Control::PushButton:
    case Control::CheckBox:
    case Control::RadioButton: return Family::Action;
    case Control::Label:
    case Control::Combo: return Family::Text;      // a combo box's text is the chosen entry
    case Control::Other: return Family::Document;  // a program's own window may keep a content and jumps
    case Control::Edit: return Family::Edit;
    case Control::List: return Family::List;
    default: return Family::Plain;
    }
}

AtkObject* Make(const NodeKey& key, AtkObject* container) {
    auto it = nodes.find(key);
    // A known key gives the object already made, which keeps its first container; the one passed
    // in now is ignored.
    if (it != nodes.end()) return it->second;
    AtkObject* object = ATK_OBJECT(g_object_new(TypeOf(FamilyOf(key)), nullptr));
    Win16Node* node = AsNode(object);
    node->key = key;
    node->container = container;
    object->layer = (key.kind == NodeKind::Window && !(StyleOf(key.hwnd) & WS_CHILD)) ? ATK_LAYER_WINDOW
                                                                                      : ATK_LAYER_WIDGET;
    // Entered before the states are read, so that a lookup of the same key during the steps below
    // meets this object and does not make a second one.
    nodes[key] = object;
    // The states it starts with are the ones a reader sees first; later changes are told from them.
    AtkStateSet* set = atk_object_ref_state_set(object);
    // State number s becomes bit s of a 64-bit mask, so state 5 sets 0x20; the limit of 64 keeps
    // the shift within the mask.
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
        if (atk_state_set_contains_state(set, AtkStateType(s))) node->states |= guint64(1) << s;
    g_object_unref(set);
    // Comes last, when the node has its key, its starting states and its place in the table.
    if (key.kind == NodeKind::Window) NodeMade(key.hwnd);
    return object;
}

// The order matters. Erasing first means a lookup during the notification cannot find the dying
// object, and marking it before the notification lets a listener that asks for its states get
// DEFUNCT. The table's reference goes last, since the object must outlive the signal.
void Drop(std::map<NodeKey, AtkObject*>::iterator it) {
    AtkObject* object = it->second;
    nodes.erase(it);
    g_object_set_data(G_OBJECT(object), "win16-defunct", GINT_TO_POINTER(1));
    if (Running()) atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

}  // namespace

// Made on first use, so a call after ForgetAll makes a new one.
AtkObject* Application() {
    if (!application) {
        application = ATK_OBJECT(g_object_new(BaseType(), nullptr));
        AsNode(application)->key.kind = NodeKind::Application;
    }
    return application;
}

void SetApplicationName(const std::string& name) { application_name = name; }

AtkObject* WindowNode(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    return Make(NodeKey{NodeKind::Window, hwnd, 0, 0}, nullptr);
}

// Looks without making, so a null answer can also mean that the window has no node yet.
AtkObject* ExistingWindowNode(HWND hwnd) {
    auto it = nodes.find(NodeKey{NodeKind::Window, hwnd, 0, 0});
    return it == nodes.end() ? nullptr : it->second;
}

AtkObject* MenuBarNode(HWND hwnd) { return Make(NodeKey{NodeKind::MenuBar, hwnd, 0, 0}, nullptr); }

// The position is part of the identity: the node for position 2 answers for whichever entry stands
// there when asked.
AtkObject* EntryNode(HWND hwnd, HMENU menu, int index, AtkObject* container) {
    return Make(NodeKey{NodeKind::MenuEntry, hwnd, menu, index}, container);
}

AtkObject* ListItemNode(HWND list, int index, AtkObject* container) {
    return Make(NodeKey{NodeKind::ListItem, list, 0, index}, container);
}

AtkObject* LinkNode(HWND document, int index) { return Make(NodeKey{NodeKind::Link, document, 0, index}, nullptr); }

bool HasFace(HWND hwnd) {
    if (!IsWindow(hwnd) || (StyleOf(hwnd) & WS_CHILD) || !IsDialog(hwnd) || IsAlert(hwnd)) return false;
    // Either reason is enough: the dialog itself has the focus and not one of its controls, or it
    // has drawn text to offer.
    return GetFocus() == hwnd || !DrawnTextOf(hwnd).empty();
}

AtkObject* FaceNode(HWND hwnd) { return Make(NodeKey{NodeKind::Face, hwnd, 0, 0}, nullptr); }

AtkObject* ExistingFaceNode(HWND hwnd) {
    auto it = nodes.find(NodeKey{NodeKind::Face, hwnd, 0, 0});
    return it == nodes.end() ? nullptr : it->second;
}

void ForgetWindow(HWND hwnd) {
    for (auto it = nodes.begin(); it != nodes.end();) {
        auto next = std::next(it);
        // Menu bar, entries, items, links and face carry their window's handle in the key, so this
        // drops them along with the window's own node. The next iterator is taken beforehand
        // because erasing makes this one invalid.
        if (it->first.hwnd == hwnd) Drop(it);
        it = next;
    }
}

void ForgetItems(HWND hwnd) {
    for (auto it = nodes.begin(); it != nodes.end();) {
        auto next = std::next(it);
        NodeKind kind = it->first.kind;
        // Items and links are known by index alone, so once the content changes an old node would
        // speak for another item. The window's other nodes stay.
        if (it->first.hwnd == hwnd && (kind == NodeKind::ListItem || kind == NodeKind::Link)) Drop(it);
        it = next;
    }
}

void ForgetAll() {
    while (!nodes.empty()) Drop(nodes.begin());
    // The application is not in the table and has to be released by itself.
    if (application) g_object_unref(application);
    application = nullptr;
}

bool OffersTopLevel(HWND hwnd) {
    // A popup menu's own window is left out by its class; its entries are reached as menu entry
    // nodes instead.
    return IsWindow(hwnd) && IsWindowVisible(hwnd) && !(StyleOf(hwnd) & WS_CHILD) && ClassOf(hwnd) != "MENUPOPUP";
}

std::vector<HWND> OfferedTopLevels() {
    std::vector<HWND> out;
    EnumWindows(
        [](HWND hwnd, LPARAM list) -> BOOL {
            // EnumWindows takes a plain function, so the list's address travels in the LPARAM. The
            // order found here is the order of the application's children.
            if (OffersTopLevel(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        LPARAM(&out));
    return out;
}

void TellStateChanges(AtkObject* object) {
    // The states a reader follows; others (the default button's look) are read when asked.
    static const AtkStateType told[] = {
        ATK_STATE_FOCUSED, ATK_STATE_CHECKED, ATK_STATE_INDETERMINATE, ATK_STATE_ENABLED,  ATK_STATE_SENSITIVE,
        ATK_STATE_SHOWING, ATK_STATE_VISIBLE, ATK_STATE_ACTIVE,        ATK_STATE_SELECTED, ATK_STATE_ICONIFIED};
    Win16Node* node = AsNode(object);
    AtkStateSet* set = atk_object_ref_state_set(object);
    guint64 now = 0;
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
        if (atk_state_set_contains_state(set, AtkStateType(s))) now |= guint64(1) << s;
    g_object_unref(set);
    // The exclusive or leaves the bits that differ: from 0110 to 0011 gives 0101, so state 0 is
    // told as set and state 2 as cleared.
    guint64 changed = now ^ node->states;
    // Stored before anything is told, so a listener that leads back here compares with the new
    // states and the same change is not told twice.
    node->states = now;
    for (AtkStateType s : told)
        if (changed & (guint64(1) << s)) atk_object_notify_state_change(object, s, (now >> s) & 1);
}

}  // namespace a11y
