// The ATK interfaces the nodes offer, each filled from what USER keeps.
#pragma once

#include <atk/atk.h>

#include "win16/types.h"

namespace a11y {

void InitComponent(AtkComponentIface* iface);  // every node but the application: place and size
void InitAction(AtkActionIface* iface);        // buttons and menu entries: "click"
void InitText(AtkTextIface* iface);            // edits and static texts
void InitEditableText(AtkEditableTextIface* iface);
void InitSelection(AtkSelectionIface* iface);          // list boxes
void InitHypertext(AtkHypertextIface* iface);          // a window that gives out its jumps (a help topic)
void InitHyperlinkImpl(AtkHyperlinkImplIface* iface);  // a jump's own node: its hyperlink
// Forgets a window's hyperlinks (the window goes).
void ForgetLinks(HWND hwnd);
// A document window's jumps: how many, where one lies in its content, the one its keyboard chose
// (-1 none), and following one.
int LinkCount(HWND hwnd);
bool LinkSpan(HWND hwnd, int index, int* start, int* end);
int ChosenLink(HWND hwnd);
bool FollowLink(HWND hwnd, int index);

}  // namespace a11y
