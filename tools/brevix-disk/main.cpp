// brevix-disk: builds install disks for Brevix. Compresses files into SZDD, writes an installation
// script in plain or inverted form, lays a program out over a set of disks, and checks a script
// against its disk set.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disk_make.h"
#include "script_check.h"
#include "script_form.h"
#include "szdd_writer.h"
#include "win16.h"
#include "win16/scoped_prefix.h"

namespace {

// Runs one of four commands on install disks and hands its exit code back to the shell. main takes
// the command name off the arguments and passes the rest to that command's function, which parses
// them in full before it touches a file. Input files are read whole into memory, and errors go
// through Fail, which yields exit code 1. The check and make commands meet in CheckSet: it maps
// the disk folders to drives of a temporary prefix, then lets CheckScript read the set through DOS
// paths.
const char kUsage[] =
    "Usage: brevix-disk COMMAND ...\n"
    "Builds install disks for Brevix.\n"
    "\n"
    "  brevix-disk compress [-o DIR] FILE[=NAME]...\n"
    "      Compresses each FILE into DIR (default: the current folder) in the SZDD format. The\n"
    "      compressed file is named after NAME (default: FILE's own name) with its last character\n"
    "      replaced by '_', and records that character: DRILLO.EXE becomes DRILLO.EX_, which\n"
    "      installs as DRILLO.EXE again.\n"
    "  brevix-disk script [--plain | --inverted] IN OUT\n"
    "      Writes the script IN (plain or inverted) to OUT in plain form (the default) or in\n"
    "      inverted form (the marker line \"&C!~Kx\", then every byte complemented).\n"
    "  brevix-disk make [--disk-size SIZE] [--inverted] SCRIPT SOURCE OUT\n"
    "      SCRIPT's file lines name the files as they are in the folder SOURCE. Compresses\n"
    "      each, lays them out in OUT/DISK1, OUT/DISK2, ... none fuller than SIZE (1440k (the\n"
    "      default), 1.2m, 720k, 360k, a number of bytes, or 0 for one folder), writes the script\n"
    "      onto DISK1 as BREVIX.INI with the compressed names, an @@DISK@@ line where each disk\n"
    "      begins and the file count fixed (--inverted: in inverted form), then checks the set.\n"
    "  brevix-disk check [--script FILE] DISK1 [DISK2 ...]\n"
    "      Checks an installation script against its disk set without installing anything; the\n"
    "      script is FILE, else DISK1/brevix.ini, else DISK1/install.ini. Each file line's file\n"
    "      must be on the disk in force at that line and expand; groups, items, profile and\n"
    "      program lines must be what Brevix and the Program Manager take; lines that write\n"
    "      outside drive C: or start a host program are named. Prints each problem with its\n"
    "      line number; exits 1 when there is one.\n"
    "  brevix-disk --help\n"
    "      Shows this text.\n"
    "\n"
    "The script format, the disk layout and Brevix's command line are described in\n"
    "docs/brevix-scripts.md.\n";

// Opens in binary mode because compressed and inverted data must arrive byte for byte. An empty
// file succeeds with empty data; when the file cannot be opened, *data stays as it was.
bool ReadFile(const std::string& path, std::string* data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *data = text.str();
    return !in.bad();
}

// Writes the file whole or not at all (the platform's safe replace); "" or why it could not.
std::string WriteFile(const std::string& path, const std::string& data) {
    // The result is an error number for strerror, 0 when the file is written. The size goes along
    // because the data may hold zero bytes.
    const int failure = ReplaceHostFileWith(path.c_str(), data.data(), data.size());
    return failure ? "cannot write " + path + ": " + std::strerror(failure) : "";
}

// "dir/A.TXT" gives "A.TXT" and a path without '/' comes back whole. A path ending in '/' gives
// "", which Compress refuses.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    fprintf(stderr, "brevix-disk: %s\n", message.c_str());
    return 1;
}

