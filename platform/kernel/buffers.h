// Copying results into the callers' fixed-size buffers.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace kernel {

// Copies text and its NUL when they fit in size bytes. Otherwise writes an empty string (when there
// is room for one) and returns false: a result cut short would be a wrong path.
inline bool CopyWhole(const std::string& text, char* out, size_t size) {
    if (!out || size == 0) return false;
    if (text.size() >= size) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The DOS error number for a failed host call.
inline int DosErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EXDEV: return 17;
    default: return 5;  // EACCES, EPERM, EROFS, EEXIST, EISDIR, ENOTEMPTY, ENOSPC...
    }
}

}  // namespace kernel
