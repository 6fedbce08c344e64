// The checker walks the script in the order Brevix reads it (header, file count and files, group,
// items, and for formats above 1.10 profiles and programs), line by line through ReadLine.
#include "script_check.h"

#include <cstring>
#include <set>
#include <utility>

#include "brevixp.h"
#include "brevixs.h"
#include "script_form.h"
#include "script_rules.h"
#include "win16.h"

namespace brevixdisk {
namespace {

const char* const kKnownMacros[] = {"@@DIR@@",  "@@WIN@@", "@@SYS@@", "@@SUB@@", "@@SRC@@", "@@DISK@@", "@@NONE@@",
                                    "@@STOP@@", "@@VER@@", "@@ITA@@", "@@UND@@", "@@MIN@@", "@@MAX@@"};

std::string UpperText(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The lines of a plain script as Brevix numbers them: CR LF is one break, a lone CR or LF one each.
std::vector<std::string> RawLines(const std::string& bytes) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

class Checker {
public:
    Checker(unsigned offset, int disks, std::vector<std::string> raw)
        : offset_(offset), disks_(disks), raw_(std::move(raw)) {}

    std::vector<Problem> Run() {
        if (!Header()) return problems_;
        int16_t files = 0;
        if (!Count("file count", &files)) return problems_;
        if (!Files(files)) return problems_;
        char group[SHORTLINE_SIZE];
        if (!Read(group, sizeof group, "group")) return problems_;
        if (lstrstr(group, "@@STOP@@") >= 0) return problems_;
        ReportAll(GroupProblems(group));
        int16_t items = 0;
        if (!Count("item count", &items)) return problems_;
        for (int i = 0; i < items; ++i) {
            char item[LONGLINE_SIZE];
            if (!Read(item, sizeof item, "item")) return problems_;
            Expand(item, FALSE);
            ReportAll(ItemProblems(item, installed_));
        }
        if (version <= 110) return Finish();
        int16_t profiles = 0;
        if (!Count("profile count", &profiles)) return problems_;
        for (int i = 0; i < profiles; ++i) {
            char profile[LONGLINE_SIZE];
            if (!Read(profile, sizeof profile, "profile")) return problems_;
            Expand(profile, FALSE);
            char section[LONGLINE_SIZE], key[LONGLINE_SIZE], value[LONGLINE_SIZE], file[LONGLINE_SIZE];
            if (SplitProfileLine(profile, section, key, value, file, LONGLINE_SIZE) < 3) {
                Report("a profile line needs a section, a key and a value: Brevix stops with code 5");
            } else {
                ReportAll(ProfileProblems(section, key, value, file));
            }
        }
        int16_t programs = 0;
        if (!Count("program count", &programs)) return problems_;
        for (int i = 0; i < programs; ++i) {
            char program[LONGLINE_SIZE];
            if (!Read(program, sizeof program, "program")) return problems_;
            Expand(program, FALSE);
            char command[LONGLINE_SIZE], show[LONGLINE_SIZE];
            SplitProgramLine(program, command, show, LONGLINE_SIZE);
            ReportAll(ProgramProblems(command, show, installed_));
        }
        return Finish();
    }

private:
    unsigned Line() const { return unsigned(scriptline) - base_; }

    void Report(const std::string& text) { problems_.push_back({Line(), text}); }
    void ReportAll(const Problems& texts) {
        for (const std::string& text : texts) Report(text);
    }

    // Reads the next line into a buffer of Brevix's size; false (reported) at the script's end.
    bool Read(char* line, int size, const char* what) {
        bool ended = ReadLine(line, size) != 0;
        if (first_) {
            base_ = unsigned(scriptline) - 1 - offset_;
            first_ = false;
        }
        if (ended) {
            // The loader's own line feed after the last line is no line of the file.
            problems_.push_back({last_ + 1, std::string("the script ends before the ") + what + " line"});
            return false;
        }
        last_ = Line();
        const size_t raw = size_t(Line() - offset_ - 1);
        if (raw < raw_.size()) ReportAll(TextProblems(raw_[raw]));
        if (scriptcut) Report("longer than " + std::to_string(size - 1) + " characters: Brevix cuts it there");
        UnknownMacros(line);
        return true;
    }

    void UnknownMacros(const char* line) {
        for (const char* p = strstr(line, "@@"); p; p = strstr(p + 2, "@@")) {
            const char* end = strstr(p + 2, "@@");
            if (!end || end - p > 8) continue;
            std::string name(p, size_t(end - p + 2));
            bool known = false;
            for (const char* macro : kKnownMacros) known = known || name == macro;
            if (!known && name.find(' ') == std::string::npos) Report("unknown macro " + name);
            p = end;  // the closing @@ is not the start of another
        }
    }

    WORD Expand(char* line, BOOL defaultdir) {
        scriptcut = 0;
        WORD flags = ExpandMacros(line, LONGLINE_SIZE, defaultdir);
        if (scriptcut) Report("longer than 255 characters after its macros are expanded: Brevix cuts it there");
        return flags;
    }

    bool Header() {
        char line[SHORTLINE_SIZE];
        if (!Read(line, sizeof line, "title")) return false;
        if (lstrstr(line, "@@VER@@") >= 0 && !Read(line, sizeof line, "title")) return false;
        if (strlen(line) > TITLE_SIZE - 1) Report("the title is longer than 40 characters: Brevix cuts it there");
        if (!Read(line, sizeof line, "colour")) return false;
        Colors(line);
        for (const char* what : {"source", "destination"}) {
            if (!Read(line, sizeof line, what)) return false;
            TrimDirectory(line);
            if (strlen(line) > DIRECTORY_SIZE - 1) {
                Report(std::string("the ") + what + " is longer than 100 characters: Brevix cuts it there");
            }
            if (std::string(what) == "destination") ReportAll(WriteProblems(line, "the destination"));
        }
        return true;
    }

    void Colors(char* line) {
        int token = 0;
        for (char* t = strtok(line, " \t"); t; t = strtok(nullptr, " \t"), ++token) {
            if (token < 2) {
                bool known = false;
                for (int i = 0; i < 16; ++i) known = known || lstrcmp(t, colornames[i]) == 0;
                if (!known) Report(std::string("\"") + t + "\" is not a colour name: the default colour is used");
            } else if (lstrstr(t, "@@ITA@@") < 0 && lstrstr(t, "@@UND@@") < 0) {
                Report(std::string("\"") + t + "\" on the colour line is ignored");
            }
        }
        if (token < 2) Report("the colour line names fewer than two colours: the defaults are used");
    }

    // Reads a count line; false when the script ends there or the stop marker ends the run.
    bool Count(const char* what, int16_t* count) {
        char line[SHORTLINE_SIZE];
        if (!Read(line, sizeof line, what)) return false;
        bool marker = lstrstr(line, "@@STOP@@") >= 0 || lstrstr(line, "@@NONE@@") >= 0;
        const char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        if (!marker && (*p < '0' || *p > '9')) {
            Report(std::string("the ") + what + " line \"" + line + "\" is not a count: Brevix reads 0");
        } else if (!marker && negative && strspn(p, "0") < strspn(p, "0123456789")) {
            Report(std::string("a negative ") + what + " counts as 0");
        }
        stop = 0;
        *count = GetCount(line);
        return !stop;
    }

    bool Files(int files) {
        int done = 0;
        while (done < files) {
            char line[SHORTLINE_SIZE];
            if (!Read(line, sizeof line, "file")) {
                problems_.back().text += " (" + std::to_string(done) + " of " + std::to_string(files) + " files read)";
                return false;
            }
            if (lstrstr(line, "@@DISK@@") >= 0) {
                // As Brevix: a disk change before the first file asks for nothing.
                if (done > 0) ++disk_;
                continue;
            }
            ++done;
            char expanded[LONGLINE_SIZE];
            lstrcpyn(expanded, line, sizeof expanded);
            // The destination line has been looked at: only the other macros lead elsewhere.
            if (Expand(expanded, TRUE) & ~(MACRO_DIR | MACRO_SUB))
                ReportAll(WriteProblems(expanded, "the file's destination"));
            const char* name = strrchr(expanded, '\\');
            name = name ? name + 1 : expanded;
            if (!*name) {
                Report("the file line names no file");
                continue;
            }
            // Past the disks given, the last one stays in the drive, as when the user does not change it.
            const int in_drive = disk_ < disks_ ? disk_ : disks_ - 1;
            std::string path = std::string(1, DiskDrive(in_drive)) + ":\\" + name;
            OFSTRUCT of;
            if (OpenFile(path.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
                std::string where = "disk " + std::to_string(disk_ + 1);
                if (disk_ != in_drive) where += " (not given: disk " + std::to_string(in_drive + 1) + " was read)";
                Report(std::string(name) + " is not on " + where);
                continue;
            }
            char installed[OFS_MAXPATHNAME] = {};
            GetExpandedName(path.c_str(), installed);
            const char* installedname = strrchr(installed, '\\');
            installed_.insert(UpperText(std::string(expanded, size_t(name - expanded)) +
                                        (installedname ? installedname + 1 : installed)));
            const LONG copied = CopyAsBrevixDoes(path);
            if (copied == 0) {
                Report(std::string(name) + " is empty: Brevix cannot install it (error copying, code 12)");
            } else if (copied < 0) {
                Report(std::string(name) + " cannot be expanded (LZCopy gives " + std::to_string(copied) +
                       "): Brevix cannot install it (error copying, code 12)");
            }
        }
        return true;
    }

    // Expands path through the platform's LZ calls, as Brevix installs it, into a scratch file of the
    // check's own drive C:; the bytes written or LZCopy's error.
    static LONG CopyAsBrevixDoes(const std::string& path) {
        const char kScratch[] = "C:\\CHECK.TMP";
        LZStart();
        OFSTRUCT from_of, to_of;
        LONG copied = LZERROR_BADINHANDLE;
        const HFILE from = LZOpenFile(path.c_str(), &from_of, OF_READ);
        if (from != HFILE_ERROR) {
            const HFILE to = LZOpenFile(kScratch, &to_of, OF_CREATE);
            copied = to == HFILE_ERROR ? LZERROR_BADOUTHANDLE : LZCopy(from, to);
            if (to != HFILE_ERROR) LZClose(to);
            LZClose(from);
        }
        LZDone();
        DeleteDosFile(kScratch);
        return copied;
    }

    // Lines after the last one Brevix reads: a count that is too small leaves them.
    std::vector<Problem> Finish() {
        char line[LONGLINE_SIZE];
        while (ReadLine(line, sizeof line) == 0) {
            if (line[strspn(line, " \t")]) {
                Report("never read by Brevix: the counts end the script before this line");
                break;
            }
        }
        return problems_;
    }

    unsigned offset_;
    int disks_;
    std::vector<std::string> raw_;
    int disk_ = 0;                     // the disk in force, from 0
    std::set<std::string> installed_;  // destinations of the files checked, in capitals
    unsigned base_ = 0;
    unsigned last_ = 0;  // the line last read
    bool first_ = true;
    std::vector<Problem> problems_;
};

bool ReadDosFile(const std::string& path, std::string* bytes) {
    OFSTRUCT of;
    HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) return false;
    char chunk[4096];
    for (LONG n; (n = _hread(file, chunk, sizeof chunk)) > 0;) bytes->append(chunk, size_t(n));
    _lclose(file);
    return true;
}

}  // namespace

char DiskDrive(int index) { return char('D' + index); }

std::vector<Problem> CheckScript(const std::string& path, int disks) {
    std::string bytes;
    if (!ReadDosFile(path, &bytes)) return {{0, "cannot read the script " + path}};
    if (bytes.size() > SCRIPT_LIMIT) {
        return {{0, "the script has " + std::to_string(bytes.size()) + " bytes, more than the 65533 Brevix reads"}};
    }
    if (LoadScriptFile(path.c_str()) != 0) {
        unsigned line = unsigned(scriptline);
        FreeScript();
        return {{line, "Brevix cannot read the header (it ends early, or \"@@VER@@\" is not followed by \"=\")"}};
    }
    // The walk reads the loaded script again from its first line: in inverted form the one after the
    // marker's own line break, as the loader reads it (line numbers count the marker line too).
    const bool was_inverted = inverted != 0;
    scriptpos = was_inverted ? DWORD(InvertedStart(bytes)) : 0;
    scriptend = 0;
    std::vector<Problem> problems = Checker(was_inverted ? 1 : 0, disks, RawLines(PlainScript(bytes))).Run();
    FreeScript();
    return problems;
}

}  // namespace brevixdisk
