// Hypertext over a program's window that gives out its jumps ("Win16AccessibleLink", the help
// viewer's topic view): each jump a hyperlink over its words in the content, clicked by following it.
#include <map>
#include <utility>

#include "a11y/interfaces.h"
#include "a11y/node.h"
#include "win16/user.h"

// The object holds only a window and an index, and its positions are asked of the window afresh
// through LinkSpan, so they follow the topic shown. parent_instance must stay first, because the
// same pointer is used as AtkHyperlink and as Win16Link.
struct Win16Link {
    AtkHyperlink parent_instance;
    HWND hwnd;
    gint index;
};

namespace a11y {

namespace {

// Holds one reference to each link, taken in HyperlinkOf and given back in ForgetLinks, so asking
// twice for a jump gives the same object.
std::map<std::pair<HWND, gint>, AtkHyperlink*> links;

// One message serves for four requests: wParam 0xFFFF asks the count, 0xFFFE the chosen jump, and
// a jump's index asks its span (lParam 0) or follows it (lParam 1).
UINT LinkMessage() {
    static const UINT message = RegisterWindowMessage("Win16AccessibleLink");
    return message;
}

Win16Link* AsLink(gpointer object) { return reinterpret_cast<Win16Link*>(object); }

// The link's span in the content; false when the window does not tell it.
bool Span(gpointer link, gint* start, gint* end) {
    Win16Link* l = AsLink(link);
    int s = 0, e = 0;
    if (!LinkSpan(l->hwnd, l->index, &s, &e)) return false;
    *start = s;
    *end = e;
    return true;
}

gint StartIndex(AtkHyperlink* link) {
    gint start = 0, end = 0;
    return Span(link, &start, &end) ? start : -1;
}

gint EndIndex(AtkHyperlink* link) {
    gint start = 0, end = 0;
    return Span(link, &start, &end) ? end : -1;
}

gboolean IsValid(AtkHyperlink* link) { return IsWindow(AsLink(link)->hwnd); }
gint AnchorCount(AtkHyperlink*) { return 1; }
gchar* Uri(AtkHyperlink*, gint) { return g_strdup(""); }

// The jump's own node (a link in the document's children).
AtkObject* Anchor(AtkHyperlink* link, gint i) {
    return i == 0 ? LinkNode(AsLink(link)->hwnd, AsLink(link)->index) : nullptr;
}

// TRUE means that the request was queued, not that the topic has changed.
gboolean Follow(AtkAction* action, gint i) {
    Win16Link* l = AsLink(action);
    return i == 0 && FollowLink(l->hwnd, l->index);
}

void LinkClassInit(gpointer klass, gpointer) {
    AtkHyperlinkClass* c = ATK_HYPERLINK_CLASS(klass);
    c->get_start_index = StartIndex;
    c->get_end_index = EndIndex;
    c->is_valid = IsValid;
    c->get_n_anchors = AnchorCount;
    c->get_uri = Uri;
    c->get_object = Anchor;
}

void LinkActionInit(gpointer iface, gpointer) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->do_action = Follow;
    a->get_n_actions = [](AtkAction*) -> gint { return 1; };
    a->get_name = [](AtkAction*, gint i) -> const gchar* { return i == 0 ? "click" : nullptr; };
}

// GObject refuses a second type of the same name, so the type is kept after the first call. The
// action interface is added before an instance can be made.
GType LinkType() {
    static GType type = 0;
    if (!type) {
        type = g_type_register_static_simple(ATK_TYPE_HYPERLINK, "Win16Link", sizeof(AtkHyperlinkClass), LinkClassInit,
                                             sizeof(Win16Link), nullptr, GTypeFlags(0));
        GInterfaceInfo action{LinkActionInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
    }
    return type;
}

HWND WindowOf(AtkHypertext* text) { return AsNode(text)->key.hwnd; }

gint HypertextLinkCount(AtkHypertext* text) { return LinkCount(WindowOf(text)); }

AtkHyperlink* HyperlinkOf(HWND hwnd, gint i) {
    if (i < 0 || i >= LinkCount(hwnd)) return nullptr;
    // A new key gets a null slot, which is filled through the reference. Callers borrow the
    // pointer.
    AtkHyperlink*& link = links[{hwnd, i}];
    if (!link) {
        link = ATK_HYPERLINK(g_object_new(LinkType(), nullptr));
        AsLink(link)->hwnd = hwnd;
        AsLink(link)->index = i;
    }
    return link;
}

AtkHyperlink* LinkAt(AtkHypertext* text, gint i) { return HyperlinkOf(WindowOf(text), i); }

// The end is exclusive: a span of 10 to 14 holds offsets 10 to 13. Links passed on the way are
// made and cached too.
gint LinkIndexAt(AtkHypertext* text, gint offset) {
    gint n = LinkCount(WindowOf(text));
    for (gint i = 0; i < n; ++i) {
        gint start = 0, end = 0;
        if (Span(LinkAt(text, i), &start, &end) && offset >= start && offset < end) return i;
    }
    return -1;
}

}  // namespace

void InitHypertext(AtkHypertextIface* iface) {
    iface->get_n_links = HypertextLinkCount;
    iface->get_link = LinkAt;
    iface->get_link_index = LinkIndexAt;
}

// The caller owns what it gets here, unlike in LinkAt, hence the extra reference beside the
// cache's own.
void InitHyperlinkImpl(AtkHyperlinkImplIface* iface) {
    iface->get_hyperlink = [](AtkHyperlinkImpl* impl) -> AtkHyperlink* {
        const NodeKey& key = AsNode(impl)->key;
        AtkHyperlink* link = HyperlinkOf(key.hwnd, key.index);
        return link ? ATK_HYPERLINK(g_object_ref(link)) : nullptr;
    };
}

// Counts from 0xFFFE up are refused, which keeps valid indices clear of the two wParam values used
// as queries.
int LinkCount(HWND hwnd) {
    LRESULT n = SendMessage(hwnd, LinkMessage(), 0xFFFF, 0);
    return n > 0 && n < 0xFFFE ? int(n) : 0;
}

// The answer packs the start in the low word and the end in the high word: 0x0014000A is 10 to 20.
// Negative indices stop here, among them the -1 that ChosenLink gives for no jump.
bool LinkSpan(HWND hwnd, int index, int* start, int* end) {
    if (!IsWindow(hwnd) || index < 0) return false;
    LRESULT span = SendMessage(hwnd, LinkMessage(), WPARAM(index), 0);
    if (span < 0) return false;
    *start = LOWORD(span);
    *end = HIWORD(span);
    return true;
}

// A window that answers 0 to everything has no links either, so the test against LinkCount turns
// that 0 into -1.
int ChosenLink(HWND hwnd) {
    LRESULT chosen = SendMessage(hwnd, LinkMessage(), 0xFFFE, 0);
    return chosen >= 0 && chosen < LinkCount(hwnd) ? int(chosen) : -1;
}

bool FollowLink(HWND hwnd, int index) {
    // Posted: the topic changes once the bus call is answered.
    return IsWindow(hwnd) && index >= 0 && PostMessage(hwnd, LinkMessage(), WPARAM(index), 1);
}

// Erasing yields the next iterator, so the walk goes on safely. A link that a client still
// references outlives its entry here.
void ForgetLinks(HWND hwnd) {
    for (auto it = links.begin(); it != links.end();) {
        if (it->first.first != hwnd) {
            ++it;
            continue;
        }
        g_object_unref(it->second);
        it = links.erase(it);
    }
}

}  // namespace a11y
