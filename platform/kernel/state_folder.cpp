// Where a program keeps what it learns of its user between runs (the XDG state folder), and the
// commit of a file's written bytes to the disk.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kernel/buffers.h"
#include "kernel/file_table.h"
#include "kernel/host_files.h"
#include "win16/kernel.h"

int GetStateFolder(LPCSTR program, LPSTR dospath, int size) {
    if (!program || !program[0] || !dospath || size <= 0) return DOSERR_PATH_NOT_FOUND;
    dospath[0] = '\0';
    for (const char* c = program; *c; ++c)
        if (*c == '/' || *c == '\\' || (c == program && *c == '.')) return DOSERR_PATH_NOT_FOUND;
    const char* xdg = getenv("XDG_STATE_HOME");
    const char* home = getenv("HOME");
    std::string host;
    if (xdg && xdg[0] == '/') host = std::string(xdg) + "/" + program;
    else if (home && home[0] == '/') host = std::string(home) + "/.local/state/" + program;
    else return DOSERR_PATH_NOT_FOUND;
    if (!kernel::MakeHostDirs(host)) return DOSERR_CANNOT_MAKE;
    char dos[256];
    if (!HostPathToDos(host.c_str(), dos, sizeof dos) || !kernel::CopyWhole(dos, dospath, size_t(size)))
        return DOSERR_PATH_NOT_FOUND;
    return 0;
}

int CommitDosFile(HFILE hf) {
    const int fd = kernel::HostDescriptor(hf);
    if (fd < 0) return DOSERR_INVALID_HANDLE;
    return fsync(fd) == 0 ? 0 : DOSERR_ACCESS_DENIED;
}
