// Profile entries and programs.
#include "brevixp.h"

#include <string>

#include "brevixl.h"
#include "brevixs.h"
#include "brevixu.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text from begin up to end without the blanks and tabs around it, into field (size bytes).
void TakeField(LPCSTR begin, LPCSTR end, LPSTR field, int size) {
    while (begin < end && IsBlank(*begin)) begin++;
    while (end > begin && IsBlank(end[-1])) end--;
    int length = int(end - begin);
    if (length > size - 1) length = size - 1;
    for (int i = 0; i < length; i++) field[i] = begin[i];
    field[length] = 0;
}

// The next field separated by commas (a run of commas counts as one, leading commas are skipped);
// false when there is none. p moves past it.
bool NextField(LPCSTR& p, LPSTR field, int size) {
    while (*p == ',') p++;
    if (!*p) return false;
    LPCSTR begin = p;
    while (*p && *p != ',') p++;
    TakeField(begin, p, field, size);
    return true;
}

// The value field: in double quotes it may hold commas, and the quotes are not part of it.
bool NextValue(LPCSTR& p, LPSTR field, int size) {
    while (*p == ',') p++;
    LPCSTR q = p;
    while (IsBlank(*q)) q++;
    if (*q != '"') return NextField(p, field, size);
    LPCSTR begin = q + 1;
    LPCSTR end = begin;
    while (*end && *end != '"') end++;
    int length = int(end - begin);
    if (length > size - 1) length = size - 1;
    for (int i = 0; i < length; i++) field[i] = begin[i];
    field[length] = 0;
    // The file field starts after the next comma that follows the closing quote.
    p = *end ? end + 1 : end;
    while (*p && *p != ',') p++;
    return true;
}

}  // namespace

int SplitProfileLine(LPCSTR line, LPSTR section, LPSTR key, LPSTR value, LPSTR file, int size) {
    LPCSTR p = line;
    file[0] = 0;
    if (!NextField(p, section, size)) return 0;
    if (!NextField(p, key, size)) return 1;
    if (!NextValue(p, value, size)) return 2;
    return NextField(p, file, size) ? 4 : 3;
}

void SplitProgramLine(LPCSTR line, LPSTR command, LPSTR show, int size) {
    // The command runs to the first comma, the show field to the next; blanks stay.
    LPCSTR p = line;
    while (*p == ',') p++;
    int length = 0;
    while (*p && *p != ',' && length < size - 1) command[length++] = *p++;
    command[length] = 0;
    while (*p && *p != ',') p++;
    while (*p == ',') p++;
    length = 0;
    while (*p && *p != ',' && length < size - 1) show[length++] = *p++;
    show[length] = 0;
}

int16_t ProfilesAndPrograms() {
    char line[SHORTLINE_SIZE];
    if (ReadLine(line, sizeof line)) return 1;
    const int16_t profiles = GetCount(line);
    if (profiles < 0) return 0;
    for (int16_t i = 0; i < profiles; i++)
        if (const int16_t code = WriteProfileLine()) return code;

    if (ReadLine(line, sizeof line)) return 1;
    const int16_t programs = GetCount(line);
    if (programs < 0) return 0;
    for (int16_t i = 0; i < programs; i++)
        if (const int16_t code = RunProgramLine()) return code;
    return 0;
}

int16_t WriteProfileLine() {
    char line[LONGLINE_SIZE];
    if (ReadLine(line, sizeof line)) return 1;
    ExpandMacros(line, sizeof line, FALSE);

    char section[LONGLINE_SIZE], key[LONGLINE_SIZE], value[LONGLINE_SIZE], file[LONGLINE_SIZE];
    const int fields = SplitProfileLine(line, section, key, value, file, LONGLINE_SIZE);
    if (fields < 3) return 5;
    BOOL written;
    if (!RecordProfile(fields == 4 ? file : nullptr, section, key)) {
        Log(std::string("profile [") + section + "] " + key + " not written: the uninstall record cannot be written");
        return 5;
    }
    if (fields == 4) {
        written = WritePrivateProfileString(section, key, value, file);
        if (written) WritePrivateProfileString(nullptr, nullptr, nullptr, file);
    } else {
        written = WriteProfileString(section, key, value);
        if (written) WriteProfileString(nullptr, nullptr, nullptr);
    }
    Log(std::string("profile [") + section + "] " + key + "=" + value + " in " + (file[0] ? file : "WIN.INI") +
        (written ? "" : ": refused"));
    return written ? 0 : 5;
}

int16_t RunProgramLine() {
    char line[LONGLINE_SIZE];
    if (ReadLine(line, sizeof line)) return 1;
    ExpandMacros(line, sizeof line, FALSE);

    char command[LONGLINE_SIZE], show[LONGLINE_SIZE];
    SplitProgramLine(line, command, show, LONGLINE_SIZE);

    UINT how = SW_SHOWNORMAL;
    if (lstrstr(show, "@@MIN@@") >= 0) {
        how = SW_SHOWMINIMIZED;
    } else if (lstrstr(show, "@@MAX@@") >= 0) {
        how = SW_SHOWMAXIMIZED;
    }
    if (!RecordProgram(command)) {
        Log(std::string("program ") + command + " not started: the uninstall record cannot be written");
        return 6;
    }
    const UINT started = WinExec(command, how);
    Log(std::string("program ") + command + (started < 32 ? ": cannot be started" : " started"));
    return started < 32 ? 6 : 0;
}
