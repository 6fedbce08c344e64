// Records the platform calls that wndlib makes, and can make memory calls fail. The test binary is
// linked with --wrap for each call below (spies.cmake): every call reaches the wrapper, which
// forwards to the real platform call. Only calls made while recording is on, and not from inside the
// platform itself, are recorded.
#pragma once

#include <string>
#include <vector>

namespace spy {

struct Call {
    std::string name;
    std::vector<long> args;
    long result;
};

// Starts a fresh record.
void Start();
void Stop();
const std::vector<Call>& Calls();
int Count(const std::string& name);
// The names of the recorded calls, in order.
std::vector<std::string> Names();

// While set, GlobalAlloc or GlobalReAlloc returns 0 without calling the platform.
extern bool fail_global_alloc;
extern bool fail_global_realloc;

}  // namespace spy
