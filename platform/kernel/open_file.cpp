// OpenFile: opening, creating, testing, deleting and parsing files by DOS name, with the reopen
// record OFSTRUCT. A bare name that names an existing file is searched for along the search order.
#include <cstring>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "kernel/file_table.h"
#include "kernel/search_path.h"
#include "win16/kernel.h"

namespace {

using kernel::DosPath;
using kernel::HostEntry;

bool IsBareName(const std::string& name) { return name.find_first_of(":\\/") == std::string::npos; }

// Stores the path in the record, in OEM characters. A path that does not fit is cut, terminated,
// and the call fails.
bool StorePath(const DosPath& path, OFSTRUCT* of) {
    std::string text = kernel::DosPathString(path);
    size_t n = text.size() < OFS_MAXPATHNAME ? text.size() : OFS_MAXPATHNAME - 1;
    AnsiToOemBuff(text.c_str(), of->szPathName, UINT(n));
    of->szPathName[n] = '\0';
    of->fFixedDisk = path.drive >= 2;
    return n == text.size();
}

HFILE Fail(OFSTRUCT* of, int error) {
    of->nErrCode = WORD(error);
    return HFILE_ERROR;
}

}  // namespace

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
    if (!of) return HFILE_ERROR;
    std::string given;
    if (style & OF_REOPEN) {
        char oem[OFS_MAXPATHNAME];
        memcpy(oem, of->szPathName, sizeof oem);
        oem[OFS_MAXPATHNAME - 1] = '\0';
        OemToAnsi(oem, oem);
        given = oem;
    } else {
        given = name ? name : "";
    }
    of->cBytes = BYTE(sizeof(OFSTRUCT));
    of->nErrCode = 0;
    memset(of->reserved, 0, sizeof of->reserved);
    if (given.empty()) return Fail(of, DOSERR_FILE_NOT_FOUND);
    if ((style & 3) == 3) return Fail(of, DOSERR_INVALID_ACCESS);

    DosPath path;
    int error = kernel::ParseDosPath(given, &path);
    if (error) return Fail(of, error);
    if (path.parts.empty()) return Fail(of, DOSERR_ACCESS_DENIED);  // a drive's root is no file
    if (style & OF_PARSE) return StorePath(path, of) ? 0 : Fail(of, DOSERR_PATH_NOT_FOUND);

    HostEntry host;
    bool searched = IsBareName(given) && !(style & OF_CREATE) && kernel::SearchForFile(path.parts.back(), &path, &host);
    if (!searched) error = kernel::ResolveDosPath(path, &host);
    if (!StorePath(path, of)) return Fail(of, DOSERR_PATH_NOT_FOUND);
    if (error) return Fail(of, error);

    // What was found is deleted: the path is not looked up again.
    if (style & OF_DELETE) {
        error = kernel::DeleteHostFile(host);
        return error ? Fail(of, error) : 1;
    }
    HFILE hf = kernel::OpenHostFile(host.path, kernel::AccessOf(style), (style & OF_CREATE) != 0, false,
                                    kernel::DosPathString(path), &error, host.is_file);
    if (hf == HFILE_ERROR) return Fail(of, error);
    if (style & OF_EXIST) kernel::CloseHostFile(hf);
    return hf;
}
