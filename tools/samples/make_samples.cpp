// make_samples FOLDER: writes the sample card lists and their bitmaps and waves into FOLDER
// (samples/ in the source tree).
#include <cstdio>
#include <cstring>

#include "samples.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr,
                     "usage: make_samples FOLDER\n"
                     "Writes the sample card lists, bitmaps and waves into FOLDER.\n");
        return argc == 2 ? 0 : 2;
    }
    return MakeSamples(argv[1]) ? 0 : 1;
}
