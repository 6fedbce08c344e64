// The desktop's application menu: every group becomes a submenu and every item a desktop entry, as the
// desktop's menu files and desktop entries lay them out:
//
//   <data>/applications/win16-quizzle-drillo.desktop       one per item (Type=Application; Exec starts
//                                                          the item's program by its host path; Path is
//                                                          its default directory; Categories names the
//                                                          group's category X-Win16-QUIZZLE)
//   <data>/desktop-directories/win16-quizzle.directory     the submenu's name
//   <config>/menus/applications-merged/win16-quizzle.menu  the submenu: the entries of that category
//
// <data> is $XDG_DATA_HOME (~/.local/share) and <config> $XDG_CONFIG_HOME (~/.config), where the
// desktop's menu looks. When WIN16_PREFIX names a prefix of its own, every name carries a tag made
// from the prefix's folder ("win16-3fa2c1d0-quizzle-drillo.desktop"), so two prefixes never overwrite
// each other's entries, and Exec sets WIN16_PREFIX for the program too.
#pragma once

#include <string>
#include <vector>

#include "shell/progman/group_store.h"

namespace progman {

// How an item starts, in host terms (UTF-8).
struct Launch {
    std::string program;            // host path of the program
    std::vector<std::string> args;  // the command line's other words
    std::string directory;          // host folder it starts in
    std::string icon;               // an image file (PNG, SVG, XPM) for the menu; empty: a generic icon
    bool document = false;          // program is a file that is no program: the desktop opens it (xdg-open)
};

std::string MenuDataFolder();
// "-3fa2c1d0" under a prefix of its own (a hash of its absolute folder); "" for the user's default one.
std::string PrefixTag();
std::string MenuConfigFolder();

// The group's identifier in the menu ("win16-quizzle" for QUIZZLE.GRP; with a prefix's tag
// "win16-3fa2c1d0-quizzle").
std::string GroupMenuId(const Group& group);
// A file name for an item's desktop entry in its group that no other item of the group uses.
std::string ChooseDesktopName(const Group& group, const std::string& title);

// Whether a file name is one ChooseDesktopName gives: lower-case letters, digits, '-' and '_', then ".desktop".
bool IsDesktopName(const std::string& name);

// Writes the group's .directory and .menu files; false when they cannot be written.
bool WriteGroupMenu(const Group& group);
// Writes the item's desktop entry (item.desktop in <data>/applications).
bool WriteItemEntry(const Group& group, const Item& item, const Launch& launch);

// Removes the item's desktop entry, and the group's .directory and .menu files (their folders stay).
void RemoveItemEntry(const Item& item);
void RemoveGroupMenu(const Group& group);

// Pieces of a desktop entry: a string value escaped (backslash, line breaks, a leading blank), and
// an Exec value of words, each quoted where a desktop entry needs it (blanks, quotes, backslashes …).
std::string EscapeDesktopString(const std::string& utf8);
std::string DesktopExec(const std::vector<std::string>& words);

}  // namespace progman
