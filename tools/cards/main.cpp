// cards: Drillo's card list files from CSV and tab-separated text and back (cards --help).
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "cards_commands.h"

int main(int argc, char** argv) {
    // The converted media are large blocks made on many threads: each taken from the system and given
    // back whole, not kept in each thread's own heap once used, which would hold their sum.
    mallopt(M_ARENA_MAX, 4);
    std::vector<std::string> args(argv + 1, argv + argc);
    return cards::RunCards(args, std::cin, std::cout, std::cerr);
}
