// The running program: its one instance, its file name, and leaving it.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "kernel/buffers.h"
#include "win16/kernel.h"

namespace {
const HINSTANCE kInstance = 0x0100;
}

HINSTANCE GetInstance() { return kInstance; }

// Single-threaded: there is no other task to give the processor to.
void Yield() {}

int GetModuleFileName(HINSTANCE inst, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || (inst != 0 && inst != kInstance)) return 0;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 0;
    exe[n] = '\0';
    char dos[PATH_MAX];
    if (!HostPathToDos(exe, dos, sizeof dos) || !kernel::CopyWhole(dos, buffer, size_t(size))) {
        buffer[0] = '\0';
        return 0;
    }
    return lstrlen(buffer);
}

void FatalAppExit(UINT action, LPCSTR message) {
    (void)action;
    fprintf(stderr, "%s\n", message ? message : "Fatal application exit");
    fflush(stderr);
    _exit(1);
}
