// What Brevix, the profile writer and the Program Manager stand-in refuse or cut in a script's lines,
// and which lines reach outside drive C: or start a host program. Each rule gives its problems as
// sentences; the checker adds the line number.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace brevixdisk {

using Problems = std::vector<std::string>;

// A line's bytes as they stand in the file: control characters, bytes that Windows-1252 leaves
// undefined, UTF-8 sequences (a modern editor's text, which Brevix shows as two or three other
// characters), and a ';' that starts a comment right after text (which cuts a value there).
Problems TextProblems(const std::string& raw);
// The group line: what the stand-in takes as a group name.
Problems GroupProblems(const std::string& name);
// An item line, after its macros: the AddItem command it becomes. installed holds the destination
// paths of the set's files (in capitals).
Problems ItemProblems(const std::string& line, const std::set<std::string>& installed);
// A profile line's fields, after its macros (file empty for WIN.INI).
Problems ProfileProblems(const std::string& section, const std::string& key, const std::string& value,
                         const std::string& file);
// A program line's command: every one starts a host program.
Problems ProgramProblems(const std::string& command, const std::string& show, const std::set<std::string>& installed);
// A path the installation writes to (a file's or a profile's): outside drive C: is named.
Problems WriteProblems(const std::string& path, const std::string& what);

}  // namespace brevixdisk
