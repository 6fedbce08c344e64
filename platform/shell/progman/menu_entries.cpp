// Desktop entries, menu directories and merged menus for the groups and items.
#include "shell/progman/menu_entries.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <limits.h>
#include <unistd.h>

#include "kernel/charset.h"
#include "kernel/host_files.h"
#include "kernel/install_record.h"
#include "kernel/safe_replace.h"
#include "kernel/settings.h"
#include "win16/kernel.h"

namespace progman {

namespace {

// Slug stops here, so a long title can't make an overlong file name; the group's identifier, a
// number and ".desktop" still come on top.
const size_t kMaxSlug = 32;

std::string Lower(std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return s;
}

// Cuts at the first dot, so "QUIZZLE.GRP" gives "QUIZZLE"; a name without a dot is kept whole.
std::string FileBase(const Group& group) { return group.file.substr(0, group.file.find('.')); }

// An absolute host path, so that the menu finds it from anywhere.
std::string Absolute(const std::string& path) {
    // The error_code overload doesn't throw; on failure the path is used as given. Normalizing
    // works on the text alone, so "/a/x/../b" and "/a/b" come out the same, but symbolic links are
    // not followed.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

std::string Category(const Group& group);

}  // namespace

// The tag depends on nothing but the prefix's path, so later runs work out the same file names and
// can replace or remove what an earlier run wrote. A prefix folder that moves gets a new tag.
std::string PrefixTag() {
    const std::string& prefix = kernel::PrefixFolder();
    if (prefix.empty()) return "";
    uint32_t hash = 2166136261u;  // FNV-1a
    // The bytes are taken unsigned, because a negative char would be sign-extended and change the
    // upper bits of the hash. The product wraps modulo 2^32, as FNV-1a expects.
    for (unsigned char c : Absolute(prefix)) hash = (hash ^ c) * 16777619u;
    char tag[16];
    snprintf(tag, sizeof tag, "-%08x", unsigned(hash));
    return tag;
}

namespace {

// This one string ties items to their submenu: WriteGroupMenu puts it in the menu's Include and
// WriteItemEntry in the entry's Categories. If the two differed, the submenu would stay empty. Tag
// "-3fa2c1d0" and QUIZZLE.GRP give "X-Win16-3FA2C1D0-QUIZZLE".
std::string Category(const Group& group) {
    return "X-Win16" + kernel::AnsiStringUpper(PrefixTag()) + "-" + kernel::AnsiStringUpper(FileBase(group));
}

// Keeps to characters IsDesktopName accepts. Each run of other bytes becomes one dash, and none is
// put at the front: "Drillo 2.0!" becomes "drillo-2-0-", then "drillo-2-0" once the end is
// trimmed. A title with no ASCII letter or digit gives "item".
std::string Slug(const std::string& title) {
    std::string slug;
    for (char c : Lower(title)) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) {
            slug += c;
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
        // At most one character is added per round, so the slug never passes the limit. A dash
        // left at the cut is trimmed below.
        if (slug.size() >= kMaxSlug) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "item" : slug;
}

bool NeedsQuotes(const std::string& word) {
    // Without quotes an empty argument would vanish from the Exec line and the later ones would
    // move up.
    if (word.empty()) return true;
    for (char c : word) {
        if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) return true;
    }
    return false;
}

// Meant for text between tags and for double-quoted attributes; an apostrophe passes unchanged.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
    return kernel::MakeHostDirs(folder) && kernel::ReplaceHostFile(folder + "/" + name, text);
}

void RemoveFile(const std::string& path) { kernel::RemoveHostFile(path); }

}  // namespace

std::string MenuDataFolder() { return kernel::XdgDataHome(); }

std::string MenuConfigFolder() { return kernel::XdgConfigHome(); }

// Built from the group's file name, not its title, so the menu files keep their names whatever the
// title says.
std::string GroupMenuId(const Group& group) { return "win16" + PrefixTag() + "-" + Lower(FileBase(group)); }

// Looks only at the names held in group.items, not at the disk, so an item must be in the group
// with its desktop name set before the next name is chosen. A second "Drillo" gets
// "win16-quizzle-drillo-2.desktop". The loop ends because the group has finitely many items.
std::string ChooseDesktopName(const Group& group, const std::string& title) {
    std::string stem = GroupMenuId(group) + "-" + Slug(title);
    for (int n = 1;; ++n) {
        std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".desktop";
        bool taken = false;
        for (const Item& item : group.items) taken = taken || item.desktop == name;
        if (!taken) return name;
    }
}

