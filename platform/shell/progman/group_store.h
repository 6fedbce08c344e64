// Program groups as files: PROGMAN.INI in the Windows directory lists them in [Groups]
// (Group1=C:\WINDOWS\QUIZZLE.GRP, ...), and each group file, in the Windows directory too, is a text
// file of INI form:
//
//   [Group]
//   Name=Quizzle              the group's name as given to CreateGroup
//   ShowCommand=1             the last ShowGroup's show command
//   [Item1]                   one section per item, numbered from 1 in the group's order
//   Command=C:\QUIZZLE\DRILLO.EXE
//   Title=Drillo
//   IconPath=C:\QUIZZLE\DRILLO.EXE   IconIndex=0   X=10   Y=10   Directory=C:\QUIZZLE
//   HotKey=0   Minimize=0      (each only when AddItem was given it)
//   Desktop=win16-quizzle-drillo.desktop   the file name of the item's menu entry
//
// A listed file that is missing, has no [Group] Name, or lies outside the Windows directory is not a
// group of ours and is left alone.
#pragma once

#include <string>
#include <vector>

namespace progman {

struct Item {
    std::string command;  // the command line as given
    std::string title;
    std::string icon_path;  // empty: not given
    int icon_index = 0;
    bool has_position = false;
    int x = 0, y = 0;
    std::string directory;  // empty: not given
    bool has_hotkey = false;
    int hotkey = 0;
    bool has_minimize = false;
    bool minimize = false;
    std::string desktop;  // file name of its desktop entry
};

struct Group {
    std::string name;
    std::string file;  // "QUIZZLE.GRP", in the Windows directory
    int show = 1;
    std::vector<Item> items;
};

// The listed group of this name (without regard to case); false when there is none.
bool FindGroup(const std::string& name, Group* group);
// The listed group with this file name.
bool LoadGroup(const std::string& file, Group* group);
// The group PROGMAN.INI lists last (the highest number).
bool LastGroup(Group* group);
// A free group file name for a new group: up to eight letters and digits of its name, with digits
// at the end when that file is taken ("QUIZZLE.GRP", "QUIZZLE1.GRP", ...). Empty when none is free.
std::string ChooseGroupFile(const std::string& name);
// Whether a group file name is one the stand-in writes: 1 to 8 letters, digits, '_' or '-', ".GRP".
bool IsGroupFileName(const std::string& file);
// Whether this file belongs to a listed group other than one named name, or exists without being
// listed (so it is not ours to write).
bool GroupFileTaken(const std::string& file, const std::string& name);
// Writes the group file whole (through a temporary file) and lists it in PROGMAN.INI when it is not
// listed yet. False when either cannot be written.
bool SaveGroup(const Group& group);

// Removes the group file and its line in PROGMAN.INI ([Groups] goes once it lists nothing, and the
// file once it holds nothing). False when either cannot be written.
bool RemoveGroup(const Group& group);

}  // namespace progman
