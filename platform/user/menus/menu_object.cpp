// Menu objects in USER's handle table, and the item lookups.
#include "user/menus/menu_object.h"

#include <cctype>
#include <memory>

namespace menus {
namespace {

// Menus nest only as deep as a program builds them; the limit keeps a damaged structure from
// recursing without end.
constexpr int kMaxDepth = 32;

// Depth-first in item order: a popup's contents are searched before the items after it, so among
// duplicate ids the first one met that way wins. A popup's own id is not compared. The result
// names the menu that directly holds the item, which may be a submenu of handle.
ItemRef FindByCommand(HMENU handle, UINT id, int depth) {
    Menu* menu = FindMenu(handle);
    if (!menu || depth > kMaxDepth) return {};
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.IsPopup()) {
            ItemRef inner = FindByCommand(item.popup, id, depth + 1);
            if (inner) return inner;
        } else if (!item.IsSeparator() && item.id == id) {
            return {menu, handle, int(i)};
        }
    }
    return {};
}

// Popups go before the menu that lists them, because the item list is reached through the object
// removed last. Past kMaxDepth the menu itself is still removed, but its popups are not followed.
void FreeRecursive(HMENU handle, int depth) {
    Menu* menu = FindMenu(handle);
    if (!menu) return;
    if (depth <= kMaxDepth) {
        for (const MenuItem& item : menu->items) {
            if (item.IsPopup()) FreeRecursive(item.popup, depth + 1);
        }
    }
    user::RemoveUserObject(handle, user::ObjectKind::Menu);
}

}  // namespace

HMENU NewMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    return user::AddUserObject(std::move(menu));
}

Menu* FindMenu(HMENU menu) { return user::FindUserObjectOf<Menu>(menu); }

bool FreeMenu(HMENU menu) {
    if (!FindMenu(menu)) return false;
    FreeRecursive(menu, 0);
    return true;
}

ItemRef FindItem(HMENU handle, UINT id_or_pos, UINT flags) {
    if (flags & MF_BYPOSITION) {
        Menu* menu = FindMenu(handle);
        // The position is unsigned, so a caller's -1 arrives as a huge number and fails this
        // bound.
        if (!menu || id_or_pos >= menu->items.size()) return {};
        return {menu, handle, int(id_or_pos)};
    }
    return FindByCommand(handle, id_or_pos, 0);
}

char MnemonicOf(const std::string& text) {
    // Stopping one short of the end means a trailing "&" marks nothing. "A&&B&c" skips the pair
    // and gives 'c'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

std::string VisibleLabel(const std::string& text) {
    std::string shown;
    // A single "&" is dropped and the next character is added on the following pass, so
    // "&Save\tCtrl+S" gives "Save" and "R&&D" gives "R&D".
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&') {
            shown += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

}  // namespace menus
