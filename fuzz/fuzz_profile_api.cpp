// Fuzzes the profile calls over a hostile INI file, with the short buffers programs pass. Seeds:
// corpus/fuzz_profile_api. The first byte of the input chooses the buffer sizes; the rest is the file.
// Whatever the text: no call writes past the size it was given, every answer is NUL-ended within it
// (a list ends in a second NUL), a value read whole is what the section and key lists lead to, an entry
// written reads back as written, and a file the write refused is left byte for byte as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_prefix.h"

namespace {

const char kFile[] = "C:\\WORK\\FUZZ.INI";
const int kGuard = 16;
const char kMark = 0x5A;
std::string work;  // host path of C:\WORK

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A buffer of size bytes followed by guard bytes that no call may touch.
struct Guarded {
    std::vector<char> bytes;
    explicit Guarded(int size) : bytes(size_t(size) + kGuard, kMark) {}
    char* data() { return bytes.data(); }
    bool Intact(int size) const {
        for (size_t i = size_t(size); i < bytes.size(); i++)
            if (bytes[i] != kMark) return false;
        return true;
    }
};

std::string HostText() {
    std::ifstream in(work + "/FUZZ.INI", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The NUL-separated names of a list answer.
std::vector<std::string> Names(const char* list, int length) {
    std::vector<std::string> names;
    for (int i = 0; i < length;) {
        names.emplace_back(list + i);
        i += int(names.back().size()) + 1;
    }
    return names;
}

// A list (sections, or the keys of a section) read into a buffer of size bytes.
std::vector<std::string> ReadList(LPCSTR section, int size) {
    Guarded buffer(size);
    const int n = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, kFile);
    Check(buffer.Intact(size));
    Check(n >= 0 && (size < 2 ? n == 0 : n <= size - 1));
    if (size >= 2) Check(buffer.data()[n] == 0 && (n > 0 || buffer.data()[1] == 0));  // the list's last NUL
    return Names(buffer.data(), n);
}

std::string ReadValue(LPCSTR section, LPCSTR key, int size) {
    Guarded buffer(size);
    const int n = GetPrivateProfileString(section, key, "default", buffer.data(), size, kFile);
    Check(buffer.Intact(size));
    Check(n >= 0 && (size < 1 ? n == 0 : n <= size - 1));
    if (size >= 1) Check(buffer.data()[n] == 0 && int(strlen(buffer.data())) == n);
    return std::string(buffer.data(), size_t(n));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("profile-api", true);
    return work.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int small = 1 + data[0] % 24;  // the short buffer of this run
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(work + "/FUZZ.INI", std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    WritePrivateProfileString(nullptr, nullptr, nullptr, kFile);  // forget the copy of the last run

    const std::vector<std::string> sections = ReadList(nullptr, 4096);
    ReadList(nullptr, small);
    for (size_t s = 0; s < sections.size() && s < 16; s++) {
        const char* section = sections[s].c_str();
        const std::vector<std::string> keys = ReadList(section, 4096);
        ReadList(section, small);
        for (size_t k = 0; k < keys.size() && k < 16; k++) {
            const std::string whole = ReadValue(section, keys[k].c_str(), 4096);
            const std::string cut = ReadValue(section, keys[k].c_str(), small);
            Check(whole.compare(0, cut.size(), cut) == 0);  // a short buffer holds the value's start
            GetPrivateProfileInt(section, keys[k].c_str(), -7, kFile);
        }
    }
    Check(ReadValue("no such section \x01", "key", small) == std::string("default").substr(0, size_t(small - 1)));

    // A write that is taken reads back; one that is refused leaves the file as it was.
    const char* value = text.size() > 4 ? text.c_str() + text.size() / 2 : "value";
    const std::string before = HostText();
    if (WritePrivateProfileString("Fuzz", "Key", value, kFile)) {
        Guarded buffer(4096);
        GetPrivateProfileString("Fuzz", "Key", "", buffer.data(), 4096, kFile);
        std::string expect(value);
        size_t b = expect.find_first_not_of(" \t");
        expect = b == std::string::npos ? "" : expect.substr(b, expect.find_last_not_of(" \t") - b + 1);
        if (expect.size() >= 2 && expect.front() == '"' && expect.back() == '"')
            expect = expect.substr(1, expect.size() - 2);
        Check(expect.size() >= 4095 || buffer.data() == expect);
    } else {
        Check(HostText() == before);
    }
    return 0;
}
