// The bridge's loader, part of every program: checks for an accessibility bus (over libdbus, which is
// small) and only then loads the bridge module with GLib, ATK and atk-bridge. Every a11y.h call goes
// through the module's table, and does nothing while no module is loaded.
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "a11y/module.h"
#include "win16/kernel.h"

namespace a11y {

namespace {

const BridgeTable* bridge = nullptr;

// The session bus's address: the environment's, else the per-user socket libdbus would use. Never
// one that would start a bus (libdbus's autolaunch).
std::string SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::string();
    std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::string();
    char* escaped = dbus_address_escape_value(path.c_str());
    std::string result = escaped ? std::string("unix:path=") + escaped : std::string();
    dbus_free(escaped);
    return result;
}

bool HasAccessibilityBus() {
    const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
    if (direct && *direct) return true;
    std::string address = SessionBusAddress();
    if (address.empty()) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    bool found = false;
    if (connection) {
        if (dbus_bus_register(connection, &error)) found = dbus_bus_name_has_owner(connection, "org.a11y.Bus", &error);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
    dbus_error_free(&error);
    return found;
}

// Where the module may be: installed beside the program (a program in <prefix>/bin or in
// <prefix>/lib/<name>, the module in <prefix>/lib/win16), or, for a program run from the build, where
// the build made it. Fixed places only: nothing from outside chooses what code is loaded.
std::vector<std::string> ModulePlaces() {
    std::vector<std::string> places;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return places;
    std::string path(exe, size_t(n));
    std::string folder = path.substr(0, path.rfind('/'));
    places.push_back(folder + "/../lib/win16/libwin16_a11y.so");
    places.push_back(folder + "/../win16/libwin16_a11y.so");
#if defined(WIN16_A11Y_MODULE_BUILT) && defined(WIN16_BUILD_DIR)
    const std::string build = WIN16_BUILD_DIR "/";
    if (path.compare(0, build.size(), build) == 0) places.push_back(WIN16_A11Y_MODULE_BUILT);
#endif
    return places;
}

const BridgeTable* LoadModule() {
    for (const std::string& place : ModulePlaces()) {
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        auto entry = reinterpret_cast<const BridgeTable* (*)()>(dlsym(module, "win16_a11y_bridge"));
        if (entry) return entry();
        dlclose(module);
    }
    OutputDebugString("accessibility: an accessibility bus is there, but the bridge module could not be loaded\n");
    return nullptr;
}

}  // namespace

bool Start(const Host& host) {
    if (bridge) return true;
    if (!HasAccessibilityBus()) return false;
    const BridgeTable* table = LoadModule();
    if (!table || !table->start(&host)) return false;
    bridge = table;
    return true;
}

void Stop() {
    if (!bridge) return;
    bridge->stop();
    bridge = nullptr;  // the module stays loaded: GLib's types cannot be unloaded
}

bool Running() { return bridge != nullptr; }

int BeforeWait(int timeout_ms) { return bridge ? bridge->before_wait(timeout_ms) : timeout_ms; }
void AfterWait() {
    if (bridge) bridge->after_wait();
}
void Created(HWND hwnd) {
    if (bridge) bridge->created(hwnd);
}
void Destroyed(HWND hwnd) {
    if (bridge) bridge->destroyed(hwnd);
}
void Shown(HWND hwnd, bool visible) {
    if (bridge) bridge->shown(hwnd, visible);
}
void Focused(HWND hwnd) {
    if (bridge) bridge->focused(hwnd);
}
void Activated(HWND hwnd) {
    if (bridge) bridge->activated(hwnd);
}
void TextChanged(HWND hwnd) {
    if (bridge) bridge->text_changed(hwnd);
}
void SelectionChanged(HWND hwnd) {
    if (bridge) bridge->selection_changed(hwnd);
}
void StateChanged(HWND hwnd) {
    if (bridge) bridge->state_changed(hwnd);
}
void AlertShown(HWND hwnd) {
    if (bridge) bridge->alert_shown(hwnd);
}
void MenuSelected(HWND owner, HMENU menu, int index) {
    if (bridge) bridge->menu_selected(owner, menu, index);
}
void TextDrawn(HWND hwnd, const char* text, int length) {
    if (bridge) bridge->text_drawn(hwnd, text, length);
}
void PaintBegun(HWND hwnd) {
    if (bridge) bridge->paint_begun(hwnd);
}
bool KeyOffered(const Key& key) { return bridge && bridge->key_offered(&key); }
void ItemsChanged(HWND list) {
    if (bridge) bridge->items_changed(list);
}
void CaretMoved(HWND hwnd) {
    if (bridge) bridge->caret_moved(hwnd);
}
void HostFocusChanged(bool focused) {
    if (bridge) bridge->host_focus_changed(focused);
}

}  // namespace a11y
