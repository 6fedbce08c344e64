// The layout of a disk set.
#include "disk_make.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "script_form.h"
#include "szdd_writer.h"

namespace brevixdisk {
namespace {

namespace fs = std::filesystem;

const uint64_t kSector = 512;
const char kScriptName[] = "BREVIX.INI";

struct Floppy {
    const char* names[2];
    uint64_t sectors;  // the data area's sectors of the formatted disk
    int entries;
};
const Floppy kFloppies[] = {
    {{"1440k", "1.44m"}, 2847, 224},
    {{"1200k", "1.2m"}, 2371, 224},
    {{"720k", "0.72m"}, 1426, 112},
    {{"360k", "0.36m"}, 708, 112},
};

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// A line of the script: its text before the comment, and the comment with the blanks before it.
struct Line {
    std::string text;
    std::string comment;
};

// The script's lines as Brevix reads them: a run of line breaks ends a line, ';' starts a comment.
std::vector<Line> ScriptLines(const std::string& plain) {
    std::vector<Line> lines;
    std::string current;
    bool open = false;
    for (size_t i = 0; i <= plain.size(); ++i) {
        const bool end = i == plain.size() || plain[i] == 0;
        if (end || plain[i] == '\r' || plain[i] == '\n') {
            if (open) {
                const size_t semicolon = current.find(';');
                Line line{current.substr(0, semicolon), ""};
                if (semicolon != std::string::npos) {
                    size_t blanks = semicolon;
                    while (blanks > 0 && (current[blanks - 1] == ' ' || current[blanks - 1] == '\t')) --blanks;
                    line.text = current.substr(0, blanks);
                    line.comment = current.substr(blanks);
                }
                lines.push_back(line);
            }
            current.clear();
            open = false;
            if (end) break;
        } else {
            current += plain[i];
            open = true;
        }
    }
    return lines;
}

// The file of folder whose name is name without regard to case; empty when there is none.
fs::path FindEntry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (Lower(entry.path().filename().string()) == Lower(name)) return entry.path();
    }
    return {};
}

// The source file of a file line: the path after its macro under source (DOCS\MANUAL.TXT), else the
// bare name in source.
fs::path SourceFile(const fs::path& source, const std::string& text) {
    std::string rest = text;
    if (rest.size() >= 7 && rest.compare(0, 2, "@@") == 0 && rest.compare(5, 2, "@@") == 0) rest = rest.substr(7);
    std::vector<std::string> parts;
    std::stringstream split(rest);
    for (std::string part; std::getline(split, part, '\\');)
        if (!part.empty()) parts.push_back(part);
    if (parts.empty()) return {};
    fs::path at = source;
    for (const std::string& part : parts) {
        at = FindEntry(at, part);
        if (at.empty()) break;
    }
    if (!at.empty() && fs::is_regular_file(at)) return at;
    fs::path bare = FindEntry(source, parts.back());
    return !bare.empty() && fs::is_regular_file(bare) ? bare : fs::path();
}

struct File {
    size_t line;         // the file line's index in the lines
    std::string prefix;  // the line's text up to its last backslash
    std::string name;    // the compressed name
    std::string data;    // the compressed bytes
    int disk = 0;
};

uint64_t Room(const DiskSize& size, uint64_t bytes) {
    return size.sectors ? (bytes + kSector - 1) / kSector * kSector : bytes;
}

// Puts the files on disks in order; the first disk keeps room for the script. False with *why when a
// file is larger than one disk.
bool Layout(std::vector<File>* files, const DiskSize& size, uint64_t script, int* disks, std::string* why) {
    int disk = 0;
    uint64_t used = script;
    int entries = 1;
    for (File& f : *files) {
        const uint64_t room = Room(size, f.data.size());
        if (size.bytes && room > size.bytes) {
            *why = f.name + " takes " + std::to_string(room) + " bytes compressed, more than one disk holds (" +
                   std::to_string(size.bytes) + "): Brevix cannot split a file over disks";
            return false;
        }
        const bool full = size.bytes && used + room > size.bytes;
        if (full || (size.entries && entries + 1 > size.entries)) {
            ++disk;
            used = 0;
            entries = 0;
        }
        f.disk = disk;
        used += room;
        ++entries;
    }
    *disks = disk + 1;
    return true;
}

std::string BuildScript(const std::vector<Line>& lines, size_t count_line, const std::vector<File>& files) {
    std::string out;
    auto put = [&out](const std::string& text, const std::string& comment) { out += text + comment + "\r\n"; };
    size_t next = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == count_line) {
            put(std::to_string(files.size()), lines[i].comment);
        } else if (next < files.size() && files[next].line == i) {
            if (next > 0 && files[next].disk != files[next - 1].disk) put("@@DISK@@", "");
            put(files[next].prefix + files[next].name, lines[i].comment);
            ++next;
        } else if (!(i > count_line && next < files.size() && lines[i].text.find("@@DISK@@") != std::string::npos)) {
            put(lines[i].text, lines[i].comment);  // the script's own disk lines give way to the new ones
        }
    }
    return out;
}

