// Program Manager's command strings: "[CreateGroup(Games)][AddItem(C:\GAMES\CHESS.EXE, Chess)]".
// Commands stand in square brackets, one after another (blanks and line breaks between them are
// allowed); the arguments in parentheses are separated by commas. An argument that holds a comma, a
// bracket or a parenthesis is written in double quotes; arguments are trimmed of blanks, and an empty
// argument stands for one that is not given. "[Name]" and "[Name()]" have no arguments.
#pragma once

#include <string>
#include <vector>

namespace progman {

struct Command {
    std::string name;               // letters only, as written
    std::vector<std::string> args;  // unquoted and trimmed
};

// Parses the whole text, or nothing: false (and *error says where and what) when it is not a list of
// commands in this syntax (a missing bracket or parenthesis, an unbalanced quote, text outside the
// brackets). An empty text or one of blanks only is an empty list.
bool ParseCommands(const std::string& text, std::vector<Command>* commands, std::string* error);

}  // namespace progman