// Files are handled one after another and the first failure ends the run, so the outputs written
// before it remain.
int Compress(const std::vector<std::string>& args) {
    std::string dir = ".";
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        // An -o with nothing after it falls through to the next branch and is refused as an
        // unknown option. The last -o holds for all the files, even those named before it.
        if (args[i] == "-o" && i + 1 < args.size()) {
            dir = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return Fail("compress: unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) return Fail("compress: no file given (see brevix-disk --help)");
    for (const std::string& argument : files) {
        size_t equals = argument.find('=');
        // Without '=' the position is npos and substr takes the whole argument. The first '='
        // splits: "a.exe=B.EXE" reads a.exe and names it B.EXE.
        std::string path = argument.substr(0, equals);
        std::string name = equals == std::string::npos ? BaseName(path) : argument.substr(equals + 1);
        // A '/' in the name would lead the target out of dir; "FILE=" leaves the name empty.
        if (name.empty() || name.find('/') != std::string::npos) return Fail("compress: bad name in " + argument);
        std::string data;
        if (!ReadFile(path, &data)) return Fail("cannot read " + path);
        if (data.size() > 0x7FFFFFFF) return Fail(path + " is too large");
        char missing;
        // missing receives the character the name loses, and CompressSzdd records it so that
        // expanding can restore it: DRILLO.EXE becomes DRILLO.EX_ with 'E' kept.
        std::string compressed_name = brevixdisk::CompressedName(name, &missing);
        std::string target = dir + "/" + compressed_name;
        std::error_code same_error;
        // Compares the files themselves, not the spelling of their paths, so links and "./" are
        // seen through. A target that does not exist yet sets same_error and gives false, which is
        // the usual case.
        if (std::filesystem::equivalent(path, target, same_error)) {
            return Fail("compress: " + path + " would be written over itself; give it another NAME or -o DIR");
        }
        std::string failure = WriteFile(target, brevixdisk::CompressSzdd(data, missing));
        if (!failure.empty()) return Fail(failure);
        printf("%s -> %s\n", path.c_str(), target.c_str());
    }
    return 0;
}

// Either form of IN is turned into plain text first, so an inverted script is not inverted twice.
// IN is fully in memory before OUT is written. When both options are given, the last one wins.
int Script(const std::vector<std::string>& args) {
    bool inverted = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--inverted") {
            inverted = true;
        } else if (arg == "--plain") {
            inverted = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("script: unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) return Fail("script: give IN and OUT (see brevix-disk --help)");
    std::string script;
    if (!ReadFile(paths[0], &script)) return Fail("cannot read " + paths[0]);
    std::string plain = brevixdisk::PlainScript(script);
    std::string out = plain;
    std::string why;
    if (inverted && !brevixdisk::InvertScript(plain, &out, &why)) return Fail(paths[0] + ": " + why);
    std::string failure = WriteFile(paths[1], out);
    if (!failure.empty()) return Fail(failure);
    return 0;
}

// A fresh platform prefix of the check's own (removed afterwards): drive A: the first disk, and
// each disk of the set on its drive of DiskDrive.
class CheckPrefix {
public:
    // disks must hold at least one folder. Two disks give A= and D= the first folder and E= the
    // second. The caller has to ask Made() before using the drives.
    explicit CheckPrefix(const std::vector<std::filesystem::path>& disks) : prefix_("brevix-disk") {
        if (!prefix_.Made()) return;
        std::string drives = "[drives]\nA=" + disks[0].string() + "\n";
        for (size_t i = 0; i < disks.size(); ++i)
            drives += std::string(1, brevixdisk::DiskDrive(int(i))) + "=" + disks[i].string() + "\n";
        WriteFile(prefix_.Host("platform.ini"), drives);
        // Must follow the writing of platform.ini, or the new drives would not be in force.
        prefix_.Reload();
    }

    bool Made() const { return prefix_.Made(); }

private:
    // Lives as long as this object, so the object must outlast every use of the drives.
    ScopedPrefix prefix_;
};

// Checks the set of disk folders paths (the script on the first, or script_file).
int CheckSet(const std::vector<std::string>& paths, const std::string& script_file) {
    // Both disks[0] below and CheckPrefix rely on there being a first disk.
    if (paths.empty()) return Fail("check: give the disk folders (see brevix-disk --help)");
    // Each disk needs a drive letter of its own from D: on, and index 22 is already Z:.
    if (int(paths.size()) > brevixdisk::kMaxDisks) {
        return Fail("check: at most " + std::to_string(brevixdisk::kMaxDisks) + " disks can be checked at once");
    }
    std::error_code error;
    std::vector<std::filesystem::path> disks;
    for (const std::string& path : paths) {
        // The paths go into platform.ini, so they are made absolute with links resolved. For a
        // missing folder canonical sets error, which is tested before the folder is looked at.
        disks.push_back(std::filesystem::canonical(path, error));
        if (error || !std::filesystem::is_directory(disks.back())) return Fail("check: no folder " + path);
    }
    const std::filesystem::path& disk = disks[0];
    std::string script_host = script_file.empty() ? "" : std::filesystem::absolute(script_file).string();

    // Stays alive to the end of the function, since OpenFile, HostPathToDos and CheckScript all
    // work with its drives.
    CheckPrefix prefix(disks);
    if (!prefix.Made())
        return Fail("check: cannot make a folder of its own in " + std::filesystem::temp_directory_path().string());
    // A: is the first disk. OF_EXIST only tests for the file and leaves no handle open.
    std::string script = "A:\\BREVIX.INI";
    OFSTRUCT of;
    if (!script_host.empty()) {
        char dos[260];
        // CheckScript opens the script by a DOS path, so a host path given by the user is
        // translated first.
        if (!HostPathToDos(script_host.c_str(), dos, sizeof dos)) return Fail("check: cannot reach " + script_file);
        script = dos;
    } else if (OpenFile(script.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
        script = "A:\\INSTALL.INI";
        if (OpenFile(script.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
            return Fail("check: neither brevix.ini nor install.ini in " + paths[0]);
        }
    }
    std::string shown = script_file;
    if (script_host.empty()) {
        // The script's name on the disk, in the case it has there.
        std::string wanted = script == "A:\\BREVIX.INI" ? "brevix.ini" : "install.ini";
        for (const auto& entry : std::filesystem::directory_iterator(disk, error)) {
            std::string name = entry.path().filename().string();
            std::string lower = name;
            // The cast keeps bytes above 127 from reaching tolower as negative values, for which
            // it is undefined.
            for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
            if (lower == wanted) shown = (disk / name).string();
        }
    }
    std::vector<brevixdisk::Problem> problems = brevixdisk::CheckScript(script, int(disks.size()));
    for (const brevixdisk::Problem& p : problems) printf("%s:%u: %s\n", shown.c_str(), p.line, p.text.c_str());
    if (problems.empty()) printf("%s: no problems\n", shown.c_str());
    return problems.empty() ? 0 : 1;
}

// An empty list of folders is left to CheckSet to refuse.
int Check(const std::vector<std::string>& args) {
    std::string script_file;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--script" && i + 1 < args.size()) {
            script_file = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return Fail("check: unknown option " + args[i]);
        } else {
            paths.push_back(args[i]);
        }
    }
    return CheckSet(paths, script_file);
}

int Make(const std::vector<std::string>& args) {
    brevixdisk::DiskSize size;
    // Sets the default through the same table as a typed size: 2847 sectors of 512 bytes, 1457664
    // bytes, and 224 root entries.
    brevixdisk::ParseDiskSize("1440k", &size);
    bool inverted = false;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--disk-size" && i + 1 < args.size()) {
            // i has already moved on when the message is built, so args[i] there is the size and
            // not the option.
            if (!brevixdisk::ParseDiskSize(args[++i], &size)) return Fail("make: bad disk size " + args[i]);
        } else if (args[i] == "--inverted") {
            inverted = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return Fail("make: unknown option " + args[i]);
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 3) return Fail("make: give SCRIPT, SOURCE and OUT (see brevix-disk --help)");
    std::string script;
    if (!ReadFile(paths[0], &script)) return Fail("cannot read " + paths[0]);
    // Without this test a script with file count 0 would find no files in a missing folder and
    // still produce a set, one with no files in it.
    if (!std::filesystem::is_directory(paths[1])) return Fail("make: no folder " + paths[1]);
    brevixdisk::MakeResult made;
    std::string why;
    if (!brevixdisk::MakeDisks(script, paths[1], paths[2], size, inverted, &made, &why)) return Fail("make: " + why);
    printf("%zu files on %zu disk(s) in %s\n", made.files, made.disks.size(), paths[2].c_str());
    // The set is complete at this point, so the run succeeds with a hint instead of failing on
    // CheckSet's limit.
    if (int(made.disks.size()) > brevixdisk::kMaxDisks) {
        printf("the set has more than %d disks: check each part with brevix-disk check\n", brevixdisk::kMaxDisks);
        return 0;
    }
    // The empty script name makes CheckSet look on DISK1, where MakeDisks put BREVIX.INI. A
    // problem found here gives exit code 1, but the disks stay written.
    return CheckSet(made.disks, "");
}

}  // namespace

// Exit code 2 means no command or an unknown one, 1 a failed command or a script with problems, 0
// success.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        fputs(kUsage, stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        fputs(kUsage, stdout);
        return 0;
    }
    // A copy, because the erase below shifts the remaining arguments down into args[0].
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "compress") return Compress(args);
    if (command == "script") return Script(args);
    if (command == "check") return Check(args);
    if (command == "make") return Make(args);
    fprintf(stderr, "brevix-disk: unknown command %s\n\n%s", command.c_str(), kUsage);
    return 2;
}
