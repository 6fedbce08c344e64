// OpenReplacement, CommitReplacement, DiscardReplacement: files written whole or not at all, over
// the kernel's HostReplacement and its file table.
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "kernel/dos_path.h"
#include "kernel/file_table.h"
#include "win16/kernel.h"

namespace {

int Refusal(LPCSTR dospath, kernel::DosPath* dos, kernel::HostEntry* host) {
    if (!dospath) return DOSERR_FILE_NOT_FOUND;
    int error = kernel::ParseDosPath(dospath, dos);
    if (!error) error = kernel::ResolveDosPath(*dos, host);
    if (!error && dos->parts.empty()) error = DOSERR_ACCESS_DENIED;  // a drive's root is no file
    if (!error) error = kernel::OpenRefusal(host->path, true, true);
    if (error) return error;
    // The new version is made in the file's folder, so its owner must be able to write there even
    // when the file exists (as for a new file, whoever runs the program).
    size_t slash = host->path.rfind('/');
    std::string folder = slash == 0 ? "/" : host->path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    return 0;
}

}  // namespace

HFILE OpenReplacement(LPCSTR dospath, int* doserror) {
    int ignored = 0;
    int* error = doserror ? doserror : &ignored;
    kernel::DosPath dos;
    kernel::HostEntry host;
    *error = Refusal(dospath, &dos, &host);
    if (*error) return HFILE_ERROR;
    auto replacement = std::make_unique<kernel::HostReplacement>();
    mode_t mode = kernel::IsProgramName(kernel::DosPathString(dos)) ? 0777 : 0666;
    if (!replacement->Begin(host.path, mode, error)) return HFILE_ERROR;
    return kernel::RegisterReplacement(std::move(replacement), error);
}

int CommitReplacement(HFILE hf) {
    std::unique_ptr<kernel::HostReplacement> replacement = kernel::TakeReplacement(hf);
    if (!replacement) return DOSERR_INVALID_HANDLE;
    int error = 0;
    return replacement->Commit(&error) ? 0 : error;
}

void DiscardReplacement(HFILE hf) { kernel::TakeReplacement(hf); }

int ReplaceHostFileWith(const char* hostpath, const void* data, size_t size) {
    if (!hostpath || (!data && size)) return EINVAL;
    int error = 0;
    std::string bytes = size ? std::string(static_cast<const char*>(data), size) : std::string();
    return kernel::ReplaceHostFile(hostpath, bytes, &error) ? 0 : error ? error : EIO;
}

int CommitReplacements(const HFILE* files, int count, int* doserrors) {
    std::vector<std::unique_ptr<kernel::HostReplacement>> taken;
    std::vector<kernel::HostReplacement*> batch;
    std::vector<int> where;  // the index in files of each of batch
    for (int i = 0; i < count; ++i) {
        doserrors[i] = DOSERR_INVALID_HANDLE;
        taken.push_back(kernel::TakeReplacement(files[i]));
        if (!taken.back()) continue;
        batch.push_back(taken.back().get());
        where.push_back(i);
    }
    std::vector<int> errors;
    kernel::CommitTogether(batch, &errors);
    for (size_t k = 0; k < batch.size(); ++k) doserrors[where[k]] = errors[k];
    int failed = 0;
    for (int i = 0; i < count; ++i) failed += doserrors[i] != 0;
    return failed;
}
