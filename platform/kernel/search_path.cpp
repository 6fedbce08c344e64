// The search order of a bare file name: the current directory, the Windows directory, the system
// directory, the program's directory, then the directories of PATH.
#include "kernel/search_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace kernel {
namespace {

std::vector<DosPath> SearchFolders() {
    std::vector<DosPath> folders;
    DosPath current;
    current.drive = CurrentDrive();
    current.parts = CurrentDirParts(current.drive);
    folders.push_back(current);
    folders.push_back(WindowsDir());
    folders.push_back(SystemDir());
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, size_t(n));
        DosPath program;
        if (HostToDosPath(path.substr(0, path.rfind('/') + 1), &program)) folders.push_back(program);
    }
    const char* env = getenv("PATH");
    std::string list = env ? env : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        std::string folder = list.substr(start, colon - start);
        DosPath dos;
        if (!folder.empty() && folder[0] == '/' && HostToDosPath(folder, &dos)) folders.push_back(dos);
        start = colon + 1;
    }
    return folders;
}

}  // namespace

bool SearchForFile(const std::string& name, DosPath* found, HostEntry* host) {
    for (DosPath folder : SearchFolders()) {
        folder.parts.push_back(name);
        HostEntry entry;
        if (ResolveDosPath(folder, &entry) == 0 && entry.exists && !entry.is_dir) {
            *found = folder;
            *host = entry;
            return true;
        }
    }
    return false;
}

}  // namespace kernel
