// Fuzzes Brevix's uninstall record: the input is the record C:\WORK\UNINSTAL.BRX, and the whole
// uninstall runs over it (profile entries given back, the Program Manager's commands made, files and
// directories removed) in a sealed prefix, so no entry can reach a host file outside it. Seeds:
// corpus/fuzz_uninstall_record. Whatever the bytes: nothing crashes, and the commands for the Program
// Manager are empty or a list of bracketed commands.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "brevixu.h"
#include "fuzz_prefix.h"

namespace {

std::string work;  // host path of C:\WORK

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("uninstall-record", true);
    return work.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(work + "/UNINSTAL.BRX", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        std::ofstream(work + "/KEEP.TXT") << "a file of the user's";
    }
    if (!LoadRecord("C:\\WORK")) return 0;
    RecordTitle();
    UndoProfiles();
    const std::string commands = UndoGroupCommands();
    Check(commands.empty() || (commands.front() == '[' && commands.back() == ']'));
    UndoFiles();
    return 0;
}
