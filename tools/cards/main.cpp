// cards: Drillo's card list files from CSV and tab-separated text and back (cards --help).
#include <iostream>
#include <string>
#include <vector>

#include "cards_commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return cards::RunCards(args, std::cin, std::cout, std::cerr);
}
