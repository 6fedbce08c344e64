// Profiles (INI files). Every call reads the file afresh and every write replaces it whole through a
// temporary file, so nothing goes stale between programs and a failed write leaves the old file.
#include <string>
#include <vector>

#include "kernel/dos_path.h"
#include "kernel/host_files.h"
#include "kernel/ini_text.h"
#include "win16/kernel.h"

namespace {

const char kWinIni[] = "WIN.INI";

// The host path of a profile: a bare name lies in the Windows directory, as Windows has it.
bool ProfileHostPath(LPCSTR file, std::string* host) {
    if (!file || !*file) return false;
    std::string name = file;
    kernel::DosPath path;
    if (name.find_first_of(":\\/") == std::string::npos) {
        path = kernel::WindowsDir();
        path.parts.push_back(name);
    } else if (kernel::ParseDosPath(name, &path) != 0) {
        return false;
    }
    kernel::HostEntry entry;
    if (kernel::ResolveDosPath(path, &entry) != 0 || entry.is_dir) return false;
    *host = entry.path;
    return true;
}

kernel::IniText ReadProfile(LPCSTR file) {
    std::string host, text;
    if (ProfileHostPath(file, &host)) kernel::ReadHostFile(host, &text);
    return kernel::IniText(text);
}

// Names one after another, each NUL-terminated, and a second NUL at the end. When they do not all
// fit, the last one that starts is cut and the list still ends in two NULs.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    int at = 0;
    for (const std::string& name : names) {
        int length = int(name.size());
        if (at + length + 2 > size) {
            int room = size - 2 - at;
            if (room > 0) name.copy(buffer + at, size_t(room));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        name.copy(buffer + at, size_t(length));
        at += length;
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    if (at == 0 && size > 1) buffer[1] = '\0';
    return at;
}

int CopyValue(const std::string& value, LPSTR buffer, int size) {
    lstrcpyn(buffer, value.c_str(), size);
    return lstrlen(buffer);
}

std::string TrimTrailingBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    kernel::IniText ini = ReadProfile(file);
    if (!section) return CopyList(ini.Sections(), buffer, size);
    if (!key) return CopyList(ini.Keys(section), buffer, size);
    std::string value;
    if (!ini.Find(section, key, &value)) value = TrimTrailingBlanks(def ? def : "");
    return CopyValue(value, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    if (!section || !key) return UINT(def);
    std::string value;
    if (!ReadProfile(file).Find(section, key, &value)) return UINT(def);
    // Leading digits count ("102abc" is 102); a negative or non-numeric value is 0.
    unsigned long number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = (number * 10 + unsigned(c - '0')) & 0xFFFF;
    }
    return UINT(number);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // With nothing to write, this is the flush of a cache we do not keep.
    if (!section) return !key && !value && file ? TRUE : FALSE;
    std::string host, text;
    if (!ProfileHostPath(file, &host)) return FALSE;
    bool existed = kernel::ReadHostFile(host, &text);
    if (!existed && kernel::HostExists(host)) return FALSE;
    if (existed && kernel::HostIsReadOnly(host)) return FALSE;  // as DOS would refuse to open it
    kernel::IniText ini(text);
    if (!key || !value) {
        bool changed = !key ? ini.RemoveSection(section) : ini.RemoveKey(section, key);
        if (!changed) return TRUE;
    } else {
        ini.Set(section, key, value);
    }
    return kernel::ReplaceHostFile(host, ini.Text()) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, def, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) { return GetPrivateProfileInt(section, key, def, kWinIni); }

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}
