// The installation script: loader, line reader, header, count lines and macros.
#include "brevixs.h"

#include <cstring>

FILE_CLASS scriptfile;
GLOBALMEMORY_CLASS script;
DWORD scriptsize = 0;
DWORD scriptpos = 0;
BYTE scriptend = 0;
BYTE inverted = 0;
DWORD scriptline = 0;
BYTE scriptcut = 0;
char title[TITLE_SIZE] = {};
char source[DIRECTORY_SIZE] = {};
char destination[DIRECTORY_SIZE] = {};
COLORREF topcolor = RGB(0, 0, 255);
COLORREF bottomcolor = RGB(0, 0, 0);
BYTE titlestyle = 0;
WORD version = 110;
BYTE stop = 0;

namespace {

const char kInvertedMarker[] = "&C!~Kx";
const char kVersionMacro[] = "@@VER@@";
const int kMacroLength = 7;  // every macro and marker is seven characters long

DWORD breaks = 0;  // line breaks read so far, a CR LF pair counting once

BOOL OpenScript(LPCSTR name) { return scriptfile.Open(name, OF_READ) != HFILE_ERROR; }

// Reads the open script file into the block and reads its header.
int16_t ReadScript() {
    const LONG length = scriptfile.Seek(0, 2);
    scriptfile.Seek(0, 0);
    if (length < 0 || DWORD(length) > SCRIPT_LIMIT || !script.Alloc(DWORD(length) + 3)) {
        scriptfile.Close();
        return 1;
    }
    scriptsize = DWORD(length);
    script.Lock();
    char* text = script.Getp_mem();
    if (!text) {
        scriptfile.Close();
        script.Free();
        return 1;
    }
    // A short read leaves zeros, which end the script where the file's bytes stopped.
    scriptfile.ReadBuffer(text, scriptsize);
    text[scriptsize] = '\n';
    text[scriptsize + 1] = ' ';
    text[scriptsize + 2] = 0;
    scriptend = 0;
    scriptpos = 0;
    inverted = 0;
    breaks = 0;
    scriptline = 0;
    script.Unlock();
    scriptfile.Close();
    return ReadHeader();
}

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// The decimal number at the start of text, as a fraction: blanks skipped, a sign, digits, a point and
// digits; no number gives 0.
double LeadingFraction(LPCSTR text) {
    while (IsSeparator(*text)) text++;
    double sign = 1;
    if (*text == '-' || *text == '+') sign = *text++ == '-' ? -1 : 1;
    double value = 0;
    for (; *text >= '0' && *text <= '9'; text++) value = value * 10 + (*text - '0');
    if (*text == '.') {
        double scale = 0.1;
        for (text++; *text >= '0' && *text <= '9'; text++, scale /= 10) value += (*text - '0') * scale;
    }
    return sign * value;
}

// The integer at the start of text: white space skipped, a sign, digits; held within -32768..32767.
long LeadingInteger(LPCSTR text) {
    while (IsSeparator(*text) || *text == '\r' || *text == '\n') text++;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    long value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        if (value <= 32768) value = value * 10 + (*text - '0');
    if (value > 32768) value = 32768;
    return negative ? -value : (value > 32767 ? 32767 : value);
}

// The colour of a name of the colour table, compared exactly; false when the name is none of them.
bool ColorOfName(LPCSTR name, COLORREF* color) {
    for (int i = 0; i < 16; i++) {
        if (lstrcmp(name, colornames[i]) == 0) {
            *color = cardcolors[i];
            return true;
        }
    }
    return false;
}

// The colour line: top and bottom colour names, then style markers.
void ReadColors(LPSTR line) {
    topcolor = RGB(0, 0, 255);
    bottomcolor = RGB(0, 0, 0);
    int token = 0;
    for (char* p = line; *p;) {
        while (IsSeparator(*p)) p++;
        if (!*p) break;
        char* start = p;
        while (*p && !IsSeparator(*p)) p++;
        const char saved = *p;
        *p = 0;
        if (token == 0) {
            ColorOfName(start, &topcolor);
        } else if (token == 1) {
            ColorOfName(start, &bottomcolor);
        } else if (lstrstr(start, "@@ITA@@") >= 0) {
            titlestyle |= 1;
        } else if (lstrstr(start, "@@UND@@") >= 0) {
            titlestyle |= 2;
        }
        *p = saved;
        token++;
    }
}

// Appends text to out (size bytes) as far as it fits; false when it had to be cut.
bool Append(LPSTR out, int size, int* length, LPCSTR text, int count) {
    bool whole = true;
    for (int i = 0; i < count && text[i]; i++) {
        if (*length >= size - 1) {
            whole = false;
            break;
        }
        out[(*length)++] = text[i];
    }
    out[*length] = 0;
    return whole;
}

}  // namespace

int16_t LoadScript() {
    if (!OpenScript("brevix.ini") && !OpenScript("install.ini")) return 1;
    return ReadScript();
}

int16_t LoadScriptFile(LPCSTR name) {
    if (!OpenScript(name)) return 1;
    return ReadScript();
}

void FreeScript() {
    script.Free();
    scriptsize = 0;
    scriptpos = 0;
    scriptend = 1;
}

BYTE GetScriptChar() {
    // Past the zero that the loader put at the end nothing more is read.
    if (scriptpos >= scriptsize + 3 || !script.Gethmem()) {
        scriptend = 1;
        return 0;
    }
    script.Lock();
    const char* text = script.Getp_mem();
    BYTE c = text ? BYTE(text[scriptpos]) : 0;
    scriptpos++;
    if (inverted) c = BYTE(~c);
    if (c == 0) scriptend = 1;
    script.Unlock();
    return c;
}

