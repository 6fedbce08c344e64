// OpenReplacement, CommitReplacement, DiscardReplacement: files written whole or not at all, over
// the kernel's HostReplacement and its file table.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "kernel/buffers.h"
#include "kernel/dos_path.h"
#include "kernel/file_table.h"
#include "kernel/safe_replace.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

namespace {

// Why the file name in the folder open as folder_fd may not be replaced; 0 when it may. The checks
// of OpenFile for writing, on the folder as it is open.
int RefusalAt(int folder_fd, const std::string& name, const std::string& host_path) {
    struct stat st;
    bool exists = fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const bool link = exists && S_ISLNK(st.st_mode);
    if (link) exists = fstatat(folder_fd, name.c_str(), &st, 0) == 0;  // what the link leads to
    if (exists && S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    if (!kernel::MayWriteAt(folder_fd, name, link, host_path, "create")) return DOSERR_ACCESS_DENIED;
    if (exists && (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    // The new version is made in the file's folder, so its owner must be able to write there even
    // when the file exists (as for a new file, whoever runs the program, root included).
    struct stat folder;
    if (fstat(folder_fd, &folder) == 0 && (folder.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    return 0;
}

}  // namespace

HFILE OpenReplacement(LPCSTR dospath, int* doserror) {
    int ignored = 0;
    int* error = doserror ? doserror : &ignored;
    if (!dospath) {
        *error = DOSERR_FILE_NOT_FOUND;
        return HFILE_ERROR;
    }
    kernel::DosPath dos;
    kernel::HostEntry host;
    *error = kernel::ParseDosPath(dospath, &dos);
    if (!*error) *error = kernel::ResolveDosPath(dos, &host);
    if (!*error && dos.parts.empty()) *error = DOSERR_ACCESS_DENIED;  // a drive's root is no file
    if (*error) return HFILE_ERROR;
    // The folder is opened once: it is checked, and the new version made in it, as it is open.
    kernel::HostFolder folder;
    std::string name;
    const int host_error = folder.OpenParentOf(host.path, &name);
    if (host_error) {
        *error = host_error == ENOENT ? DOSERR_PATH_NOT_FOUND : kernel::DosErrorFromErrno(host_error);
        return HFILE_ERROR;
    }
    *error = RefusalAt(folder.fd(), name, host.path);
    if (*error) return HFILE_ERROR;
    auto replacement = std::make_unique<kernel::HostReplacement>();
    mode_t mode = kernel::IsProgramName(kernel::DosPathString(dos)) ? 0777 : 0666;
    if (!replacement->BeginIn(std::move(folder), name, mode, error)) return HFILE_ERROR;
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

int ReplaceHostFilesWith(const char* const* hostpaths, const void* const* data, const size_t* sizes, int count,
                         int* errors) {
    std::vector<std::unique_ptr<kernel::HostReplacement>> replacements;
    std::vector<kernel::HostReplacement*> batch;
    std::vector<int> place;  // batch[k] is file place[k]
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        errors[i] = 0;
        auto replacement = std::make_unique<kernel::HostReplacement>();
        int dos_error = 0;
        bool ok = hostpaths[i] && (data[i] || !sizes[i]) && replacement->Begin(hostpaths[i], 0666, &dos_error);
        int host_error = ok ? 0 : hostpaths[i] ? replacement->host_error() : EINVAL;
        const char* bytes = static_cast<const char*>(data[i]);
        for (size_t at = 0; ok && at < sizes[i];) {
            const ssize_t n = write(replacement->fd(), bytes + at, sizes[i] - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                host_error = n < 0 ? errno : ENOSPC;
                ok = false;
            } else {
                at += size_t(n);
            }
        }
        if (!ok) {
            errors[i] = host_error ? host_error : EIO;
            failed++;
            continue;  // the replacement discards itself
        }
        batch.push_back(replacement.get());
        place.push_back(i);
        replacements.push_back(std::move(replacement));
    }
    std::vector<int> dos_errors;
    kernel::CommitTogether(batch, &dos_errors);
    for (size_t k = 0; k < batch.size() && k < dos_errors.size(); ++k) {
        if (!dos_errors[k]) continue;
        errors[place[k]] = batch[k]->host_error() ? batch[k]->host_error() : EIO;
        failed++;
    }
    return failed;
}

namespace {

// The replacements written whole that wait to be committed together, in the order they came.
std::vector<std::unique_ptr<kernel::HostReplacement>>& Waiting() {
    static auto* waiting = new std::vector<std::unique_ptr<kernel::HostReplacement>>;
    return *waiting;
}

}  // namespace

// How many may wait: each keeps two host files open (itself and its folder), and 128 of the files the
// host lets a process have (half of them, under a limit of 256) stay for everything else; never more
// than 4096 wait.
size_t MostWaiting() {
    static const size_t most = [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return size_t(1024);
        const rlim_t kept = std::min<rlim_t>(128, limit.rlim_cur / 2);
        return size_t(std::clamp<rlim_t>((limit.rlim_cur - kept) / 2, 1, 4096));
    }();
    return most;
}

int CommitReplacementLater(HFILE hf) {
    if (!kernel::IsReplacement(hf)) return DOSERR_INVALID_HANDLE;
    if (Waiting().size() >= MostWaiting()) return DOSERR_TOO_MANY_OPEN_FILES;
    std::unique_ptr<kernel::HostReplacement> replacement = kernel::TakeReplacement(hf);
    Waiting().push_back(std::move(replacement));
    return 0;
}

int CommitWaitingReplacements(int* doserrors, int size) {
    std::vector<std::unique_ptr<kernel::HostReplacement>> waiting;
    waiting.swap(Waiting());
    std::vector<kernel::HostReplacement*> batch;
    for (const auto& replacement : waiting) batch.push_back(replacement.get());
    std::vector<int> errors;
    kernel::CommitTogether(batch, &errors);
    for (size_t i = 0; i < errors.size() && int(i) < size; ++i) doserrors[i] = errors[i];
    return int(waiting.size());
}
