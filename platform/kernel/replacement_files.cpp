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

struct HOSTREPLACEMENT {
    kernel::HostReplacement replacement;
};

HOSTREPLACEMENT* WriteHostReplacement(const char* hostpath, const void* data, size_t size, int* host_error) {
    *host_error = 0;
    if (!hostpath || (!data && size)) {
        *host_error = EINVAL;
        return nullptr;
    }
    auto waiting = std::make_unique<HOSTREPLACEMENT>();
    int dos_error = 0;
    if (!waiting->replacement.Begin(hostpath, 0666, &dos_error)) {
        *host_error = waiting->replacement.host_error() ? waiting->replacement.host_error() : EIO;
        return nullptr;
    }
    const char* bytes = static_cast<const char*>(data);
    for (size_t at = 0; at < size;) {
        const ssize_t n = write(waiting->replacement.fd(), bytes + at, size - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *host_error = n < 0 ? errno : ENOSPC;
            return nullptr;  // the replacement discards itself
        }
        at += size_t(n);
    }
    // The disk starts on the bytes now, while more files are written: the sync that commits them
    // then waits for less.
    sync_file_range(waiting->replacement.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return waiting.release();
}

void DiscardHostReplacement(HOSTREPLACEMENT* replacement) { delete replacement; }

int CommitHostReplacements(HOSTREPLACEMENT* const* waiting, int count, int* errors) {
    std::vector<std::unique_ptr<HOSTREPLACEMENT>> owned;
    std::vector<kernel::HostReplacement*> batch;
    std::vector<int> place;  // batch[k] is file place[k]
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        owned.emplace_back(waiting[i]);
        errors[i] = waiting[i] ? 0 : EINVAL;
        if (!waiting[i]) {
            failed++;
            continue;
        }
        batch.push_back(&waiting[i]->replacement);
        place.push_back(i);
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

int ReplaceHostFilesWith(const char* const* hostpaths, const void* const* data, const size_t* sizes, int count,
                         int* errors) {
    std::vector<HOSTREPLACEMENT*> written;
    std::vector<int> place;  // written[k] is file place[k]
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        HOSTREPLACEMENT* one = WriteHostReplacement(hostpaths[i], data[i], sizes[i], &errors[i]);
        if (!one) {
            failed++;
            continue;
        }
        written.push_back(one);
        place.push_back(i);
    }
    std::vector<int> commit_errors(written.size());
    failed += CommitHostReplacements(written.data(), int(written.size()), commit_errors.data());
    for (size_t k = 0; k < written.size(); ++k)
        if (commit_errors[k]) errors[place[k]] = commit_errors[k];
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
