// Fuzzes the Program Manager stand-in's command strings (the text of a DDE execute). Seeds:
// corpus/fuzz_progman_commands. Whatever parses must parse again, written back with every argument
// quoted, to the same commands; and the stand-in carries any text out (in a prefix of its own)
// without a crash, answering a status it knows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/progman/command_parser.h"
#include "fuzz_prefix.h"
#include "shell/progman/commands.h"

namespace {
std::string Written(const std::vector<progman::Command>& commands) {
    std::string text;
    for (const progman::Command& c : commands) {
        text += "[" + c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) text += (i ? ",\"" : "\"") + c.args[i] + "\"";
        text += ")]";
    }
    return text;
}

bool Same(const std::vector<progman::Command>& a, const std::vector<progman::Command>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return MakeFuzzPrefix("progman").empty() ? 1 : 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<progman::Command> commands, again;
    std::string error;
    if (progman::ParseCommands(text, &commands, &error)) {
        if (!progman::ParseCommands(Written(commands), &again, &error) || !Same(commands, again)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    static progman::Executor executor;
    progman::Status status = executor.Run(text.substr(0, text.find('\0')));
    if (status > progman::kWriteFailed) __builtin_trap();
    return 0;
}