int16_t ReadLine(LPSTR line, int size) {
    int length = 0;
    scriptcut = 0;
    scriptline = breaks + 1;
    for (;;) {
        BYTE c = GetScriptChar();
        if (c == 0) break;
        if (c == ';') {
            // A comment runs to the end of the line.
            do c = GetScriptChar();
            while (c != 0 && c != '\r' && c != '\n');
            if (c == 0) break;
        }
        if (c == '\r' || c == '\n') {
            // A run of line breaks ends the line; the first character after it is given back.
            BYTE previous = 0;
            while (c == '\r' || c == '\n') {
                if (c == '\r' || previous != '\r') breaks++;
                previous = c;
                c = GetScriptChar();
            }
            if (c != 0) scriptpos--;
            break;
        }
        if (length < size - 1) {
            line[length++] = char(c);
        } else {
            scriptcut = 1;
        }
    }
    if (size > 0) line[length] = 0;
    return scriptend ? 1 : 0;
}

int16_t ReadHeader() {
    char line[SHORTLINE_SIZE];
    titlestyle = 0;
    if (ReadLine(line, sizeof line)) return 1;
    if (lstrcmp(line, kInvertedMarker) == 0) {
        // The rest of the file is stored complemented; so are the three bytes the loader added, so
        // that they still read back as a line feed, a blank and a zero.
        inverted = 1;
        script.Lock();
        char* text = script.Getp_mem();
        for (DWORD i = scriptsize; i < scriptsize + 3 && text; i++) text[i] = char(~text[i]);
        // The complemented bytes start right after the marker's own line break: reading on from there
        // keeps a stored byte that looked like a line break before it was complemented.
        const DWORD marker = sizeof kInvertedMarker - 1;
        if (text && scriptsize > marker) {
            scriptpos = marker +
                        ((text[marker] == '\r' && scriptsize > marker + 1 && text[marker + 1] == '\n') ? 2 : 1);
            breaks = 1;
        }
        script.Unlock();
        if (ReadLine(line, sizeof line)) return 1;
    }

    const int at = lstrstr(line, kVersionMacro);
    if (at >= 0) {
        if (line[at + kMacroLength] != '=') return 1;
        double value = LeadingFraction(line + at + kMacroLength + 1) * 100 + 0.5;
        version = WORD(value < 0 ? 0 : (value > 65535 ? 65535 : value));
        if (ReadLine(line, sizeof line)) return 1;
    } else {
        version = 110;
    }
    lstrcpyn(title, line, TITLE_SIZE);

    if (ReadLine(line, sizeof line)) return 1;
    ReadColors(line);

    if (ReadLine(line, sizeof line)) return 1;
    lstrcpyn(source, line, DIRECTORY_SIZE);
    TrimDirectory(source);
    if (ReadLine(line, sizeof line)) return 1;
    lstrcpyn(destination, line, DIRECTORY_SIZE);
    TrimDirectory(destination);
    return 0;
}

void TrimDirectory(LPSTR dir) {
    int length = lstrlen(dir);
    while (length > 1 && dir[length - 1] == '\\') dir[--length] = 0;
}

int16_t GetCount(LPCSTR line) {
    if (lstrstr(line, "@@STOP@@") >= 0) {
        stop = 1;
        return -1;
    }
    if (lstrstr(line, "@@NONE@@") >= 0) return 0;
    const long count = LeadingInteger(line);
    return int16_t(count < 0 ? 0 : count);
}

WORD ExpandMacros(LPSTR text, int size, BOOL defaultdir) {
    if (size <= 0) return 0;
    char windows[LONGLINE_SIZE] = {};
    char system[LONGLINE_SIZE] = {};
    struct Macro {
        const char* name;
        const char* value;
        WORD flag;
    } const macros[] = {
        {"@@DIR@@", destination, MACRO_DIR}, {"@@WIN@@", windows, MACRO_WIN}, {"@@SYS@@", system, MACRO_SYS},
        {"@@SUB@@", destination, MACRO_SUB}, {"@@SRC@@", source, MACRO_SRC},
    };
    const int limit = size < LONGLINE_SIZE ? size : LONGLINE_SIZE;
    char out[LONGLINE_SIZE];
    int length = 0;
    out[0] = 0;
    WORD flags = 0;
    bool whole = true;
    // One pass over the text: a value put in is never searched again.
    for (const char* p = text; *p;) {
        const Macro* found = nullptr;
        for (const Macro& m : macros)
            if (std::strncmp(p, m.name, kMacroLength) == 0) found = &m;
        if (found) {
            if (found->flag == MACRO_WIN && !windows[0]) GetWindowsDirectory(windows, sizeof windows);
            if (found->flag == MACRO_SYS && !system[0]) GetSystemDirectory(system, sizeof system);
            whole = Append(out, limit, &length, found->value, LONGLINE_SIZE) && whole;
            flags |= found->flag;
            p += kMacroLength;
        } else {
            whole = Append(out, limit, &length, p, 1) && whole;
            p++;
        }
    }
    if (!flags && defaultdir) {
        char plain[LONGLINE_SIZE];
        lstrcpyn(plain, out, sizeof plain);
        length = 0;
        out[0] = 0;
        whole = Append(out, limit, &length, destination, DIRECTORY_SIZE) && whole;
        whole = Append(out, limit, &length, "\\", 1) && whole;
        whole = Append(out, limit, &length, plain, LONGLINE_SIZE) && whole;
    }
    if (!whole) scriptcut = 1;
    lstrcpyn(text, out, limit);
    return flags;
}

int lstrstr(LPCSTR text, LPCSTR pattern) {
    const int n = lstrlen(text), m = lstrlen(pattern);
    for (int i = 0; i <= n - m; i++) {
        int j = 0;
        while (j < m && text[i + j] == pattern[j]) j++;
        if (j == m) return i;
    }
    return -1;
}
