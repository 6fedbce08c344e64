// The platform's debug output: OutputDebugString and the reasons the platform gives for refusing
// outside input (a bitmap it cannot read, say). Lines go to stderr when the setting `debug=1` (or
// WIN16_DEBUG=1) asks for them, and the last ones are kept for the test harness.
#pragma once

#include <string>
#include <vector>

namespace kernel {

void DebugOutput(const std::string& line);
// The last lines written (at most kDebugLinesKept), oldest first.
std::vector<std::string> DebugLines();
void ClearDebugLines();

constexpr size_t kDebugLinesKept = 64;

}  // namespace kernel
