// WinExec: starts a host program and returns at once. The command's first word names the program,
// found through the drive map (a bare name along the search order, and with ".EXE" added when it has
// no extension); the other words become its arguments. It starts in the current DOS directory.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/program_start.h"
#include "kernel/search_path.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

extern char** environ;

namespace {

// WinExec's own error values (below 32).
const UINT kFileNotFound = 2;
const UINT kPathNotFound = 3;
const UINT kRefused = 5;  // outside the folders a confined program may start from
const UINT kInvalidExe = 11;
const UINT kStarted = 33;

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Collects the programs that have ended, so none lingers as a zombie.
void ReapChildren() {
    std::vector<pid_t>& children = Children();
    for (size_t i = 0; i < children.size();) {
        if (waitpid(children[i], nullptr, WNOHANG) == children[i]) {
            children.erase(children.begin() + long(i));
        } else {
            ++i;
        }
    }
}

std::string CurrentHostDir() {
    kernel::DosPath current;
    current.drive = kernel::CurrentDrive();
    current.parts = kernel::CurrentDirParts(current.drive);
    kernel::HostEntry entry;
    return kernel::ResolveDosPath(current, &entry) == 0 && entry.is_dir ? entry.path : "";
}

}  // namespace

namespace kernel {

std::vector<std::string> CommandWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

UINT FindProgram(const std::string& name, std::string* host) {
    bool bare = name.find_first_of(":\\/") == std::string::npos;
    size_t slash = name.find_last_of("\\/");
    bool has_extension = name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    std::vector<std::string> candidates = {name};
    if (!has_extension) candidates.push_back(name + ".EXE");
    UINT error = kFileNotFound;
    for (const std::string& candidate : candidates) {
        kernel::DosPath path;
        kernel::HostEntry entry;
        if (bare) {
            if (kernel::SearchForFile(candidate, &path, &entry)) {
                *host = entry.path;
                return 0;
            }
            continue;
        }
        if (kernel::ParseDosPath(candidate, &path) != 0 || kernel::ResolveDosPath(path, &entry) != 0) {
            error = kPathNotFound;
            continue;
        }
        if (entry.exists && !entry.is_dir) {
            *host = entry.path;
            return 0;
        }
    }
    return error;
}

bool IsHostProgram(const std::string& host) { return access(host.c_str(), X_OK) == 0; }

}  // namespace kernel

UINT WinExec(LPCSTR cmdline, UINT show) {
    (void)show;  // the host's window manager places and shows the program's windows
    ReapChildren();
    if (!cmdline) return kFileNotFound;
    std::vector<std::string> words = kernel::CommandWords(cmdline);
    if (words.empty()) return kFileNotFound;
    std::string program;
    UINT error = kernel::FindProgram(words[0], &program);
    if (error) return error;
    if (!kernel::IsHostProgram(program)) return kInvalidExe;
    if (!kernel::MayStartHost(program)) return kRefused;

    std::vector<std::string> host_words;
    host_words.push_back(program);
    for (size_t i = 1; i < words.size(); ++i) host_words.push_back(kernel::AnsiStringToUtf8(words[i]));
    std::vector<char*> argv;
    for (std::string& word : host_words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder = CurrentHostDir();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid;
    int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return result == ENOENT ? kFileNotFound : kInvalidExe;
    Children().push_back(pid);
    return kStarted;
}
