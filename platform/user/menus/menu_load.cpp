// LoadMenu: builds a menu from the program's flat MENUITEMDEF table.
#include "user/menus/menu_object.h"
#include "win16/resources.h"
#include "user/resource_lookup.h"

namespace {

constexpr int kMaxLevels = 16;

bool IsSeparatorDef(const MENUITEMDEF& def) {
    // The resource compiler writes MENUITEM SEPARATOR as an empty item with id 0.
    return (def.flags & MF_SEPARATOR) || (!(def.flags & MF_POPUP) && def.id == 0 && (!def.text || !def.text[0]));
}

// Reads the items of one level into menu, starting at *next, up to the item marked MF_END.
// False when the table ends before the level is closed or nests too deep.
bool ReadLevel(const MENUITEMDEF* defs, int count, int* next, HMENU menu, int depth) {
    if (depth > kMaxLevels) return false;
    while (*next < count) {
        const MENUITEMDEF& def = defs[(*next)++];
        UINT state = def.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HELP | MF_MENUBREAK | MF_MENUBARBREAK);
        BOOL added;
        if (def.flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            if (!popup) return false;
            if (!ReadLevel(defs, count, next, popup, depth + 1)) {
                DestroyMenu(popup);
                return false;
            }
            added = AppendMenu(menu, MF_POPUP | state, popup, def.text ? def.text : "");
            if (!added) DestroyMenu(popup);
        } else if (IsSeparatorDef(def)) {
            added = AppendMenu(menu, MF_SEPARATOR | (state & (MF_MENUBREAK | MF_MENUBARBREAK)), 0, nullptr);
        } else {
            added = AppendMenu(menu, MF_STRING | state, def.id, def.text ? def.text : "");
        }
        if (!added) return false;
        if (def.flags & MF_END) return true;
    }
    return false;
}

}  // namespace

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const MENURESDEF* res = FindMenuResource(name);
    if (!res || !res->items || res->count <= 0) return 0;
    HMENU menu = CreateMenu();
    int next = 0;
    if (!menu) return 0;
    if (!ReadLevel(res->items, res->count, &next, menu, 0)) {
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}