bool IsDesktopName(const std::string& name) {
    const std::string ext = ".desktop";
    // A bare ".desktop" is refused as well, since something must stand before the extension.
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
    for (size_t i = 0; i < name.size() - ext.size(); ++i) {
        char c = name[i];
        // Neither '/' nor a further '.' passes, so a name that is accepted can't lead out of the
        // applications folder.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    }
    return true;
}

std::string EscapeDesktopString(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == ' ' && i == 0) {
            // Readers skip blanks after the '=', so a leading one has to be written as \s; blanks
            // further on are kept as they are.
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

// Two layers of escaping apply: quoting for the Exec line, then string escaping over the whole
// line. The word C:\A B first becomes "C:\\A B" and ends as "C:\\\\A B", so one backslash is
// written as four.
std::string DesktopExec(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        std::string quoted;
        bool quotes = NeedsQuotes(word);
        for (char c : word) {
            if (c == '%') {
                // A single '%' starts a field code in Exec, so a literal one is doubled, with or
                // without quotes.
                quoted += "%%";
            } else if (quotes && (c == '"' || c == '`' || c == '$' || c == '\\')) {
                quoted += '\\';
                quoted += c;
            } else {
                quoted += c;
            }
        }
        if (!line.empty()) line += ' ';
        line += quotes ? "\"" + quoted + "\"" : quoted;
    }
    // The Exec key is a string value too: its backslashes are escaped once more.
    return EscapeDesktopString(line);
}

bool WriteGroupMenu(const Group& group) {
    std::string id = GroupMenuId(group);
    // The title is ANSI in the group file, while desktop entries are UTF-8, so it is converted
    // before it is escaped.
    std::string directory = "[Desktop Entry]\nType=Directory\nName=" +
                            EscapeDesktopString(kernel::AnsiStringToUtf8(group.name)) + "\nIcon=folder\n";
    std::string menu =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" +
        XmlEscape(id) +
        "</Name>\n"
        "    <Directory>" +
        XmlEscape(id) +
        ".directory</Directory>\n"
        "    <Include>\n"
        "      <Category>" +
        XmlEscape(Category(group)) +
        "</Category>\n"
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    // The menu file refers to the .directory file, so that one is written first, and a failure
    // there leaves the menu file unwritten.
    return WriteFile(MenuDataFolder() + "/desktop-directories", id + ".directory", directory) &&
           WriteFile(MenuConfigFolder() + "/menus/applications-merged", id + ".menu", menu);
}

namespace {

// An item an installer adds (a program that keeps install records) for a program of an installation
// it recorded offers to take that installation back: the desktop action runs the installer, this very
// program, with /UNINSTALL=.
std::string UninstallAction(const Item& item, const Launch& launch) {
    if (!kernel::KeepsInstallRecords()) return "";
    char dos[512];
    // Installations are looked up by DOS path, so a program whose host path has no DOS form gets
    // no uninstall action.
    if (!HostPathToDos(launch.program.c_str(), dos, sizeof dos)) return "";
    const std::string destination = kernel::InstallationHolding(dos);
    char self[PATH_MAX];
    // readlink adds no NUL, so the string is built below from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (destination.empty() || n <= 0) return "";
    std::vector<std::string> words;
    const std::string& prefix = kernel::PrefixFolder();
    // The menu starts the installer outside this process's environment, so the prefix has to be
    // named again for it to work on the same installation.
    if (!prefix.empty()) {
        words.push_back("env");
        words.push_back("WIN16_PREFIX=" + Absolute(prefix));
    }
    words.push_back(std::string(self, size_t(n)));
    words.push_back("/UNINSTALL=" + kernel::AnsiStringToUtf8(destination));
    // Actions still belongs to [Desktop Entry], and the header after it opens a new section. The
    // text therefore has to come last in the entry.
    return "Actions=uninstall;\n"
           "\n"
           "[Desktop Action uninstall]\n"
           "Name=" +
           EscapeDesktopString("Uninstall " + kernel::AnsiStringToUtf8(item.title)) + "\nExec=" + DesktopExec(words) +
           "\n";
}

}  // namespace

bool WriteItemEntry(const Group& group, const Item& item, const Launch& launch) {
    std::vector<std::string> words;
    const std::string& prefix = kernel::PrefixFolder();
    if (launch.document) {
        // The desktop's opener is handed the file alone; launch.args and the prefix are not used
        // for a document.
        words = {"xdg-open", launch.program};
    } else {
        if (!prefix.empty()) {
            words.push_back("env");
            words.push_back("WIN16_PREFIX=" + Absolute(prefix));
        }
        words.push_back(launch.program);
        words.insert(words.end(), launch.args.begin(), launch.args.end());
    }
    // A program's entry is shown only while the program is there; a document's opener is the desktop's.
    const std::string try_exec = launch.document ? "xdg-open" : launch.program;
    const char* generic_icon = launch.document ? "text-x-generic" : "application-x-executable";
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=" +
        EscapeDesktopString(kernel::AnsiStringToUtf8(item.title)) +
        "\n"
        "Exec=" +
        DesktopExec(words) +
        "\n"
        "TryExec=" +
        EscapeDesktopString(try_exec) +
        "\n"
        "Path=" +
        EscapeDesktopString(launch.directory) +
        "\n"
        "Icon=" +
        EscapeDesktopString(launch.icon.empty() ? generic_icon : launch.icon) +
        "\n"
        "Terminal=false\n"
        "Categories=" +
        Category(group) + ";\n";
    // Nothing may be appended to the main section after this, because a later key would fall into
    // the action's section.
    entry += UninstallAction(item, launch);
    return WriteFile(MenuDataFolder() + "/applications", item.desktop, entry);
}

// An item whose desktop name is empty or of another form is passed over without touching any file.
void RemoveItemEntry(const Item& item) {
    if (IsDesktopName(item.desktop)) RemoveFile(MenuDataFolder() + "/applications/" + item.desktop);
}

// Both names are worked out again from group.file and the current prefix, so these must be as they
// were when WriteGroupMenu ran. The items' entries are not removed here.
void RemoveGroupMenu(const Group& group) {
    std::string id = GroupMenuId(group);
    RemoveFile(MenuDataFolder() + "/desktop-directories/" + id + ".directory");
    RemoveFile(MenuConfigFolder() + "/menus/applications-merged/" + id + ".menu");
}

}  // namespace progman
