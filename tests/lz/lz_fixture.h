// A fresh prefix (see kernel/prefix_fixture.h) with helpers for compressed files: SZDD images made
// by Debian's mscompress, and whole-file copies through the LZ calls.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/prefix_fixture.h"

class LzTest : public PrefixTest {
protected:
    // The SZDD image that mscompress makes of data (it records no name character).
    std::string MsCompress(const std::string& data) {
        WriteHost("mscompress.in", data);
        std::remove(Host("mscompress.in_").c_str());  // mscompress keeps an existing file
        std::string command = "mscompress '" + Host("mscompress.in") + "'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "mscompress failed (scripts/setup.sh installs package mscompress)";
            return std::string();
        }
        return ReadHost("mscompress.in_");
    }

    // LZCopy of the DOS file `from` into a new file `to`: its result.
    LONG CopyThrough(const char* from, const char* to) {
        OFSTRUCT of_from, of_to;
        HFILE source = LZOpenFile(from, &of_from, OF_READ);
        if (source < 0) return source;
        HFILE destination = LZOpenFile(to, &of_to, OF_CREATE);
        if (destination < 0) {
            LZClose(source);
            return LZERROR_BADOUTHANDLE;
        }
        LONG result = LZCopy(source, destination);
        LZClose(source);
        LZClose(destination);
        return result;
    }
};

// Data that exercises the window: runs, repeats near and far (up to the window's size), blanks at
// the start (which the blank-filled window already holds) and bytes of every value.
inline std::string SampleData(size_t size, unsigned seed) {
    std::string data = "        leading blanks, then text text text. ";
    unsigned state = seed;
    while (data.size() < size) {
        state = state * 1103515245u + 12345u;
        unsigned pick = (state >> 16) % 4;
        if (pick == 0 && data.size() > 5000) {
            size_t from = data.size() - 1 - (state >> 8) % 4090;
            std::string piece = data.substr(from, 3 + (state >> 4) % 40);
            data += piece;
        } else if (pick == 1) {
            data.append(1 + (state >> 10) % 30, char(state >> 24));
        } else {
            data += char(state >> 24);
        }
    }
    data.resize(size);
    return data;
}
