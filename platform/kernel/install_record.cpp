// Install records in the state folder: opened by the destination's name, appended to whole lines at a
// time (a write that fails is cut back, so no half line stays), synced on request, removed at the end
// of an uninstall.
#include "kernel/install_record.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kernel/charset.h"
#include "kernel/debug_output.h"
#include "kernel/file_table.h"
#include "kernel/settings.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

namespace kernel {
namespace {

bool keeps_records = false;
HFILE recording = HFILE_ERROR;  // the record open for appending, for a removal the sandbox refuses

// The destination as records know it: upper case, backslashes, no trailing backslash.
std::string DestinationKey(const std::string& destination) {
    std::string key = AnsiStringUpper(destination);
    for (char& c : key)
        if (c == '/') c = '\\';
    while (key.size() > 1 && key.back() == '\\') key.pop_back();
    return key;
}

std::string RecordPath(LPCSTR destination) {
    if (!destination || !destination[0]) return "";
    const std::string folder = InstallRecordFolder();
    return folder.empty() ? "" : folder + "/" + InstallRecordName(destination);
}

}  // namespace

std::string InstallRecordFolder() { return StateFolder(); }

std::string InstallRecordName(const std::string& destination) {
    const std::string key = DestinationKey(destination);
    std::string readable;
    for (char c : key) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            readable += c;
        } else if (!readable.empty() && readable.back() != '_') {
            readable += '_';
        }
        if (readable.size() >= 40) break;
    }
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "-%08x.rec", unsigned(hash));
    return readable + tail;
}

bool KeepsInstallRecords() { return keeps_records; }

std::string InstallationHolding(const std::string& dos_path) {
    std::string folder = DestinationKey(dos_path);
    for (size_t slash; (slash = folder.rfind('\\')) != std::string::npos && slash > 2;) {
        folder.resize(slash);
        const std::string path = RecordPath(folder.c_str());
        struct stat st;
        if (!path.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return folder;
    }
    return "";
}

}  // namespace kernel

HFILE OpenInstallRecord(LPCSTR destination, int mode) {
    const std::string path = kernel::RecordPath(destination);
    if (path.empty()) return HFILE_ERROR;
    kernel::keeps_records = true;
    int error = 0;
    if (mode == RECORD_READ) {
        struct stat st;
        // An emptied record (its removal refused, see RemoveInstallRecord) is no record.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return HFILE_ERROR;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
            close(fd);
            return HFILE_ERROR;
        }
        return kernel::RegisterOwnDescriptor(fd, &error);
    }
    if (mode != RECORD_APPEND) return HFILE_ERROR;
    // Made here when missing, never through a link: the platform's own file, which no program's file
    // call may open.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        kernel::DebugOutput("install records: cannot open " + path);
        return HFILE_ERROR;
    }
    const HFILE hf = kernel::RegisterOwnDescriptor(fd, &error);
    if (hf != HFILE_ERROR) kernel::recording = hf;
    return hf;
}

BOOL AppendInstallRecord(HFILE hf, const void* text, UINT size) {
    const int fd = kernel::HostDescriptor(hf);
    if (fd < 0) return FALSE;
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0) return FALSE;
    const char* p = static_cast<const char*>(text);
    for (UINT done = 0; done < size;) {
        const ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk: the piece written goes again, so the record ends with a whole line.
            if (ftruncate(fd, end) != 0) kernel::DebugOutput("install records: cannot cut back a record");
            return FALSE;
        }
        done += UINT(n);
    }
    return TRUE;
}

BOOL SyncInstallRecord(HFILE hf) {
    const int fd = kernel::HostDescriptor(hf);
    return fd >= 0 && fdatasync(fd) == 0;
}

int RemoveInstallRecord(LPCSTR destination) {
    const std::string path = kernel::RecordPath(destination);
    if (path.empty()) return DOSERR_PATH_NOT_FOUND;
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    // The state folder shut to this process (ShutInstallRecords): the record it holds open is
    // emptied instead, which reads as no record.
    const int fd = kernel::HostDescriptor(kernel::recording);
    struct stat open_st, path_st;
    if (fd >= 0 && fstat(fd, &open_st) == 0 && lstat(path.c_str(), &path_st) == 0 && open_st.st_ino == path_st.st_ino &&
        open_st.st_dev == path_st.st_dev && ftruncate(fd, 0) == 0) {
        fdatasync(fd);
        return 0;
    }
    return DOSERR_ACCESS_DENIED;
}

int GetInstallRecordName(LPCSTR destination, LPSTR buffer, int size) {
    const std::string path = kernel::RecordPath(destination);
    if (path.empty() || size <= 0 || int(path.size()) >= size) return 0;
    std::snprintf(buffer, size_t(size), "%s", path.c_str());
    return int(path.size());
}

void ShutInstallRecords() {
    // Unconfined (a trusted disk, confine=0) the programs it starts may write anywhere: no ruleset.
    if (!kernel::WritesConfined()) return;
    if (!kernel::ShutStateFolder()) kernel::DebugOutput("install records: the state folder stays open to programs");
}
