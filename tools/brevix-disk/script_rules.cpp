// The line rules. They mirror the limits of the code that later reads each line: the stand-in's
// command syntax and limits (names of 40 characters, paths of 128), the profile writer's refusals.
#include "script_rules.h"

#include <algorithm>
#include <cstdlib>

namespace brevixdisk {
namespace {

// Both limits are inclusive, since the checks compare with >: a name of exactly 40 characters
// passes and one of 41 is reported.
const size_t kMaxName = 40;
const size_t kMaxPath = 128;

// Folds ASCII letters only, the same way the checker's UpperText folds the installed paths. The
// two must stay alike, or Installed would miss files whose names differ in case.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::string Trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t"), end = s.find_last_not_of(" \t");
    // A text of nothing but blanks gives an empty string here; without that case substr would be
    // called with npos and throw.
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

bool HasControl(const std::string& text) {
    // The byte is taken as unsigned because with a signed char every byte from 0x80 up would be
    // negative and pass for a control character.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The length of the UTF-8 sequence of two to four bytes at text[i], or 0 when there is none.
size_t Utf8Sequence(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // 0xC0 and 0xC1 could only begin overlong forms and 0x80 to 0xBF are continuation bytes, so
    // they get length 0. 0xF5 and above fall into the three-byte case here and are turned away by
    // the next line.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (lead >= 0xF5 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// The AddItem arguments the stand-in parses out of "[AddItem(line)]", in its syntax; false with
// *why when it refuses the command as bad syntax.
bool ItemArguments(const std::string& line, std::vector<std::string>* args, std::string* why) {
    // The added ')' closes the command and also acts as a sentinel: each scan below stops at it at
    // the latest, so text[at] stays inside the string.
    const std::string text = line + ")";
    size_t at = 0;
    auto blanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    };
    for (;;) {
        blanks();
        std::string arg;
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            // The comma operator sets *why and then returns false in one statement; the other
            // refusals below do the same.
            if (close == std::string::npos) return *why = "a double quote is not closed", false;
            arg = Trim(text.substr(at + 1, close - at - 1));
            at = close + 1;
            // Blanks may stand between the closing quote and the separator, but nothing else may:
            // "A B" ,C gives the two arguments A B and C, while "A B"C is refused.
            blanks();
            if (at < text.size() && text[at] != ',' && text[at] != ')')
                return *why = "text follows a quoted argument", false;
        } else {
            const size_t begin = at;
            while (at < text.size() && text[at] != ',' && text[at] != ')') {
                const char c = text[at];
                if (c == '"') return *why = "a double quote inside an argument", false;
                if (c == '(' || c == '[' || c == ']')
                    return *why = std::string("'") + c + "' outside double quotes", false;
                ++at;
            }
            arg = Trim(text.substr(begin, at - begin));
        }
        // Empty arguments are kept so that positions hold: C:\X.EXE,Title,,3 gives four arguments,
        // the third one empty. An empty line gives one empty argument.
        args->push_back(arg);
        if (text[at++] == ')') break;
    }
    // The loop ends at the first ')' outside quotes. If that was not the added one, the line held
    // its own and characters are left over.
    if (at != text.size()) return *why = "')' outside double quotes", false;
    return true;
}

bool Number(const std::string& text, long low, long high) {
    // An empty field counts as left out, so it passes whatever the range.
    if (text.empty()) return true;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: 12a stops at the a and fails, as does a lone minus sign. At
    // most seven characters are taken, so 00000005 fails although its value is small.
    return text.size() <= 7 && *end == 0 && v >= low && v <= high;
}

// The first word of a command line.
std::string FirstWord(const std::string& command) {
    const std::string trimmed = Trim(command);
    return trimmed.substr(0, trimmed.find_first_of(" \t"));
}

// The program of a command as the set installs it: a path with a drive as it is, a bare name of a
// program in any installed folder.
bool Installed(const std::string& program, const std::set<std::string>& installed) {
    // Only the program is folded here; the set must already hold its paths in capitals, as the
    // checker stores them.
    const std::string wanted = Upper(program);
    if (installed.count(wanted)) return true;
    // A program given with a folder has to match a whole path. With C:\APP\RUN.EXE installed,
    // run.exe is found by the loop below, but C:\OTHER\RUN.EXE is not.
    if (wanted.find('\\') != std::string::npos) return false;
    for (const std::string& path : installed) {
        // For a path without a backslash, slash is npos and slash + 1 wraps to 0, so the whole
        // path is compared.
        const size_t slash = path.find_last_of('\\');
        if (path.substr(slash + 1) == wanted) return true;
    }
    return false;
}

}  // namespace

// Takes the line as it stands in the plain script, comment included, before the reader cuts
// anything. The flags and the single utf8 sample keep each kind of problem to one report a line.
Problems TextProblems(const std::string& raw) {
    Problems problems;
    bool control = false, undefined = false;
    std::string utf8;
    for (size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) control = true;
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) undefined = true;
        if (const size_t length = c >= 0x80 ? Utf8Sequence(raw, i) : 0) {
            if (utf8.empty()) utf8 = raw.substr(i, length);
            // Skips the continuation bytes, so they are not judged on their own: in C3 9D the 9D
            // is part of a character and does not also count as an undefined byte.
            i += length - 1;
        }
    }
    if (!utf8.empty())
        problems.push_back("UTF-8 text (\"" + utf8 + "\"): Brevix reads Windows-1252, one character a byte; " +
                           "save the script in Windows-1252");
    if (undefined) problems.push_back("a byte that Windows-1252 does not define (0x81, 0x8D, 0x8F, 0x90, 0x9D)");
    if (control) problems.push_back("a control character in the line");
    const size_t semicolon = raw.find(';');
    // A ';' at the start of the line or after a blank is taken as a comment that was meant. Only
    // the first one matters, since the rest of the line is comment anyway: for a.exe;b the report
    // quotes a.exe.
    if (semicolon != std::string::npos && semicolon > 0 && raw[semicolon - 1] != ' ' && raw[semicolon - 1] != '\t') {
        problems.push_back("the ';' after \"" + raw.substr(0, semicolon) +
                           "\" starts a comment: Brevix reads the line only up to there");
    }
    return problems;
}

