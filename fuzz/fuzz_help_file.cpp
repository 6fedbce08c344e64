// Fuzzes the help file reader that WinHelp runs over every help file. Seeds: corpus/fuzz_help_file.
// Whatever the text, a file that is read must hold only good references: the contents topic, every
// jump's target, unique names and context numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    help::HelpFile file;
    std::string error;
    if (!help::ParseHelpFile(std::string(reinterpret_cast<const char*>(data), size), &file, &error)) {
        if (error.empty() || !file.topics.empty()) __builtin_trap();
        return 0;
    }
    int count = int(file.topics.size());
    if (count == 0 || file.contents < 0 || file.contents >= count || file.title.empty()) __builtin_trap();
    for (int t = 0; t < count; ++t) {
        const help::Topic& topic = file.topics[size_t(t)];
        if (file.FindName(topic.name) != t || topic.title.empty()) __builtin_trap();
        if (topic.has_context && file.FindContext(topic.context) != t) __builtin_trap();
        for (const help::Block& block : topic.blocks)
            for (const help::Run& run : block.runs)
                if (run.jump >= count || run.text.empty()) __builtin_trap();
        file.Text(t);
    }
    return 0;
}
