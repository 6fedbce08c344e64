// OutputDebugString and the platform's own debug lines: kept for the harness, printed on request.
#include "kernel/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "kernel/settings.h"
#include "win16/kernel.h"

namespace kernel {
namespace {

std::deque<std::string>& Kept() {
    static std::deque<std::string> lines;
    return lines;
}

// A non-empty WIN16_DEBUG overrides the setting, so "0" silences output even with debug=1. Just
// the first character counts.
bool Printing() {
    const char* env = getenv("WIN16_DEBUG");
    if (env && *env) return env[0] != '0';
    std::string value;
    return PlatformSettingValue("platform", "debug", &value) && !value.empty() && value[0] != '0';
}

}  // namespace

void DebugOutput(const std::string& line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::deque<std::string>& kept = Kept();
    kept.push_back(text);
    // Trimmed after adding, so the newest line is kept and the 65th pushes out the oldest.
    if (kept.size() > kDebugLinesKept) kept.pop_front();
    // Lines are kept whether or not they are printed; trailing line ends were stripped above
    // because this format adds its own.
    if (Printing()) fprintf(stderr, "win16: %s\n", text.c_str());
}

std::vector<std::string> DebugLines() { return {Kept().begin(), Kept().end()}; }

void ClearDebugLines() { Kept().clear(); }

}  // namespace kernel

void OutputDebugString(LPCSTR text) { kernel::DebugOutput(text ? text : ""); }
