// The public menu calls that build, change and read menu objects.
#include <cstring>

#include "user/menus/menu_object.h"

using menus::FindItem;
using menus::FindMenu;
using menus::ItemRef;
using menus::Menu;
using menus::MenuItem;

namespace {

// True when target can be reached from the menu start (itself included): a popup holding its own
// parent would make every search run round for ever.
bool Reaches(HMENU start, HMENU target, int depth = 0) {
    // Compared before the lookup, so a menu put into itself is caught at depth 0.
    if (start == target) return true;
    Menu* menu = FindMenu(start);
    // A stale popup handle ends its branch, and the depth bound keeps the recursion finite.
    if (!menu || depth > 32) return false;
    for (const MenuItem& item : menu->items) {
        if (item.IsPopup() && Reaches(item.popup, target, depth + 1)) return true;
    }
    return false;
}

// Builds the item that AppendMenu, InsertMenu and ModifyMenu describe; false for a popup handle that
// is stale or would make a cycle.
bool MakeItem(HMENU into, UINT flags, UINT id_or_popup, LPCSTR text, MenuItem* item) {
    // The tests below read the masked flags, not the caller's.
    item->flags = flags & menus::kItemFlagMask;
    item->id = id_or_popup;
    item->popup = 0;
    item->text.clear();
    if (item->flags & MF_POPUP) {
        HMENU popup = HMENU(id_or_popup);
        // The search starts at the new popup and looks for the menu that will hold it. If A
        // already holds B, adding A to B is refused because B is reached from A.
        if (!FindMenu(popup) || Reaches(popup, into)) return false;
        item->popup = popup;
    }
    // A separator wins over MF_POPUP: the handle is checked above, then dropped, and the id
    // becomes 0.
    if (item->flags & MF_SEPARATOR) {
        item->flags &= ~UINT(MF_POPUP);
        item->popup = 0;
        item->id = 0;
    } else if (!(item->flags & (MF_BITMAP | MF_OWNERDRAW)) && text) {
        // For bitmap and owner-drawn items the pointer need not be a string, so it is not read. A
        // null text leaves the item's text empty.
        item->text = text;
    }
    return true;
}

void DropItem(Menu* menu, int pos, bool free_popup) {
    MenuItem& item = menu->items[size_t(pos)];
    // The popup is freed before the erase, which ends the life of the item that names it.
    if (free_popup && item.IsPopup()) menus::FreeMenu(item.popup);
    menu->items.erase(menu->items.begin() + pos);
}

}  // namespace

HMENU CreateMenu() { return menus::NewMenu(false); }

HMENU CreatePopupMenu() { return menus::NewMenu(true); }

BOOL DestroyMenu(HMENU menu) { return menus::FreeMenu(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int pos) {
    // Tested before the cast, which would turn -1 into a large position.
    if (pos < 0) return 0;
    ItemRef ref = FindItem(menu, UINT(pos), MF_BYPOSITION);
    return ref && ref.item()->IsPopup() ? ref.item()->popup : 0;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    if (pos < 0) return UINT(-1);
    ItemRef ref = FindItem(menu, UINT(pos), MF_BYPOSITION);
    // The id of a popup item holds its menu handle, so it is not given out as a command.
    if (!ref || ref.item()->IsPopup()) return UINT(-1);
    return ref.item()->id;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, LPCSTR text) {
    Menu* m = FindMenu(menu);
    MenuItem item;
    // The item is built apart from the menu, so a refused one leaves the menu unchanged.
    if (!m || !MakeItem(menu, flags, id_or_popup, text, &item)) return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT id_or_popup, LPCSTR text) {
    Menu* target = nullptr;
    size_t at = 0;
    HMENU into = menu;
    if (flags & MF_BYPOSITION) {
        target = FindMenu(menu);
        if (!target) return FALSE;
        // A position past the end (-1 among them) appends.
        at = pos < target->items.size() ? pos : target->items.size();
    } else {
        ItemRef ref = FindItem(menu, pos, MF_BYCOMMAND);
        if (!ref) return FALSE;
        // The item found may belong to another menu than the one passed in. The insertion and the
        // cycle check must both use the menu that really holds it.
        target = ref.menu;
        into = ref.handle;
        at = size_t(ref.pos);
    }
    MenuItem item;
    if (!MakeItem(into, flags, id_or_popup, text, &item)) return FALSE;
    target->items.insert(target->items.begin() + long(at), std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT id_or_popup, LPCSTR text) {
    ItemRef ref = FindItem(menu, pos, flags);
    if (!ref) return FALSE;
    MenuItem item;
    // A refusal returns before the old item is touched, so its popup and text survive.
    if (!MakeItem(ref.handle, flags, id_or_popup, text, &item)) return FALSE;
    MenuItem& old = *ref.item();
    // A popup that the new item does not keep goes with the old item.
    if (old.IsPopup() && old.popup != item.popup) menus::FreeMenu(old.popup);
    old = std::move(item);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
    ItemRef ref = FindItem(menu, pos, flags);
    if (!ref) return FALSE;
    DropItem(ref.menu, ref.pos, true);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
    ItemRef ref = FindItem(menu, pos, flags);
    if (!ref) return FALSE;
    // The popup of a removed item is not freed: its handle stays valid for the caller to attach
    // again or destroy.
    DropItem(ref.menu, ref.pos, false);
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    ItemRef ref = FindItem(menu, id, flags);
    // -1 marks a missing item, since 0 is a valid answer: the item was enabled.
    if (!ref) return -1;
    MenuItem& item = *ref.item();
    UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags with neither of them enable the item. The result
    // is the state before the change.
    item.flags = (item.flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

BOOL CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    ItemRef ref = FindItem(menu, id, flags);
    if (!ref) return -1;
    MenuItem& item = *ref.item();
    UINT previous = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
    return BOOL(previous);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    ItemRef ref = FindItem(menu, id, flags);
    if (!ref) return UINT(-1);
    const MenuItem& item = *ref.item();
    UINT state = item.flags & (menus::kItemFlagMask | MF_HILITE);
    if (item.IsPopup()) {
        Menu* popup = FindMenu(item.popup);
        size_t count = popup ? popup->items.size() : 0;
        // The item count goes in the high byte, capped at 255 to fit, and the flags in the low
        // byte. A checked popup with 5 items gives 0x0518.
        return UINT(((count > 0xFF ? 0xFF : count) << 8) | (state & 0xFF));
    }
    return state;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
    ItemRef ref = FindItem(menu, id, flags);
    if (!ref || !buffer || size <= 0) return 0;
    const std::string& text = ref.item()->text;
    // One byte is kept for the terminator: a size of 5 copies at most 4 characters. The size test
    // above keeps size - 1 from going negative and becoming huge as a size_t.
    size_t count = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}
