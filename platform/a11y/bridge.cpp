// Starting and ending the bridge (the loader has found the bus): ATK's toolkit hooks (the root object and the global
// event listeners the AT-SPI bridge asks for), and atk-bridge itself.
#include "a11y/bridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <map>
#include <string>

#include "a11y/describe.h"
#include "a11y/drawn_text.h"
#include "a11y/events.h"
#include "a11y/keys.h"
#include "a11y/node.h"
#include "a11y/wait.h"

namespace a11y {

namespace {

Host host{};
bool running = false;
guint retell = 0;  // the timer that tells the first window again
constexpr guint kRetellMs = 1000;

// ---- ATK's toolkit hooks ----

struct Listener {
    guint signal = 0;
    gulong hook = 0;
};
std::map<guint, Listener> listeners;
guint next_listener = 1;

// "Toolkit:Type:signal" (the bridge asks for "Gtk:AtkObject:state-change", "Atk:AtkWindow:create", ...):
// an emission hook on that signal of that type.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* event_type) {
    gchar** parts = g_strsplit(event_type, ":", 3);
    guint id = 0;
    if (parts[0] && parts[1] && parts[2]) {
        GType type = g_type_from_name(parts[1]);
        if (type) {
            // Signals exist once their class (or interface) has been made.
            if (G_TYPE_IS_INTERFACE(type)) {
                g_type_default_interface_ref(type);
            } else if (G_TYPE_IS_CLASSED(type)) {
                g_type_class_ref(type);
            }
            guint signal = g_signal_lookup(parts[2], type);
            if (signal) {
                id = next_listener++;
                listeners[id] = Listener{signal, g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)};
            }
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalListener(guint id) {
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    listeners.erase(it);
}

void HookUtil() {
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = []() { return Application(); };
    util->get_toolkit_name = []() -> const gchar* { return "win16"; };
    util->get_toolkit_version = []() -> const gchar* { return "1.0"; };
    util->add_global_event_listener = AddGlobalListener;
    util->remove_global_event_listener = RemoveGlobalListener;
    util->add_key_event_listener = AddKeyListener;
    util->remove_key_event_listener = RemoveKeyListener;
    // The interfaces whose signals the bridge listens to must be known by name before it asks.
    g_type_ensure(ATK_TYPE_OBJECT);
    g_type_ensure(ATK_TYPE_WINDOW);
    g_type_ensure(ATK_TYPE_TEXT);
    g_type_ensure(ATK_TYPE_COMPONENT);
    g_type_ensure(ATK_TYPE_SELECTION);
    g_type_ensure(ATK_TYPE_HYPERTEXT);
}

// The application's name: the program's host file name.
std::string ProgramName() {
    gchar* path = g_file_read_link("/proc/self/exe", nullptr);
    if (!path) return "win16";
    gchar* base = g_path_get_basename(path);
    std::string name = base;
    g_free(base);
    g_free(path);
    return name;
}

}  // namespace

const Host& CurrentHost() { return host; }

bool Running() { return running; }

bool Start(const Host& given) {
    if (running) return true;
    host = given;
    SetApplicationName(ProgramName());
    HookUtil();
    if (!StartWaiting()) return false;
    running = true;  // the bridge asks for the root while it starts
    char name[] = "win16";
    char* args[] = {name, nullptr};
    char** argv = args;
    int argc = 1;
    if (atk_bridge_adaptor_init(&argc, &argv) != 0) {
        running = false;
        StopWaiting();
        return false;
    }
    // A program's first window (Drillo's About box) shows before the registry has announced the
    // application; it is told again once a screen reader can know whose it is.
    retell = g_timeout_add(
        kRetellMs,
        [](gpointer) -> gboolean {
            retell = 0;
            if (running) TellActiveAgain();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    return true;
}

void Stop() {
    if (!running) return;
    if (retell) g_source_remove(retell);
    retell = 0;
    atk_bridge_adaptor_cleanup();
    running = false;
    StopWaiting();
    ForgetTold();
    ForgetAll();
    ForgetAllDrawn();
    ForgetKeyListeners();
    host = Host{};
}

}  // namespace a11y
