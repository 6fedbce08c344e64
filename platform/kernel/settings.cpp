// Where the platform's settings live and what platform.ini says; read once, until ResetPlatformState.
#include "kernel/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "kernel/dos_path.h"
#include "kernel/host_files.h"
#include "kernel/ini_text.h"
#include "kernel/profile_store.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

namespace kernel {
namespace {

// Filled once by Load and then handed out by reference, so a string or pointer taken from it is
// good only until ResetPlatformState drops it.
struct Settings {
    std::string prefix;
    std::string folder;
    std::string drive_c;
    IniText ini;
};

// Not part of Settings, so the count survives the reset that it announces. StateFolderPaths and
// ConfinementRootOf compare it with the number they last saw.
unsigned settings_generation = 0;

// Null means not read yet; the next Load then reads the environment and platform.ini again.
std::unique_ptr<Settings>& Cached() {
    static std::unique_ptr<Settings> settings;
    return settings;
}

std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// A relative XDG path counts as unset. With HOME unset too, the result is the bare fallback, such
// as "/.config" at the root; CacheFolder tests HOME itself to avoid that.
std::string HomeFolder(const char* xdg_variable, const char* fallback) {
    std::string xdg = Env(xdg_variable);
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    return Env("HOME") + fallback;
}

// "/a//" becomes "/a", but "/" stays, since an empty result would read as no prefix at all.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

const Settings& Load() {
    std::unique_ptr<Settings>& cached = Cached();
    if (cached) return *cached;
    cached = std::make_unique<Settings>();
    std::string prefix = WithoutTrailingSlash(Env("WIN16_PREFIX"));
    cached->prefix = prefix;
    if (!prefix.empty()) {
        cached->folder = prefix;
        cached->drive_c = prefix + "/drive_c";
    } else {
        cached->folder = HomeFolder("XDG_CONFIG_HOME", "/.config") + "/win16";
        cached->drive_c = HomeFolder("XDG_DATA_HOME", "/.local/share") + "/win16/drive_c";
    }
    std::string text;
    // A file that cannot be read leaves ini empty, so lookups find nothing and callers get their
    // defaults.
    if (ReadHostFile(cached->folder + "/platform.ini", &text)) cached->ini = IniText(text);
    return *cached;
}

}  // namespace

const std::string& PrefixFolder() { return Load().prefix; }
const std::string& SettingsFolder() { return Load().folder; }
std::string XdgDataHome() { return HomeFolder("XDG_DATA_HOME", "/.local/share"); }
std::string XdgConfigHome() { return HomeFolder("XDG_CONFIG_HOME", "/.config"); }
std::string CacheFolder() {
    const std::string& prefix = PrefixFolder();
    if (!prefix.empty()) return prefix + "/cache";
    const std::string xdg = Env("XDG_CACHE_HOME");
    if (xdg.empty() || xdg[0] != '/') return Env("HOME").empty() ? "" : Env("HOME") + "/.cache/win16";
    return xdg + "/win16";
}
const std::string& DriveCFolder() { return Load().drive_c; }

bool PlatformSettingValue(const std::string& section, const std::string& key, std::string* value) {
    return Load().ini.Find(section, key, value);
}

// Only the first character decides: "10" is on, while "yes" or an empty value gives by_default.
bool SpeedFeatureOn(const char* name, bool by_default) {
    std::string value;
    if (!PlatformSettingValue("debug", name, &value) || value.empty()) return by_default;
    if (value[0] == '0') return false;
    if (value[0] == '1') return true;
    return by_default;
}

int PlatformSettingInRange(const char* key, int def, int low, int high) {
    std::string value;
    if (!PlatformSettingValue("platform", key, &value)) return def;
    // strtol reports overflow only through errno and never clears it, so an older error would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    long v = strtol(value.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // With a range of 1 to 10, "7 " gives 7, while "7x", "11" and an empty value are reported and
    // give def.
    if (end != value.c_str() && *end == '\0' && errno == 0 && v >= low && v <= high) return int(v);
    static std::set<std::string> reported;
    if (reported.insert(std::string(key) + "=" + value).second) {
        fprintf(stderr, "win16: platform.ini: %s=%s is ignored (a whole number from %d to %d); %d is used\n", key,
                value.c_str(), low, high, def);
    }
    return def;
}

}  // namespace kernel

// A key that is set to nothing yields an empty string, not def. The result is the length after
// cutting to size - 1 characters.
int GetPlatformSetting(LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string value;
    if (!key || !kernel::PlatformSettingValue("platform", key, &value)) value = def ? def : "";
    lstrcpyn(buffer, value.c_str(), size);
    return lstrlen(buffer);
}

// Laxer than PlatformSettingInRange: "12x" gives 12, and def is used only when no digits lead the
// value.
int GetPlatformSettingInt(LPCSTR key, int def) {
    std::string value;
    if (!key || !kernel::PlatformSettingValue("platform", key, &value)) return def;
    char* end = nullptr;
    long v = strtol(value.c_str(), &end, 10);
    return end == value.c_str() ? def : int(v);
}

const char* PlatformPrefix() { return kernel::SettingsFolder().c_str(); }

unsigned kernel::SettingsGeneration() { return settings_generation; }

void ResetPlatformState() {
    ++kernel::settings_generation;
    kernel::Cached().reset();
    kernel::ForgetAllProfiles();
    kernel::ResetDrives();
    kernel::SetWritesConfined(false);
}
