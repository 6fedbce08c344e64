// Counts InstallFile's attempts: each begins with LZStart (wrapped at link time, see CMakeLists.txt).
#include "install_fixture.h"

int g_lzstarts = 0;

extern "C" int __real__Z7LZStartv();
extern "C" int __wrap__Z7LZStartv() {
    ++g_lzstarts;
    return __real__Z7LZStartv();
}
