// The ATK interfaces the nodes offer, each filled from what USER keeps.
#pragma once

#include <atk/atk.h>

namespace a11y {

void InitComponent(AtkComponentIface* iface);  // every node but the application: place and size
void InitAction(AtkActionIface* iface);        // buttons and menu entries: "click"
void InitText(AtkTextIface* iface);            // edits and static texts
void InitEditableText(AtkEditableTextIface* iface);
void InitSelection(AtkSelectionIface* iface);  // list boxes

}  // namespace a11y
