// Fuzzes DOS path parsing and the DOS names of host names. Seeds: corpus/fuzz_dos_names. The input is
// a DOS path, then host names separated by NUL bytes. The path, once parsed, prints as a path that
// parses to the same drive and parts. The names become files of a fresh folder (made behind the
// platform's back, as another program would): every listed entry has a DOS name of at most 12
// characters, no two alike without regard to case, dot names hidden, and each DOS name leads back to
// its own host file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz_prefix.h"
#include "kernel/charset.h"
#include "kernel/dos_names.h"
#include "kernel/dos_path.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string work;  // host path of C:\WORK
unsigned round = 0;

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find('\0', begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

void CheckPath(const std::string& text) {
    for (bool wildcards : {false, true}) {
        kernel::DosPath path, again;
        if (kernel::ParseDosPath(text, &path, wildcards) != 0) continue;
        const std::string printed = kernel::DosPathString(path);
        Check(kernel::ParseDosPath(printed, &again, wildcards) == 0);
        Check(again.drive == path.drive && again.parts.size() == path.parts.size());
        for (size_t i = 0; i < path.parts.size(); i++) Check(kernel::AnsiEqualNoCase(again.parts[i], path.parts[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("dos-names", true);
    return work.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data), size));
    CheckPath(parts[0]);

    const std::string folder = work + "/n" + std::to_string(round++ % 2);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directory(folder, ec);
    std::set<std::string> made;
    for (size_t i = 1; i < parts.size() && made.size() < 16; i++) {
        const std::string& name = parts[i];
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.size() > 200)
            continue;
        const int fd = open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            made.insert(name);
        }
    }

    std::set<std::string> dos_names;
    for (const kernel::DosNameEntry& entry : kernel::DosNamesOf(folder)) {
        Check(made.count(entry.host) == 1);
        Check(!entry.dos.empty() && entry.dos.size() <= 12);
        Check(entry.hidden == (entry.host[0] == '.'));
        Check(dos_names.insert(kernel::AnsiStringUpper(entry.dos)).second);
        std::string found;
        Check(kernel::FindHostName(folder, entry.dos, &found) && found == entry.host);
        Check(kernel::DosNameOf(folder, entry.host) == entry.dos);
    }
    return 0;
}
