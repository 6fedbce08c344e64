// Fuzzes the settings files the platform and Drillo read at start: platform.ini (numbers, drives,
// switches), WIN.INI's [colors] and [sounds], and Drillo's drillo.ini. Seeds: corpus/fuzz_settings_files.
// An input is platform.ini, WIN.INI and drillo.ini, separated by NUL bytes. Drive values are made
// relative and free of dots and slashes, and Z: is unmapped, so every drive the input maps lies inside
// the fuzz prefix. Whatever the text: the numbers stay in their ranges, the drive answers fit their
// buffers, every system colour is a colour, and Drillo's two colours are colours of its table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "drillog.h"
#include "fuzz_input.h"
#include "fuzz_prefix.h"
#include "kernel/dos_path.h"
#include "kernel/settings.h"
#include "user/core.h"
#include "win16/mmsystem.h"
#include "wndcolor.h"

namespace {

std::string prefix;  // host path of the fuzz prefix

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void WriteHost(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
}

bool IsCardColor(COLORREF c) {
    for (COLORREF known : cardcolors)
        if (known == c) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string work = MakeFuzzPrefix("settings", true);
    if (work.empty()) return 1;
    prefix = work.substr(0, work.size() - std::strlen("/drive_c/WORK"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string platform_ini = NulField(input, 0);
    for (char& c : platform_ini)
        if (c == '/' || c == '.') c = '_';
    WriteHost(prefix + "/platform.ini", "[drives]\nZ=\n" + platform_ini);
    ResetPlatformState();

    Check(!IsDriveMapped(25) || kernel::DriveFolder(25).rfind(prefix, 0) == 0);
    for (const char* key : {"width", "height", "scale", "debug", "antialias", "progman"}) {
        const int n = kernel::PlatformSettingInRange(key, 7, 1, 4096);
        Check(n == 7 || (n >= 1 && n <= 4096));
    }
    std::string value;
    kernel::PlatformSettingValue("platform", "driver", &value);
    for (int drive = 0; drive <= 26; drive++) {
        char dir[8 + 16];
        std::memset(dir, 0x5A, sizeof dir);
        const int result = GetCurrentDir(drive, dir, 8);
        for (size_t i = 8; i < sizeof dir; i++) Check(dir[i] == 0x5A);
        Check(result != 0 || std::strlen(dir) < 8);
        if (drive > 0 && IsDriveMapped(drive - 1)) Check(kernel::DriveFolder(drive - 1).rfind(prefix, 0) == 0);
    }
    if (!IsDriveMapped(2)) return 0;  // no drive C: to hold WIN.INI

    WriteDosFile("C:\\WINDOWS\\WIN.INI", NulField(input, 1));
    WriteProfileString(nullptr, nullptr, nullptr);
    user::LoadSysColorsFromProfile();
    for (int i = 0; i < COLOR_COUNT; i++) Check(GetSysColor(i) <= 0xFFFFFF);
    sndPlaySound("SystemAsterisk", SND_SYNC | SND_NODEFAULT);  // the [sounds] entry, read and refused quietly

    if (SetCurrentDir("C:\\") != 0) return 0;
    WriteDosFile("C:\\DRILLO.INI", NulField(input, 2));
    WritePrivateProfileString(nullptr, nullptr, nullptr, ".\\drillo.ini");
    global.Setup();
    Check(IsCardColor(global.Getfirst()) && IsCardColor(global.Getlast()));
    global.Cleanup();
    return 0;
}
