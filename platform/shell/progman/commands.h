// Carrying out Program Manager's commands on the groups and the menu:
//   [CreateGroup(name[, groupfile])]  makes the group (or finds it when it exists) the active group
//   [ShowGroup(name, showcommand)]    records the group's show command (1..8); the commands that
//                                     activate (1, 2, 3, 5) make it the active group
//   [AddItem(command[, title[, iconpath[, iconindex[, x, y[, directory[, hotkey[, minimize]]]]]]])]
//                                     adds the item to the active group, or replaces the item of the
//                                     same title there; it gets a desktop entry
//   [DeleteItem(title)]               removes the item of that title from the active group, with its
//                                     desktop entry
//   [DeleteGroup(name)]               removes the group, its items and its menu
// With no active group yet, AddItem uses the group PROGMAN.INI lists last. Names of commands match
// without regard to case.
#pragma once

#include <string>
#include <vector>

#include "shell/progman/progman.h"

namespace progman {

class Executor {
public:
    // Parses the whole text and carries its commands out in order, stopping at the first that fails
    // (the ones before it stay done). Bad syntax does nothing at all.
    Status Run(const std::string& text);
    // Why the last Run failed, in words (empty after a success).
    const std::string& Reason() const { return reason_; }

private:
    Status CreateGroup(const std::vector<std::string>& args);
    Status ShowGroup(const std::vector<std::string>& args);
    Status AddItem(const std::vector<std::string>& args);
    Status DeleteItem(const std::vector<std::string>& args);
    Status DeleteGroup(const std::vector<std::string>& args);
    Status Fail(Status status, const std::string& reason);

    std::string active_;  // file of the active group; empty: none chosen in this run
    std::string reason_;
};

}  // namespace progman
