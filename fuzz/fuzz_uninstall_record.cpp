// Fuzzes Brevix's uninstall record: the input is the record of the installation in C:\WORK, and the whole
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
    std::ofstream(work + "/KEEP.TXT") << "a file of the user's";
    RemoveInstallRecord("C:\\WORK");
    const HFILE record = OpenInstallRecord("C:\\WORK", RECORD_APPEND);
    Check(record != HFILE_ERROR);
    AppendInstallRecord(record, data, UINT(size));
    _lclose(record);
    if (!LoadRecord("C:\\WORK")) return 0;
    RecordTitle();
    UndoProfiles();
    const std::string commands = UndoGroupCommands();
    Check(commands.empty() || (commands.front() == '[' && commands.back() == ']'));
    GroupUndone();
    UndoFiles();
    RemoveRecord();
    return 0;
}
