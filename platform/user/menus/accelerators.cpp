// Accelerator tables: LoadAccelerators copies the program's ACCELDEF table; TranslateAccelerator turns
// a matching key message into the command.
#include <memory>
#include <vector>

#include "user/menus/menu_internal.h"
#include "user/user_internal.h"
#include "user/user_objects.h"
#include "win16/resources.h"
#include "user/resource_lookup.h"

namespace {

struct AccelTable : user::UserObject {
    static constexpr user::ObjectKind kKind = user::ObjectKind::Accelerators;
    explicit AccelTable(std::vector<ACCELDEF> e) : UserObject(kKind), entries(std::move(e)) {}
    std::vector<ACCELDEF> entries;
};

bool KeyIsDown(int vk) { return GetKeyState(vk) < 0; }

bool Matches(const ACCELDEF& entry, const MSG& msg) {
    if (entry.flags & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (entry.key != msg.wParam) return false;
        // Each modifier must be exactly as the entry asks: held when named, free when not.
        return KeyIsDown(VK_SHIFT) == ((entry.flags & FSHIFT) != 0) &&
               KeyIsDown(VK_CONTROL) == ((entry.flags & FCONTROL) != 0) &&
               KeyIsDown(VK_MENU) == ((entry.flags & FALT) != 0);
    }
    UINT wanted = (entry.flags & FALT) ? WM_SYSCHAR : WM_CHAR;
    return msg.message == wanted && entry.key == msg.wParam;
}

// True when the command is an item of the menu that may not be chosen now.
bool IsInactiveItem(HMENU menu, UINT command) {
    menus::ItemRef ref = menus::FindItem(menu, command, MF_BYCOMMAND);
    return ref && ref.item()->IsInactive();
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    const ACCELRESDEF* res = FindAcceleratorResource(name);
    if (!res || !res->items || res->count <= 0) return 0;
    auto table = std::make_unique<AccelTable>(std::vector<ACCELDEF>(res->items, res->items + res->count));
    return user::AddUserObject(std::move(table));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    const AccelTable* table = user::FindUserObjectOf<AccelTable>(accel);
    if (!table || !msg || !IsWindow(hwnd)) return 0;
    // Keys typed into a window that stands for a program of its own are that program's.
    if (user::InOwnTask(msg->hwnd) && !user::InOwnTask(hwnd)) return 0;
    for (const ACCELDEF& entry : table->entries) {
        if (!Matches(entry, *msg)) continue;
        UINT command = entry.cmd;
        HMENU menu = GetMenu(hwnd);
        // A command of the system menu (and not of the bar) goes as a system command.
        HMENU system = menus::FindItem(menu, command, MF_BYCOMMAND) ? 0 : GetSystemMenu(hwnd, FALSE);
        bool in_system = system && menus::FindItem(system, command, MF_BYCOMMAND);
        if (in_system) menus::RefreshSystemMenu(hwnd, system);
        // The window sets its menu's states first, as it would before the menu opens.
        if (menu || in_system) SendMessage(hwnd, WM_INITMENU, in_system ? system : menu, 0);
        if (!IsWindow(hwnd)) return 1;
        // The key of an item that is grayed or disabled is swallowed without a command.
        if (IsInactiveItem(in_system ? system : GetMenu(hwnd), command)) return 1;
        SendMessage(hwnd, in_system ? WM_SYSCOMMAND : WM_COMMAND, WPARAM(command), MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