bool WriteBytes(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    return bool(out);
}

}  // namespace

bool ParseDiskSize(const std::string& text, DiskSize* size) {
    const std::string lower = Lower(text);
    for (const Floppy& f : kFloppies) {
        for (const char* name : f.names) {
            if (lower == name) {
                *size = {f.sectors * kSector, f.entries, true};
                return true;
            }
        }
    }
    if (lower.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(lower.c_str(), &end);
    double scale = 1;
    if (*end == 'k') scale = 1024, ++end;
    else if (*end == 'm') scale = 1024000, ++end;
    if (*end != 0 || end == lower.c_str() || value < 0 || value * scale > 1e15) return false;
    *size = {uint64_t(value * scale), 0, false};
    return true;
}

bool MakeDisks(const std::string& script, const std::string& source, const std::string& out, const DiskSize& size,
               bool inverted, MakeResult* result, std::string* why) {
    const std::vector<Line> lines = ScriptLines(PlainScript(script));
    // The header: a version line perhaps, the title, colours, source and destination; then the count.
    size_t at = lines.size() > 0 && lines[0].text.find("@@VER@@") != std::string::npos ? 1 : 0;
    const size_t count_line = at + 4;
    if (count_line >= lines.size()) return *why = "the script ends before its file count line", false;
    const std::string& count_text = lines[count_line].text;
    std::vector<File> files;
    if (count_text.find("@@NONE@@") == std::string::npos && count_text.find("@@STOP@@") == std::string::npos) {
        // A count of files is taken as it is; 0 or no number: the file lines run up to the first line
        // whose file is not in source (the group line).
        const long count = std::strtol(count_text.c_str(), nullptr, 10);
        const bool counted = count > 0;
        for (at = count_line + 1; (!counted || long(files.size()) < count) && at < lines.size(); ++at) {
            const std::string& text = lines[at].text;
            if (text.find("@@DISK@@") != std::string::npos) continue;
            const fs::path file = SourceFile(source, text);
            const size_t slash = text.find_last_of('\\');
            const std::string name = text.substr(slash == std::string::npos ? 0 : slash + 1);
            if (file.empty() && !counted) break;
            if (file.empty()) return *why = "no file " + name + " in " + source + " (a file line's file)", false;
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in) return *why = "cannot read " + file.string(), false;
            char missing = 0;
            File f{at, text.substr(0, slash == std::string::npos ? 0 : slash + 1), "", "", 0};
            f.name = CompressedName(Upper(name), &missing);
            f.data = CompressSzdd(bytes.str(), missing);
            files.push_back(f);
        }
        if (counted && long(files.size()) < count) {
            return *why = "the count line says " + std::to_string(count) + " files, the script lists " +
                          std::to_string(files.size()),
                   false;
        }
    }

    // The script's own size decides the first disk's room, and the layout the script's size.
    int disks = 1;
    std::string text;
    uint64_t reserved = 0;
    for (int round = 0; round < 8; ++round) {
        if (!Layout(&files, size, reserved, &disks, why)) return false;
        text = BuildScript(lines, count_line, files);
        if (inverted && !InvertScript(text, &text, why)) return false;
        const uint64_t needed = Room(size, text.size());
        if (needed <= reserved) break;
        reserved = needed;
    }
    if (size.bytes && reserved > size.bytes) return *why = "the script alone is larger than a disk", false;

    // Two files of one disk under one name would overwrite each other.
    std::map<std::pair<int, std::string>, size_t> names;
    for (const File& f : files) {
        auto [place, fresh] = names.insert({{f.disk, f.name}, f.line});
        if (!fresh || f.name == kScriptName) {
            return *why = "a second file named " + f.name + " on disk " + std::to_string(f.disk + 1) +
                          " (Brevix reads every file of a disk from its root)",
                   false;
        }
    }

    std::error_code error;
    if (fs::exists(out, error) && !fs::is_empty(out, error)) return *why = out + " exists and is not empty", false;
    result->disks.clear();
    for (int d = 0; d < disks; ++d) {
        const fs::path folder = fs::path(out) / ("DISK" + std::to_string(d + 1));
        fs::create_directories(folder, error);
        if (error) return *why = "cannot make " + folder.string(), false;
        result->disks.push_back(folder.string());
    }
    for (const File& f : files) {
        const fs::path target = fs::path(result->disks[size_t(f.disk)]) / f.name;
        if (!WriteBytes(target, f.data)) return *why = "cannot write " + target.string(), false;
    }
    const fs::path script_path = fs::path(result->disks[0]) / kScriptName;
    if (!WriteBytes(script_path, text)) return *why = "cannot write " + script_path.string(), false;
    result->files = files.size();
    return true;
}

}  // namespace brevixdisk
