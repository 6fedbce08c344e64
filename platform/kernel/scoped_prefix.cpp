// The scoped prefix: a temporary folder named by WIN16_PREFIX while the object lives.
#include "win16/scoped_prefix.h"

#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "kernel/settings.h"

// Points the environment at a fresh temporary folder and undoes this on destruction. The
// constructor saves the variables listed in saved_ before it changes any, and the destructor puts
// them back before it clears the cached settings, so the next lookup reads the caller's
// environment again.
ScopedPrefix::ScopedPrefix(const char* tag, bool desktop_inside) {
    for (Saved& s : saved_) {
        const char* value = getenv(s.name);
        s.was_set = value != nullptr;
        if (value) s.value = value;
    }
    std::string pattern = std::string("/tmp/win16-") + (tag ? tag : "prefix") + "-XXXXXX";
    // On failure path_ stays empty, which tells the destructor that there is no folder to delete.
    if (!mkdtemp(pattern.data())) return;
    char real[PATH_MAX];
    path_ = realpath(pattern.c_str(), real) ? real : pattern;
    std::error_code ignored;
    std::filesystem::create_directories(path_ + "/drive_c/WORK", ignored);
    setenv("WIN16_PREFIX", path_.c_str(), 1);
    if (desktop_inside) {
        setenv("XDG_DATA_HOME", (path_ + "/xdg/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path_ + "/xdg/config").c_str(), 1);
    }
    Reload();
}

ScopedPrefix::~ScopedPrefix() {
    for (const Saved& s : saved_) {
        if (s.was_set) setenv(s.name, s.value.c_str(), 1);
        else unsetenv(s.name);
    }
    ResetPlatformState();
    if (path_.empty()) return;
    // Tests make folders read-only; they must be writable again before their entries can go.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // This runs before the increment descends into the folder. Links are skipped because
        // changing permissions follows them and could alter a target outside the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

void ScopedPrefix::Reload() const { ResetPlatformState(); }
