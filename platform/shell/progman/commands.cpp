// CreateGroup, ShowGroup, AddItem, DeleteItem and DeleteGroup.
#include "shell/progman/commands.h"

#include <cstdlib>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/program_start.h"
#include "kernel/write_policy.h"
#include "shell/progman/command_parser.h"
#include "shell/progman/menu_entries.h"

namespace progman {

namespace {

// The stand-in's own limits, so that every name fits the 16-bit programs' buffers.
const size_t kMaxName = 40;
const size_t kMaxPath = 128;

bool HasControl(const std::string& text) {
    // The unsigned type matters: as a signed char, an accented letter would be negative and count
    // as below 0x20.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// A name of 40 characters passes and one of 41 does not. Single dots are allowed, but two in a row
// are refused anywhere, as are path separators and wildcards.
bool GoodGroupName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName || HasControl(name) || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of("\\/:*?<>|") == std::string::npos;
}

// An integer within [low, high]; an empty text is def.
bool Number(const std::string& text, long low, long high, long def, long* value) {
    if (text.empty()) {
        *value = def;
        return true;
    }
    // Seven characters hold every bound used here ("-32768" has six) and keep strtol far from
    // overflow.
    if (text.size() > 7) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused.
    if (*end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

// Arguments left out at the end read as empty, just like ones given empty. The static string lets
// a reference be returned for them.
const std::string& Arg(const std::vector<std::string>& args, size_t i) {
    static const std::string none;
    return i < args.size() ? args[i] : none;
}

// The file name of a DOS path without its extension ("C:\QUIZZLE\DRILLO.EXE" gives "DRILLO").
std::string BareName(const std::string& path) {
    size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, so "A.B.EXE" gives "A"; without a dot, find gives npos and the whole
    // name stays.
    return name.substr(0, name.find('.'));
}

// The host folder of an existing DOS directory; empty when there is none.
std::string HostDirectory(const std::string& dos) {
    kernel::DosPath path;
    kernel::HostEntry entry;
    if (kernel::ParseDosPath(dos, &path) != 0 || kernel::ResolveDosPath(path, &entry) != 0) return "";
    return entry.exists && entry.is_dir ? entry.path : "";
}

// The host path of an icon the menu can show (PNG, SVG or XPM); empty otherwise.
std::string MenuIcon(const std::string& dos) {
    kernel::DosPath path;
    kernel::HostEntry entry;
    if (dos.empty() || kernel::ParseDosPath(dos, &path) != 0 || kernel::ResolveDosPath(path, &entry) != 0) return "";
    if (!entry.exists || entry.is_dir) return "";
    std::string upper = kernel::AnsiStringUpper(dos);
    // The extension is looked for in the DOS name as the program wrote it, in upper case, while
    // the path returned is the host's.
    for (const char* ext : {".PNG", ".SVG", ".XPM"}) {
        if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ext) == 0) return entry.path;
    }
    return "";
}

}  // namespace

// Keeps the reason and hands the status back, so that a command can fail in one return statement.
Status Executor::Fail(Status status, const std::string& reason) {
    reason_ = reason;
    return status;
}

Status Executor::Run(const std::string& text) {
    reason_.clear();
    std::vector<Command> commands;
    std::string error;
    // The whole text is parsed before anything runs: a syntax error in the last command keeps the
    // first from running too.
    if (!ParseCommands(text, &commands, &error)) return Fail(kBadSyntax, error);
    for (const Command& command : commands) {
        Status status;
        if (kernel::AnsiEqualNoCase(command.name, "CreateGroup")) {
            status = CreateGroup(command.args);
        } else if (kernel::AnsiEqualNoCase(command.name, "ShowGroup")) {
            status = ShowGroup(command.args);
        } else if (kernel::AnsiEqualNoCase(command.name, "AddItem")) {
            status = AddItem(command.args);
        } else if (kernel::AnsiEqualNoCase(command.name, "DeleteItem")) {
            status = DeleteItem(command.args);
        } else if (kernel::AnsiEqualNoCase(command.name, "DeleteGroup")) {
            status = DeleteGroup(command.args);
        } else {
            status = Fail(kUnknownCommand, "unknown command " + command.name);
        }
        // The first failure ends the run. Commands before it have already taken effect and are not
        // undone.
        if (status != kDone) return status;
    }
    return kDone;
}

Status Executor::CreateGroup(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Fail(kBadArguments, "CreateGroup takes a name and perhaps a group file");
    const std::string& name = args[0];
    if (!GoodGroupName(name)) return Fail(kBadGroupName, "bad group name");
    Group group;
    // A group that exists already is no error: its file and items stay, a group file given in the
    // arguments is ignored, and only the menu is written again and the group made active.
    if (!FindGroup(name, &group)) {
        group = Group{};
        group.name = name;
        if (!Arg(args, 1).empty()) {
            group.file = kernel::AnsiStringUpper(args[1]);
            if (!IsGroupFileName(group.file) || GroupFileTaken(group.file, name)) {
                return Fail(kBadArguments, "bad group file " + args[1]);
            }
        } else {
            group.file = ChooseGroupFile(name);
            if (group.file.empty()) return Fail(kWriteFailed, "no free group file name");
        }
        if (!SaveGroup(group)) return Fail(kWriteFailed, "cannot write the group file or PROGMAN.INI");
    }
    // When this fails, a new group is already saved but does not become the active one. Running
    // the command again finds it and only retries the menu.
    if (!WriteGroupMenu(group)) return Fail(kWriteFailed, "cannot write the group's menu");
    active_ = group.file;
    return kDone;
}

Status Executor::ShowGroup(const std::vector<std::string>& args) {
    long show = 0;
    // Number would take an empty text as the default 0, outside 1 to 8, so an empty show command
    // is refused beforehand.
    if (args.size() != 2 || args[1].empty() || !Number(args[1], 1, 8, 0, &show)) {
        return Fail(kBadArguments, "ShowGroup takes a name and a show command 1 to 8");
    }
    if (!GoodGroupName(args[0])) return Fail(kBadGroupName, "bad group name");
    Group group;
    if (!FindGroup(args[0], &group)) return Fail(kNoSuchGroup, "no group " + args[0]);
    group.show = int(show);
    if (!SaveGroup(group)) return Fail(kWriteFailed, "cannot write the group file");
    // With 4, 6, 7 or 8 the show command is saved, but the active group stays as it was, and so
    // does the target of a following AddItem or DeleteItem.
    if (show == 1 || show == 2 || show == 3 || show == 5) active_ = group.file;
    return kDone;
}

// Works in three steps: checks the arguments, resolves program, directory and icon into launch,
// then changes the group and writes its files. Nothing is written before the first two steps have
// passed.
Status Executor::AddItem(const std::vector<std::string>& args) {
    if (args.size() > 9) return Fail(kBadArguments, "AddItem takes at most nine arguments");
    if (args.empty() || args[0].empty()) return Fail(kBadArguments, "AddItem needs a command line");
    Item item;
    item.command = args[0];
    item.title = Arg(args, 1);
    item.icon_path = Arg(args, 2);
    item.directory = Arg(args, 6);
    for (const std::string* path : {&item.command, &item.icon_path, &item.directory}) {
        if (path->size() > kMaxPath || HasControl(*path)) return Fail(kBadArguments, "path too long: " + *path);
    }
    if (item.title.size() > kMaxName || HasControl(item.title)) return Fail(kBadArguments, "bad item title");
    long index, x, y, hotkey, minimize;
    if (!Number(Arg(args, 3), 0, 32767, 0, &index) || !Number(Arg(args, 4), -32768, 32767, 0, &x) ||
        !Number(Arg(args, 5), -32768, 32767, 0, &y) || !Number(Arg(args, 7), 0, 65535, 0, &hotkey) ||
        !Number(Arg(args, 8), 0, 1, 0, &minimize)) {
        return Fail(kBadArguments, "AddItem: a number is out of range");
    }
    // A position needs both coordinates or neither; one alone is refused rather than completed
    // with 0.
    if (Arg(args, 4).empty() != Arg(args, 5).empty()) return Fail(kBadArguments, "AddItem takes both x and y");
    item.icon_index = int(index);
    item.has_position = !Arg(args, 4).empty();
    item.x = int(x);
    item.y = int(y);
    // The flag tells a hotkey given as 0 from one not given, as both leave 0 in the number.
    item.has_hotkey = !Arg(args, 7).empty();
    item.hotkey = int(hotkey);
    item.has_minimize = !Arg(args, 8).empty();
    item.minimize = minimize != 0;

    std::vector<std::string> words = kernel::CommandWords(item.command);
    Launch launch;
    // Arg is used for the message because words may be empty here, where words[0] would be out of
    // range.
    if (words.empty() || kernel::FindProgram(words[0], &launch.program) != 0) {
        return Fail(kProgramNotFound, "no program " + Arg(words, 0));
    }
    // An existing file that is no program (a read-me, a manual) opens in the desktop's own application.
    launch.document = !kernel::IsHostProgram(launch.program);
    if (launch.document && words.size() > 1) return Fail(kProgramNotFound, "a document takes no arguments");
    if (!kernel::MayStartHost(launch.program)) return Fail(kProgramNotFound, "outside the prefix: " + words[0]);
    // Starts at 1, since words[0] is the program itself.
    for (size_t i = 1; i < words.size(); ++i) launch.args.push_back(kernel::AnsiStringToUtf8(words[i]));
    if (item.directory.empty()) {
        // Without a directory the item starts in its program's folder: "/games/CHESS.EXE" gives
        // "/games".
        launch.directory = launch.program.substr(0, launch.program.find_last_of('/'));
    } else if ((launch.directory = HostDirectory(item.directory)).empty()) {
        return Fail(kDirectoryNotFound, "no directory " + item.directory);
    }
    // An icon that is missing or of another type is no error; launch.icon is just left empty.
    launch.icon = MenuIcon(item.icon_path);
    if (item.title.empty()) item.title = BareName(words[0]);

    Group group;
    // The active group is used when there is one, else LastGroup chooses. An active group that
    // cannot be loaded ends in the failure below, with no fallback to LastGroup.
    bool found = !active_.empty() ? LoadGroup(active_, &group) : LastGroup(&group);
    if (!found) return Fail(kNoSuchGroup, "no group to add the item to");
    size_t at = 0;
    while (at < group.items.size() && !kernel::AnsiEqualNoCase(group.items[at].title, item.title)) ++at;
    if (at < group.items.size()) {
        // An item with the same title, in any case, is replaced in its place. It takes over the
        // old desktop name, so that its menu entry is overwritten and no second one is left
        // behind.
        item.desktop = group.items[at].desktop;
        group.items[at] = item;
    } else {
        group.items.push_back(item);
    }
    // A name read from a damaged group file could point anywhere: such a name is replaced.
    if (!IsDesktopName(item.desktop)) {
        // The group holds its own copy of the item, so the new name goes into both: SaveGroup
        // writes the group's copy, and WriteItemEntry gets this one. After push_back, at is the
        // index of the added item.
        item.desktop = ChooseDesktopName(group, item.title);
        group.items[at].desktop = item.desktop;
    }
    // The group file comes first. If a menu write below fails, the item is already in the group,
    // and the same AddItem run again replaces it by title.
    if (!SaveGroup(group)) return Fail(kWriteFailed, "cannot write the group file");
    if (!WriteGroupMenu(group) || !WriteItemEntry(group, item, launch)) {
        return Fail(kWriteFailed, "cannot write the item's menu entry");
    }
    active_ = group.file;
    return kDone;
}

Status Executor::DeleteItem(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return Fail(kBadArguments, "DeleteItem takes an item's title");
    Group group;
    bool found = !active_.empty() ? LoadGroup(active_, &group) : LastGroup(&group);
    if (!found) return Fail(kNoSuchGroup, "no group to delete the item from");
    size_t at = 0;
    while (at < group.items.size() && !kernel::AnsiEqualNoCase(group.items[at].title, args[0])) ++at;
    if (at == group.items.size()) return Fail(kBadArguments, "no item " + args[0]);
    // A copy, since erase destroys the element and its entry is still to be removed below.
    const Item item = group.items[at];
    group.items.erase(group.items.begin() + long(at));
    // The menu entry goes only after the group is saved, so a failed write leaves the item with
    // its entry.
    if (!SaveGroup(group)) return Fail(kWriteFailed, "cannot write the group file");
    RemoveItemEntry(item);
    active_ = group.file;
    return kDone;
}

Status Executor::DeleteGroup(const std::vector<std::string>& args) {
    if (args.size() != 1 || !GoodGroupName(args[0])) return Fail(kBadGroupName, "DeleteGroup takes a group's name");
    Group group;
    if (!FindGroup(args[0], &group)) return Fail(kNoSuchGroup, "no group " + args[0]);
    // The group is removed before its entries, so a failure here leaves the menu whole. The loop
    // below works on the items in the local copy.
    if (!RemoveGroup(group)) return Fail(kWriteFailed, "cannot write PROGMAN.INI");
    for (const Item& item : group.items) RemoveItemEntry(item);
    RemoveGroupMenu(group);
    // Otherwise the next AddItem would try to load a group that is gone; with active_ empty it
    // turns to LastGroup.
    if (active_ == group.file) active_.clear();
    return kDone;
}

}  // namespace progman