Problems GroupProblems(const std::string& name) {
    Problems problems;
    const std::string trimmed = Trim(name);
    // A group line with either marker names no group, so the name rules do not apply to it.
    if (trimmed.find("@@NONE@@") != std::string::npos || trimmed.find("@@STOP@@") != std::string::npos) return problems;
    if (trimmed.empty()) problems.push_back("the group line is empty: the Program Manager refuses the group (code 4)");
    if (name.size() > kMaxName)
        problems.push_back("the group name is longer than 40 characters: the Program Manager refuses it (code 4)");
    if (name.find_first_of("\\/:*?<>|") != std::string::npos || name.find("..") != std::string::npos ||
        HasControl(name))
        problems.push_back("the group name holds \\ / : * ? < > | or \"..\": the Program Manager refuses it (code 4)");
    if (name.find_first_of("()[],\"") != std::string::npos)
        problems.push_back("the group name holds ( ) [ ] , or \": it breaks the Program Manager's command (code 4)");
    return problems;
}

// Expects the line with its macros expanded and the set filled from all file lines, which the
// checker ensures by walking the files before the items.
Problems ItemProblems(const std::string& line, const std::set<std::string>& installed) {
    Problems problems;
    std::vector<std::string> args;
    std::string why;
    const std::string refused = ": the Program Manager refuses the group's commands (code 4)";
    // After a syntax error args holds only the fields before it, so the field checks are skipped.
    if (!ItemArguments(line, &args, &why)) return {"the item line breaks the command syntax, " + why + refused};
    // Fields left off the end read as empty, which lets the checks below use fixed positions
    // whatever the number of arguments.
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    if (args.size() > 9) problems.push_back("the item has more than nine fields" + refused);
    if (arg(0).empty()) return {"the item names no command line" + refused};
    // Field 0 is the entire command line, so its parameters count towards the limit too.
    for (size_t i : {size_t(0), size_t(2), size_t(6)}) {
        if (arg(i).size() > kMaxPath) problems.push_back("an item path is longer than 128 characters" + refused);
    }
    if (arg(1).size() > kMaxName) problems.push_back("the item's title is longer than 40 characters" + refused);
    if (!Number(arg(3), 0, 32767) || !Number(arg(4), -32768, 32767) || !Number(arg(5), -32768, 32767) ||
        !Number(arg(7), 0, 65535) || !Number(arg(8), 0, 1))
        problems.push_back("an item number (icon index, x, y, hot key, minimize) is out of range" + refused);
    // The position is given whole or not at all: C:\A.EXE,Title,,,10 has x but an empty y and is
    // reported.
    if (arg(4).empty() != arg(5).empty()) problems.push_back("the item gives x without y or y without x" + refused);
    const std::string program = FirstWord(arg(0));
    if (!Installed(program, installed))
        problems.push_back("the item's program " + program +
                           " is not installed by this set: the Program Manager refuses it unless it is there");
    return problems;
}

