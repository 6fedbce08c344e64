// Fuzzes what Brevix does with the lines after the file list: the group line, the item lines and the
// profile lines, as the script reader hands them over. Seeds: corpus/fuzz_brevix_steps. The input is a
// script that begins at the group line. The group and its items become Program Manager commands,
// which the stand-in carries out or refuses with a status it knows; then the profile lines are
// written, each one taken (its entry readable) or refused with code 5. The prefix is sealed, so no
// line can reach a file outside it. Program lines are not run: they start host programs.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "brevixm.h"
#include "brevixp.h"
#include "brevixs.h"
#include "fuzz_prefix.h"
#include "shell/progman/commands.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string work;  // host path of C:\WORK

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("brevix-steps", true);
    return work.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(work + "/BREVIX.INI", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    stop = 0;
    lstrcpy(destination, "C:\\DEST");
    lstrcpy(source, "C:\\WORK");
    if (LoadScriptFile("C:\\WORK\\BREVIX.INI") != 0) {
        FreeScript();
        return 0;
    }
    std::string commands;
    const int group = ReadGroupCommands(commands);
    Check(group == GROUP_SENT || group == GROUP_STOPPED || group == GROUP_FAILED);
    if (group == GROUP_SENT && !commands.empty()) {
        progman::Executor executor;
        const progman::Status status = executor.Run(commands);
        Check(status <= progman::kWriteFailed && (status == progman::kDone) == executor.Reason().empty());
    }
    if (group != GROUP_FAILED && !stop) {
        char line[SHORTLINE_SIZE];
        if (ReadLine(line, sizeof line) == 0) {
            const int16_t profiles = GetCount(line);
            for (int16_t i = 0; i < profiles && i < 64; i++) {
                const int16_t code = WriteProfileLine();
                Check(code == 0 || code == 1 || code == 5);
                if (code == 1) break;
            }
        }
    }
    FreeScript();
    return 0;
}
