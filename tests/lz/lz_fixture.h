// A fresh prefix (see prefix_test.h) with helpers for compressed files: SZDD images made
// by Debian's mscompress, and whole-file copies through the LZ calls.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "prefix_test.h"
#include "lz/sample_data.h"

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
