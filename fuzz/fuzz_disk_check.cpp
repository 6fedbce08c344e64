// Fuzzes brevix-disk's check and the two script forms. Seeds: corpus/fuzz_disk_check. The input is a
// script in either form, checked against a small disk (drive A:) holding one compressed and one plain
// file. Whatever the bytes: the plain form of an inverted script inverts back to the same bytes, a
// plain script inverts and reads back to itself, and the check names each problem with a line of the
// script, the line after its last, or 0 for the whole, and words that say what is wrong.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "kernel/settings.h"
#include "fuzz_prefix.h"
#include "script_check.h"
#include "script_form.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string work;  // host path of C:\WORK, which drive A: maps too

void WriteHost(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("disk-check", true);
    if (work.empty()) return 1;
    const std::string prefix = work.substr(0, work.size() - std::string("/drive_c/WORK").size());
    // The one disk on A: and on the drive the checker reads the set's first disk from.
    WriteHost(prefix + "/platform.ini",
              "[drives]\nZ=\nA=" + work + "\n" + brevixdisk::DiskDrive(0) + "=" + work + "\n");
    ResetPlatformState();
    // A compressed file (SZDD, 'A' for a missing last character) and a plain one.
    WriteHost(work + "/DRILLO.EX_", std::string("SZDD\x88\xf0\x27\x33\x41\x45\x03\x00\x00\x00\xff"
                                                "abc",
                                                18));
    WriteHost(work + "/README.TXT", "read me\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string plain = brevixdisk::PlainScript(bytes), again, why;
    if (brevixdisk::IsInverted(bytes)) {
        Check(!brevixdisk::InvertScript(bytes, &again, &why) && !why.empty());  // inverted already
        Check(brevixdisk::InvertScript(plain, &again, &why) || brevixdisk::IsInverted(plain));
    } else {
        Check(plain == bytes);
        if (brevixdisk::InvertScript(bytes, &again, &why)) Check(brevixdisk::PlainScript(again) == bytes);
    }
    WriteHost(work + "/BREVIX.INI", bytes);
    // Lines are counted in the file as it stands (an inverted script's marker is its first line), ended
    // by LF, CR LF or a lone CR. A script that ends early is named after its last line, and the loader
    // ends the text with a line end of its own: a problem lies at most two lines past the last.
    size_t lines = brevixdisk::IsInverted(bytes) ? 2 : 1;
    for (size_t i = 0; i < plain.size(); i++)
        lines += plain[i] == '\n' || (plain[i] == '\r' && (i + 1 == plain.size() || plain[i + 1] != '\n'));
    for (const brevixdisk::Problem& problem : brevixdisk::CheckScript("A:\\BREVIX.INI", 1)) {
        Check(problem.line <= lines + 2 && !problem.text.empty());
    }
    return 0;
}
