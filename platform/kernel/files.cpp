// File handles and the _l/_h file calls. HFILE values are handed out round-robin over a small range,
// so a closed handle stays invalid for a long while instead of naming the next file opened.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/buffers.h"
#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/file_table.h"
#include "kernel/safe_replace.h"
#include "kernel/write_policy.h"
#include "win16/kernel.h"

namespace kernel {
namespace {

// DOS keeps 0..4 for its standard devices; files get the numbers after them.
const int kFirstHandle = 5;
const int kHandleCount = 250;

// A handle's host descriptor and, for a handle open on a replacement, the replacement that owns it.
// The table lives as long as the process: a replacement still open at exit leaves its temporary,
// which the next writer into that folder removes.
struct FileTable {
    int fd[kHandleCount];
    HostReplacement* replacement[kHandleCount] = {};
    int cursor = kHandleCount - 1;
    int open = 0;
    FileTable() {
        for (int& f : fd) f = -1;
    }
};

FileTable& Files() {
    static FileTable* table = new FileTable;
    return *table;
}

// The slot of a free handle, or -1 (then DOS error 4).
int FreeSlot() {
    FileTable& table = Files();
    if (table.open >= kMaxOpenFiles) return -1;
    for (int tries = 0; tries < kHandleCount; ++tries) {
        table.cursor = (table.cursor + 1) % kHandleCount;
        if (table.fd[table.cursor] < 0) return table.cursor;
    }
    return -1;
}

HFILE Register(int fd, int* dos_error) {
    int slot = FreeSlot();
    if (slot < 0) {
        close(fd);
        *dos_error = DOSERR_TOO_MANY_OPEN_FILES;
        return HFILE_ERROR;
    }
    Files().fd[slot] = fd;
    ++Files().open;
    return HFILE(kFirstHandle + slot);
}

int SlotOf(HFILE hf) {
    int index = int(hf) - kFirstHandle;
    if (index < 0 || index >= kHandleCount || Files().fd[index] < 0) return -1;
    return index;
}

}  // namespace

bool IsProgramName(const std::string& dos_name) {
    size_t dot = dos_name.rfind('.');
    if (dot == std::string::npos || dos_name.find('\\', dot) != std::string::npos) return false;
    std::string ext = AnsiStringUpper(dos_name.substr(dot + 1));
    return ext == "EXE" || ext == "COM" || ext == "BAT";
}

int OpenRefusalAt(const HostFolder& folder, const std::string& name, bool create) {
    struct stat st;
    const bool exists = fstatat(folder.fd(), name.c_str(), &st, 0) == 0;
    if (exists && S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    if (!exists && !create) return DOSERR_FILE_NOT_FOUND;
    if (exists && (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    // A new file needs a folder its owner may write, whoever runs the program (root included).
    struct stat dir;
    if (!exists && fstat(folder.fd(), &dir) == 0 && (dir.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    return 0;
}

namespace {

int OpenFlags(Access access) {
    return access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
}

// Checks a descriptor opened on an existing file and registers it: a folder, or a file without its
// owner's write bit opened for writing, is access denied (read-only as DOS sees it, whoever runs the
// program, root included).
HFILE RegisterExisting(int fd, Access access, int* dos_error) {
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (access != Access::kRead && (st.st_mode & S_IWUSR) == 0)) {
        close(fd);
        *dos_error = DOSERR_ACCESS_DENIED;
        return HFILE_ERROR;
    }
    if (!S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // a FIFO did not wait
    return Register(fd, dos_error);
}

// An existing file opened for reading as it is: the host is asked about it once, through the open
// descriptor.
HFILE OpenForReading(const std::string& host, bool known_file, int* dos_error) {
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *dos_error = errno == EISDIR ? DOSERR_ACCESS_DENIED : DosErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    return known_file ? Register(fd, dos_error) : RegisterExisting(fd, Access::kRead, dos_error);
}

// Opens the file for writing in its folder, opened once: checked there and opened there. create:
// made when missing (mode), cut to nothing when there.
HFILE OpenForWriting(const std::string& host, Access access, bool create, mode_t mode, int* dos_error) {
    if (!MayWriteHost(host, create ? "create" : "write")) {
        *dos_error = DOSERR_ACCESS_DENIED;
        return HFILE_ERROR;
    }
    HostFolder folder;
    std::string name;
    int host_error = folder.OpenParentOf(host, &name);
    if (host_error) {
        *dos_error = DosErrorFromErrno(host_error);
        return HFILE_ERROR;
    }
    // An existing file opened for writing is judged through its descriptor (RegisterExisting).
    *dos_error = create ? OpenRefusalAt(folder, name, create) : 0;
    if (*dos_error) return HFILE_ERROR;
    int fd = -1;
    const int flags = create ? O_RDWR | O_CREAT | O_TRUNC : OpenFlags(access) | O_NONBLOCK;
    host_error = folder.OpenFile(name, flags, mode, &fd);
    if (host_error) {
        *dos_error = host_error == EISDIR ? DOSERR_ACCESS_DENIED : DosErrorFromErrno(host_error);
        return HFILE_ERROR;
    }
    return create ? Register(fd, dos_error) : RegisterExisting(fd, access, dos_error);
}

}  // namespace

HFILE OpenHostFile(const std::string& host, Access access, bool create, bool read_only_attribute,
                   const std::string& name_for_type, int* dos_error, bool known_file) {
    if (!create && access == Access::kRead) return OpenForReading(host, known_file, dos_error);
    mode_t mode = IsProgramName(name_for_type) ? 0777 : 0666;
    if (read_only_attribute) mode &= ~mode_t(0222);
    return OpenForWriting(host, access, create, mode, dos_error);
}

HFILE RegisterOwnDescriptor(int fd, int* dos_error) { return Register(fd, dos_error); }

HFILE RegisterReplacement(std::unique_ptr<HostReplacement> replacement, int* dos_error) {
    int slot = FreeSlot();
    if (slot < 0) {
        *dos_error = DOSERR_TOO_MANY_OPEN_FILES;
        return HFILE_ERROR;  // the replacement discards itself
    }
    Files().fd[slot] = replacement->fd();
    Files().replacement[slot] = replacement.release();
    ++Files().open;
    return HFILE(kFirstHandle + slot);
}

bool IsReplacement(HFILE hf) {
    int slot = SlotOf(hf);
    return slot >= 0 && Files().replacement[slot] != nullptr;
}

std::unique_ptr<HostReplacement> TakeReplacement(HFILE hf) {
    int slot = SlotOf(hf);
    if (slot < 0 || !Files().replacement[slot]) return nullptr;
    std::unique_ptr<HostReplacement> replacement(Files().replacement[slot]);
    Files().replacement[slot] = nullptr;
    Files().fd[slot] = -1;
    --Files().open;
    return replacement;
}

int HostDescriptor(HFILE hf) {
    int slot = SlotOf(hf);
    return slot < 0 ? -1 : Files().fd[slot];
}

bool CloseHostFile(HFILE hf) {
    if (TakeReplacement(hf)) return true;  // closing a replacement without committing it discards it
    int slot = SlotOf(hf);
    if (slot < 0) return false;
    int fd = Files().fd[slot];
    Files().fd[slot] = -1;
    --Files().open;
    return close(fd) == 0;
}

}  // namespace kernel

namespace {

HFILE OpenByPath(LPCSTR path, int mode, bool create, int attribute) {
    if (!path || (!create && (mode & 3) == 3)) return HFILE_ERROR;
    kernel::DosPath dos;
    kernel::HostEntry host;
    if (kernel::ParseDosPath(path, &dos) != 0 || kernel::ResolveDosPath(dos, &host) != 0) return HFILE_ERROR;
    int error = 0;
    return kernel::OpenHostFile(host.path, kernel::AccessOf(mode), create, (attribute & FA_RDONLY) != 0,
                                kernel::DosPathString(dos), &error);
}

// Reads or writes until count bytes are done, the file ends or an error occurs; -1 on error.
long Transfer(HFILE hf, void* buffer, long count, bool writing) {
    int fd = kernel::HostDescriptor(hf);
    if (fd < 0 || count < 0 || (!buffer && count > 0)) return -1;
    long done = 0;
    while (done < count) {
        char* at = static_cast<char*>(buffer) + done;
        ssize_t n = writing ? write(fd, at, size_t(count - done)) : read(fd, at, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done > 0 ? done : -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) { return OpenByPath(path, mode, false, 0); }

HFILE _lcreat(LPCSTR path, int attribute) { return OpenByPath(path, READ_WRITE, true, attribute); }

UINT _lread(HFILE hf, void* buffer, UINT count) {
    long n = Transfer(hf, buffer, long(count), false);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

UINT _lwrite(HFILE hf, const void* buffer, UINT count) {
    int fd = kernel::HostDescriptor(hf);
    if (fd < 0) return UINT(HFILE_ERROR);
    if (count == 0) {
        // As on DOS, writing nothing cuts the file at the current position.
        off_t at = lseek(fd, 0, SEEK_CUR);
        return at >= 0 && ftruncate(fd, at) == 0 ? 0 : UINT(HFILE_ERROR);
    }
    long n = Transfer(hf, const_cast<void*>(buffer), long(count), true);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _hread(HFILE hf, void* buffer, LONG count) {
    long n = Transfer(hf, buffer, count, false);
    return n < 0 ? HFILE_ERROR : LONG(n);
}

LONG _hwrite(HFILE hf, const void* buffer, LONG count) {
    if (count == 0) return LONG(int16_t(_lwrite(hf, buffer, 0)));
    long n = Transfer(hf, const_cast<void*>(buffer), count, true);
    return n < 0 ? HFILE_ERROR : LONG(n);
}

LONG _llseek(HFILE hf, LONG offset, int origin) {
    int fd = kernel::HostDescriptor(hf);
    if (fd < 0 || origin < 0 || origin > 2) return HFILE_ERROR;
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    off_t at = lseek(fd, off_t(offset), whence);
    return at < 0 || at > 0x7FFFFFFF ? HFILE_ERROR : LONG(at);
}

HFILE _lclose(HFILE hf) { return kernel::CloseHostFile(hf) ? 0 : HFILE_ERROR; }