Problems ProfileProblems(const std::string& section, const std::string& key, const std::string& value,
                         const std::string& file) {
    Problems problems;
    if (section.find(']') != std::string::npos) problems.push_back("the section holds ']': the entry is refused");
    // key[0] is defined even for an empty key, where it gives the null character, so no separate
    // test is needed.
    if (key.find('=') != std::string::npos || key[0] == '[')
        problems.push_back("the key holds '=' or starts with '[': the entry is refused");
    if (value.find('\x1A') != std::string::npos) problems.push_back("the value holds an end-of-file mark");
    if (std::count(value.begin(), value.end(), '"') == 1)
        problems.push_back("the value opens a double quote it does not close: it runs to the end of the line");
    // The file is the one optional part of a profile line; the checker lets a line with three
    // parts through, and then there is no path to look at.
    if (!file.empty()) {
        Problems write = WriteProblems(file, "the profile " + file);
        problems.insert(problems.end(), write.begin(), write.end());
    }
    return problems;
}

Problems ProgramProblems(const std::string& command, const std::string& show, const std::set<std::string>& installed) {
    Problems problems;
    const std::string program = FirstWord(command);
    if (program.empty()) return {"the program line names no program: Brevix stops with code 6"};
    // Either branch adds a line, so a program that is named yields at least one entry even when
    // nothing is wrong with it.
    if (Installed(program, installed)) {
        // Brevix lets it start, under the same confinement as itself: its writes stay inside the prefix.
        problems.push_back("starts " + program + ", which this set installs: it runs confined (it writes only " +
                           "where Brevix may)");
    } else {
        problems.push_back("the program " + program + " is not installed by this set (a confined Brevix starts " +
                           "it only when it lies on drive C: or a drive mapped inside the prefix)");
    }
    const std::string how = Trim(show);
    if (!how.empty() && how != "@@MIN@@" && how != "@@MAX@@")
        problems.push_back("the show field \"" + how +
                           "\" is neither @@MIN@@ nor @@MAX@@: the program starts normally");
    return problems;
}

// Gives one problem at most. The text in what opens the message, so callers pass a phrase such as
// "the destination".
Problems WriteProblems(const std::string& path, const std::string& what) {
    // Trimming comes first because the drive is recognised by a ':' at index 1, which a leading
    // blank would shift.
    const std::string trimmed = Trim(path);
    if (trimmed.size() >= 2 && trimmed[1] == ':') {
        if (trimmed[0] == 'C' || trimmed[0] == 'c') return {};
        return {what + " lies on drive " + trimmed.substr(0, 2) +
                ", outside drive C: (a write policy that confines Brevix refuses it unless the drive is mapped " +
                "inside the prefix)"};
    }
    // A path such as \APP\X.INI is reported, while a bare name without drive or backslash passes.
    if (trimmed.find('\\') != std::string::npos)
        return {what + " has no drive: it lies on whatever drive is current when Brevix runs"};
    return {};
}

}  // namespace brevixdisk
