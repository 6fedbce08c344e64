// Profiles (INI files). Reads use the parsed copy of profile_store, which notices any change to the file;
// every write replaces the file whole through a temporary file under a lock, so writers in several
// processes lose nothing and a failed write leaves the old file.
#include <string>
#include <vector>

#include "kernel/dos_path.h"
#include "kernel/ini_text.h"
#include "kernel/profile_store.h"
#include "kernel/write_policy.h"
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

const kernel::IniText& kernel::ProfileOf(LPCSTR file) {
    static const kernel::IniText kNone;
    std::string host;
    return ProfileHostPath(file, &host) ? kernel::CachedProfile(host) : kNone;
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    const kernel::IniText& ini = kernel::ProfileOf(file);
    if (!section) return CopyList(ini.Sections(), buffer, size);
    if (!key) return CopyList(ini.Keys(section), buffer, size);
    std::string value;
    if (!ini.Find(section, key, &value)) value = TrimTrailingBlanks(def ? def : "");
    return CopyValue(value, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    if (!section || !key) return UINT(def);
    std::string value;
    if (!kernel::ProfileOf(file).Find(section, key, &value)) return UINT(def);
    // Leading digits count ("102abc" is 102); a negative or non-numeric value is 0.
    unsigned long number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = (number * 10 + unsigned(c - '0')) & 0xFFFF;
    }
    return UINT(number);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string host;
    if (!section) {
        // With nothing to write, the flush: the parsed copy goes, the next read takes the file afresh.
        if (key || value || !file) return FALSE;
        if (ProfileHostPath(file, &host)) kernel::ForgetProfile(host);
        return TRUE;
    }
    // A line break, a ']' in a section or a '=' in a key would make other entries of the file.
    if (!kernel::IniText::Writable(section, key, value)) return FALSE;
    if (!ProfileHostPath(file, &host) || !kernel::MayWriteHost(host, "write the profile")) return FALSE;
    kernel::ProfileChange done = kernel::ChangeProfile(host, [&](kernel::IniText* ini) {
        if (key && value) {
            ini->Set(section, key, value);
            return true;
        }
        return !key ? ini->RemoveSection(section) : ini->RemoveKey(section, key);
    });
    return done == kernel::ProfileChange::kFailed ? FALSE : TRUE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, def, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) { return GetPrivateProfileInt(section, key, def, kWinIni); }

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}
