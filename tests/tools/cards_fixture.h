// The cards tool run in a prefix of its own, as its command line would run it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cards_commands.h"
#include "prefix_test.h"

class CardsToolRun : public PrefixTest {
protected:
    // Runs the tool; its standard output and messages land in out_ and err_.
    int Run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = cards::RunCards(args, in, out, err);
        out_ = out.str();
        err_ = err.str();
        return code;
    }
    std::string Path(const std::string& name) { return work_ + "/" + name; }

    std::string out_, err_;
};
