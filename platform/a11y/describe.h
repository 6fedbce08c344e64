// What the bridge tells about a node, read through the public API: role, name, description, states.
#pragma once

#include <atk/atk.h>

#include <string>

#include "a11y/node.h"

namespace a11y {

// The window's class name, upper-cased ("BUTTON", "#32770", a program's own class).
std::string ClassOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
// The window's text as the program keeps it (Windows-1252).
std::string TextOf(HWND hwnd);
// What the Text interface reads: the window's content where it keeps one apart (a help topic), else its text.
std::string ContentOf(HWND hwnd);
// Windows-1252 to UTF-8 and back (characters UTF-8 cannot give back become '?').
std::string ToUtf8(const std::string& ansi);
std::string ToAnsi(const char* utf8, int length = -1);
// A control text as it is read: "&" marks taken out ("&&" is one "&"), an accelerator after a tab
// dropped.
std::string Spoken(const std::string& ansi);

// The kinds of control the bridge knows.
enum class Control {
    Other,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Label,
    Icon,
    Filler,
    Edit,
    List,
    Combo,
    ScrollBar
};
Control ControlOf(HWND hwnd);
bool IsDialog(HWND hwnd);
// A program's own window that keeps a content apart from its text (the help topic): a document.
bool IsDocument(HWND hwnd);

AtkRole RoleOf(const NodeKey& key);
std::string NameOf(const NodeKey& key);  // UTF-8
std::string DescriptionOf(const NodeKey& key);
void AddStates(const NodeKey& key, AtkStateSet* set);

// Message boxes, told by USER before they show: their role is alert.
void MarkAlert(HWND hwnd);
void UnmarkAlert(HWND hwnd);
bool IsAlert(HWND hwnd);

}  // namespace a11y
