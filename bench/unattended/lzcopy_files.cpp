// The anchor of the unattended-install benchmark: a program that starts the way Brevix /VERYSILENT
// does (no display) and expands every file of drive A:'s root into C:\ANCHOR with LZCopy, and nothing
// else: no script, no log, no record. With --sync it then puts them on the disk as Brevix does at the
// end of an install: one syncfs of the file system they are on and an fsync of their folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

// The folder C:\ANCHOR is on the host: drive C: is the prefix's drive_c.
bool SyncTheCopies() {
    const char* prefix = std::getenv("WIN16_PREFIX");
    if (!prefix) return false;
    const std::string folder = std::string(prefix) + "/drive_c/ANCHOR";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncfs(fd) == 0 && fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

int main(int argc, char** argv) {
    const bool sync = argc > 1 && std::strcmp(argv[1], "--sync") == 0;
    if (sync) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    const int result = RunWin16ProgramWindowless(argc, argv, CopyAll, &kNoResources);
    if (result == 0 && sync && !SyncTheCopies()) return 1;
    return result;
}
