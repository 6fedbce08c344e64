// Fuzzes the Program Manager stand-in's reading of PROGMAN.INI and group files that another program
// wrote. Seeds: corpus/fuzz_progman_files. An input is PROGMAN.INI, QUIZZLE.GRP and OTHER.GRP (in the
// Windows directory), separated by NUL bytes. Whatever they hold: the look-ups answer, a group that is
// found has the name asked for, the stand-in then creates a group of its own and adds an item to it,
// which reads back whole, and every group that could be read before still reads the same afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_prefix.h"
#include "kernel/charset.h"
#include "shell/progman/commands.h"
#include "shell/progman/group_store.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Seen {
    std::string file;
    bool read;
    progman::Group group;
};

std::vector<Seen> Readable() {
    std::vector<Seen> seen;
    for (const char* file : {"QUIZZLE.GRP", "OTHER.GRP"}) {
        Seen s{file, false, {}};
        s.read = progman::LoadGroup(file, &s.group);
        seen.push_back(s);
    }
    return seen;
}

bool SameItems(const progman::Group& a, const progman::Group& b) {
    if (a.name != b.name || a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); i++) {
        if (a.items[i].command != b.items[i].command || a.items[i].title != b.items[i].title) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (MakeFuzzPrefix("progman-files", true).empty()) return 1;
    Check(WriteDosFile("C:\\WORK\\TOOL.EXE", "MZ"));  // a program for the item the stand-in adds
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    DeleteDosFile("C:\\WINDOWS\\FUZZ.GRP");
    Check(WriteDosFile("C:\\WINDOWS\\PROGMAN.INI", NulField(input, 0)));
    Check(WriteDosFile("C:\\WINDOWS\\QUIZZLE.GRP", NulField(input, 1)));
    Check(WriteDosFile("C:\\WINDOWS\\OTHER.GRP", NulField(input, 2)));
    WritePrivateProfileString(nullptr, nullptr, nullptr, "C:\\WINDOWS\\PROGMAN.INI");

    progman::Group group;
    for (const char* name : {"Quizzle", "Other", ""}) {
        if (progman::FindGroup(name, &group)) Check(kernel::AnsiEqualNoCase(group.name, name));
    }
    if (progman::LastGroup(&group)) Check(!group.name.empty());
    const std::vector<Seen> before = Readable();

    progman::Executor executor;
    const progman::Status status = executor.Run("[CreateGroup(Fuzz)][AddItem(C:\\WORK\\TOOL.EXE,Tool)]");
    if (status == progman::kDone) {
        Check(progman::FindGroup("Fuzz", &group));
        bool added = false;
        for (const progman::Item& item : group.items)
            added |= item.title == "Tool" && item.command == "C:\\WORK\\TOOL.EXE";
        Check(added);
    } else {
        Check(status == progman::kWriteFailed && !executor.Reason().empty());  // PROGMAN.INI in the way
    }
    const std::vector<Seen> after = Readable();
    for (size_t i = 0; i < before.size(); i++) {
        // A group of the same name is the one the item went to.
        if (before[i].read && !kernel::AnsiEqualNoCase(before[i].group.name, "Fuzz"))
            Check(after[i].read && SameItems(before[i].group, after[i].group));
    }
    return 0;
}
