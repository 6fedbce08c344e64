// The search order of a bare file name: the current directory, the Windows directory, the system
// directory, the program's directory, then the directories of PATH.
#include "kernel/search_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include "kernel/folder_listing.h"

namespace kernel {
namespace {

// Offers the folders of the search order one by one until visit takes one; the later ones (which cost
// a resolution of the host path each) are worked out only when the earlier ones did not do.
bool VisitSearchFolders(const std::function<bool(const DosPath&)>& visit) {
    DosPath current;
    current.drive = CurrentDrive();
    current.parts = CurrentDirParts(current.drive);
    if (visit(current) || visit(WindowsDir()) || visit(SystemDir())) return true;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, size_t(n));
        DosPath program;
        if (HostToDosPath(path.substr(0, path.rfind('/') + 1), &program) && visit(program)) return true;
    }
    const char* env = getenv("PATH");
    std::string list = env ? env : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        std::string folder = list.substr(start, colon - start);
        DosPath dos;
        if (!folder.empty() && folder[0] == '/' && HostToDosPath(folder, &dos) && visit(dos)) return true;
        start = colon + 1;
    }
    return false;
}

}  // namespace

bool SearchForFile(const std::string& name, DosPath* found, HostEntry* host) {
    TakeFolderNotices();
    return VisitSearchFolders([&](const DosPath& folder) {
        DosPath path = folder;
        path.parts.push_back(name);
        HostEntry entry;
        if (ResolveDosPathAsNoticed(path, &entry) != 0 || !entry.exists || entry.is_dir) return false;
        *found = path;
        *host = entry;
        return true;
    });
}

}  // namespace kernel
