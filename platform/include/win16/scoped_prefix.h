// A platform prefix of its own in a new temporary folder, for as long as the object lives: for tests,
// fuzz targets, benchmarks and tools that must not touch the user's settings, drives or menus.
#pragma once

#include <string>

// Makes /tmp/win16-<tag>-XXXXXX (its real path, drive C: and C:\WORK in it) and names it by
// WIN16_PREFIX; with desktop_inside, the desktop's menu folders (XDG_DATA_HOME, XDG_CONFIG_HOME) lie in
// it too. The platform reads the new prefix afresh. At the end the environment is given back as it was,
// the platform forgets the prefix and the folder goes, with all in it (read-only folders too).
class ScopedPrefix {
public:
    explicit ScopedPrefix(const char* tag, bool desktop_inside = true);
    ~ScopedPrefix();
    ScopedPrefix(const ScopedPrefix&) = delete;
    ScopedPrefix& operator=(const ScopedPrefix&) = delete;

    bool Made() const { return !path_.empty(); }  // false when the folder could not be made
    const std::string& Path() const { return path_; }
    // Host path of a path relative to the prefix.
    std::string Host(const std::string& relative) const { return path_ + "/" + relative; }
    // Makes the platform read the prefix's settings and drives again (after platform.ini changed).
    void Reload() const;

private:
    struct Saved {
        const char* name;
        bool was_set = false;
        std::string value;
    };
    std::string path_;
    Saved saved_[3] = {{"WIN16_PREFIX", false, ""}, {"XDG_DATA_HOME", false, ""}, {"XDG_CONFIG_HOME", false, ""}};
};
