// The anchor of the unattended-install benchmark: a program that starts the way Brevix /VERYSILENT
// does (no display) and expands every file of drive A:'s root into C:\ANCHOR with LZCopy, and nothing
// else: no script, no log, no record.
#include <string>

#include "win16.h"

namespace {

int CopyAll(HINSTANCE, HINSTANCE, LPSTR, int) {
    MakeDir("C:\\ANCHOR");
    DOSFINDDATA found = {};
    int copied = 0;
    LZStart();
    if (FindDosFirst("A:\\*.*", 0, &found) == 0) {
        do {
            const std::string from = std::string("A:\\") + found.name;
            char expanded[OFS_MAXPATHNAME] = {};
            GetExpandedName(from.c_str(), expanded);
            const std::string name = expanded;
            const std::string to = "C:\\ANCHOR\\" + name.substr(name.find_last_of('\\') + 1);
            OFSTRUCT in_of = {}, out_of = {};
            const HFILE in = LZOpenFile(from.c_str(), &in_of, OF_READ);
            const HFILE out = LZOpenFile(to.c_str(), &out_of, OF_CREATE);
            if (in != HFILE_ERROR && out != HFILE_ERROR && LZCopy(in, out) >= 0) copied++;
            if (out != HFILE_ERROR) LZClose(out);
            if (in != HFILE_ERROR) LZClose(in);
        } while (FindDosNext(&found) == 0);
        FindDosClose(&found);
    }
    LZDone();
    return copied > 0 ? 0 : 1;
}

const RESOURCETABLE kNoResources = {};

}  // namespace

int main(int argc, char** argv) { return RunWin16ProgramWindowless(argc, argv, CopyAll, &kNoResources); }
