// The bridge's accessible objects: one per window, per menu bar, per menu entry and per list item,
// made when an assistive program first asks for it and kept until what it stands for goes.
#pragma once

#include <atk/atk.h>

#include <string>
#include <vector>

#include "win16/types.h"

namespace a11y {

enum class NodeKind { Application, Window, MenuBar, MenuEntry, ListItem, Link, Face };

// What a node stands for. MenuEntry: the entry at index in menu, of hwnd's menu bar; ListItem: the
// item at index of the list box hwnd; MenuBar: hwnd's menu bar; Link: the jump at index of the
// document window hwnd (the help topic); Face: what the top-level window hwnd drew (a flash card's face).
struct NodeKey {
    NodeKind kind = NodeKind::Window;
    HWND hwnd = 0;
    HMENU menu = 0;
    int index = 0;
    bool operator<(const NodeKey& o) const;
};

}  // namespace a11y

// The instance: an AtkObject and what it stands for.
struct Win16Node {
    AtkObject parent_instance;
    a11y::NodeKey key;
    AtkObject* container;  // menu entries and list items: the node they were found in
    guint64 states;        // the states last told (bits by AtkStateType)
};

namespace a11y {

inline Win16Node* AsNode(gpointer object) { return reinterpret_cast<Win16Node*>(object); }

// The application: the root every top-level window hangs from.
AtkObject* Application();
void SetApplicationName(const std::string& name);
// The node of a window, made on first use; null for no window (or one the bridge leaves out).
AtkObject* WindowNode(HWND hwnd);
// The node when it was made already, else null (events about windows no one has seen are not told).
AtkObject* ExistingWindowNode(HWND hwnd);
AtkObject* MenuBarNode(HWND hwnd);
AtkObject* EntryNode(HWND hwnd, HMENU menu, int index, AtkObject* container);
AtkObject* ListItemNode(HWND list, int index, AtkObject* container);
AtkObject* LinkNode(HWND document, int index);
// A dialog that keeps the focus itself or drew text (Drillo's flash card) has its face as a child of
// its own, reading as the dialog's description: the face takes the focus the dialog keeps, so that a
// screen reader finds the dialog above the focus (Orca's "speak the title" looks for a dialog or
// frame among the focus's ancestors only).
bool HasFace(HWND hwnd);
AtkObject* FaceNode(HWND hwnd);
AtkObject* ExistingFaceNode(HWND hwnd);
// Forgets a window's nodes (its own, its menu's and its list items'): they turn defunct.
void ForgetWindow(HWND hwnd);
// Forgets a list box's item nodes or a document's jump nodes (its items or content changed).
void ForgetItems(HWND hwnd);
// Forgets every node (the bridge ends).
void ForgetAll();
// Whether a top-level window is one the application offers (visible, not a menu's popup).
bool OffersTopLevel(HWND hwnd);
// The top-level windows the application offers, in z-order.
std::vector<HWND> OfferedTopLevels();
// Tells the state changes since the states were last told (and remembers the new ones).
void TellStateChanges(AtkObject* node);

}  // namespace a11y
