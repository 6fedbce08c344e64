// The cards tool's commands: import (CSV or TSV to a card list file), export (the reverse), show and
// check. Arguments as on the command line, without the program's name.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cards {

enum {
    kExitOk = 0,
    kExitData = 1,   // bad input, or a file that cannot be read or written: nothing was written
    kExitUsage = 2,  // the command line was wrong
};

// Runs one command; in is standard input (for "-"), out standard output, err the messages.
int RunCards(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace cards
