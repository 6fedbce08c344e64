// Counts InstallFile's attempts: each begins with LZStart (wrapped at link time, see CMakeLists.txt).
#include "install_fixture.h"

int g_lzstarts = 0;

extern "C" int __real__Z7LZStartv();
extern "C" int __wrap__Z7LZStartv() {
    ++g_lzstarts;
    return __real__Z7LZStartv();
}

// Called at each progress report of a copy, before Brevix's own procedure (LZCopyProgress is wrapped
// at link time too): a test acts in the middle of a long copy, as a user would.
std::function<void(LONG)> g_copy_progress;

namespace {
LZPROGRESSPROC brevix_progress = nullptr;
BOOL Spy(const void* piece, LONG size, LONG written, LPARAM data) {
    if (g_copy_progress) g_copy_progress(written);
    return brevix_progress(piece, size, written, data);
}
}  // namespace

extern "C" LONG __real__Z14LZCopyProgressssPFsPKviilEl(HFILE, HFILE, LZPROGRESSPROC, LPARAM);
extern "C" LONG __wrap__Z14LZCopyProgressssPFsPKviilEl(HFILE from, HFILE to, LZPROGRESSPROC progress, LPARAM data) {
    brevix_progress = progress;
    return __real__Z14LZCopyProgressssPFsPKviilEl(from, to, progress ? Spy : nullptr, data);
}
