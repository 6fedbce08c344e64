// Menu objects: what a HMENU holds, and the lookups every menu part shares.
#pragma once

#include <string>
#include <vector>

#include "user/user_objects.h"
#include "win16/user.h"

namespace menus {

// The flag bits an item keeps (its kind and state); everything else in a flags word is an operation.
constexpr UINT kItemFlagMask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                               MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_HELP;

struct MenuItem {
    UINT flags = 0;    // kItemFlagMask bits, plus MF_HILITE while the item is shown selected
    UINT id = 0;       // the command; for MF_POPUP the popup's handle
    HMENU popup = 0;   // the submenu of an MF_POPUP item
    std::string text;  // with its "&" marks and the accelerator text after a tab

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool IsInactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }  // cannot be chosen
    bool IsGrayed() const { return (flags & MF_GRAYED) != 0; }  // shown in grey (disabled alone is not)
};

struct Menu : user::UserObject {
    static constexpr user::ObjectKind kKind = user::ObjectKind::Menu;
    Menu() : UserObject(kKind) {}
    bool popup = false;  // made by CreatePopupMenu (or LoadMenu's inner levels)
    std::vector<MenuItem> items;
};

HMENU NewMenu(bool popup);
Menu* FindMenu(HMENU menu);  // null for 0 or a stale handle
// Frees a menu and, recursively, the popups it holds.
bool FreeMenu(HMENU menu);

// An item found by MF_BYCOMMAND (searching submenus) or MF_BYPOSITION (this level only).
struct ItemRef {
    Menu* menu = nullptr;  // the menu that holds the item
    HMENU handle = 0;
    int pos = -1;
    MenuItem* item() const { return menu ? &menu->items[size_t(pos)] : nullptr; }
    explicit operator bool() const { return menu != nullptr; }
};
ItemRef FindItem(HMENU menu, UINT id_or_pos, UINT flags);

// The character after the single "&" of a text (lower case), 0 when there is none.
char MnemonicOf(const std::string& text);
// The text as shown: without "&" marks ("&&" shows one), cut at the tab.
std::string VisibleLabel(const std::string& text);

}  // namespace menus
