// Card list files: the layout, the reader and the writer, and the messages about them.
#include "drillof.h"

#include "drillo.h"
#include "drilloc.h"
#include "drillog.h"

FILEDB_CLASS fc;

namespace {

const DWORD kCardSize = sizeof(CARD_CLASS::CARD_STRUCT);

// The length of path's directory part, up to and with its last backslash, slash or colon; 0 for a
// bare name.
int FolderLength(LPCSTR path) {
    LPCSTR slash = nullptr;
    for (LPCSTR p = path; *p; p = AnsiNext(p)) {
        if (*p == '\\' || *p == ':' || *p == '/') slash = p;
    }
    return slash ? int(slash - path) + 1 : 0;
}

// The path of the reopen record, in ANSI characters.
void ReopenPath(const FILE_CLASS* file, LPSTR path) {
    char oem[OFS_MAXPATHNAME];
    lstrcpyn(oem, file->of.szPathName, OFS_MAXPATHNAME);
    OemToAnsi(oem, path);
}

BOOL Exists(LPCSTR path) {
    OFSTRUCT of;
    return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// The folder of the card list last read or written, with its closing backslash; empty before.
char cardfolder[OFS_MAXPATHNAME] = "";

// Keeps the folder of the file fc's reopen record names.
void RememberCardFolder() {
    char path[OFS_MAXPATHNAME];
    ReopenPath(&fc, path);
    lstrcpyn(cardfolder, path, FolderLength(path) + 1);
}

}  // namespace

void CardFilePath(LPCSTR name, LPSTR path, int size) {
    lstrcpyn(path, name, size);
    if (!name[0] || FolderLength(name) != 0 || !cardfolder[0]) return;
    char here[OFS_MAXPATHNAME];
    wsprintfn(here, sizeof here, ".\\%s", name);
    if (Exists(here) || lstrlen(cardfolder) + lstrlen(name) >= size) return;
    char beside[OFS_MAXPATHNAME];
    wsprintfn(beside, sizeof beside, "%s%s", cardfolder, name);
    if (Exists(beside)) lstrcpyn(path, beside, size);
}

int ReadCardFile(FILE_CLASS* file) {
    if (file->OpenRead(nullptr) == HFILE_ERROR) return CARDFILE_NOOPEN;
    const LONG end = file->Seek(0, 2);
    file->Seek(0, 0);
    BYTE header[CARDFILE_HEADER] = {};
    const DWORD got = file->ReadBuffer(header, CARDFILE_HEADER);
    WORD n = 0;
    if (end < 0 || CardFileProblem(header, got < CARDFILE_HEADER ? got : DWORD(end), &n) != CARDFILE_FITS) {
        file->Close();
        return CARDFILE_WRONGTYPE;
    }
    if (n == 0) {
        card.Free();
    } else {
        if (!card.Alloc(int16_t(n))) {
            file->Close();
            return CARDFILE_NOMEMORY;  // the list is empty, the settings as they were
        }
        card.LockUp();
        const DWORD block = DWORD(n) * kCardSize;
        const BOOL whole = file->ReadBuffer(card.Getp_mem(), block) == block;
        card.LockDown();
        if (!whole) {  // the file was cut while it was read
            card.Free();
            file->Close();
            return CARDFILE_WRONGTYPE;
        }
    }
    CardFileSettings(&global, header);
    file->Close();
    return CARDFILE_DONE;
}

int WriteCardFile(FILE_CLASS* file) {
    char target[OFS_MAXPATHNAME];
    ReopenPath(file, target);
    if (!target[0]) return CARDFILE_NOCREATE;

    // The new list takes the old one's place only when it is written whole: until then, and after
    // any failure, the old file stays as it was.
    FILE_CLASS out;
    out.hfile = OpenReplacement(target, nullptr);
    if (!out.IsOpen()) return CARDFILE_NOCREATE;
    const WORD n = card.Getlen();
    BYTE header[CARDFILE_HEADER];
    CardFileHeader(global, header, n);
    BOOL whole = out.WriteBuffer(header, CARDFILE_HEADER) == CARDFILE_HEADER;
    if (whole && n) {
        const DWORD block = DWORD(n) * kCardSize;
        card.LockUp();
        whole = out.WriteBuffer(card.Getp_mem(), block) == block;
        card.LockDown();
    }
    const HFILE written = out.hfile;
    out.hfile = 0;
    if (!whole) {
        DiscardReplacement(written);
        return CARDFILE_NOCREATE;
    }
    return CommitReplacement(written) == 0 ? CARDFILE_DONE : CARDFILE_NOCREATE;
}

int FileRead(HWND hwnd) {
    const int result = ReadCardFile(&fc);
    if (result == CARDFILE_DONE) {
        RememberCardFolder();
        KeepCardListAsSaved();
        return 1;
    }
    fc.FileMessage(hwnd, result);
    return 0;
}

namespace {
bool written = false;  // the last FileWrite wrote the file
}  // namespace

void FileWrite(HWND hwnd, int flag) {
    written = false;
    if (flag && fc.FileMessage(hwnd, FILEMSG_REPLACE) != IDYES) return;
    if (WriteCardFile(&fc) != CARDFILE_DONE) {
        fc.FileMessage(hwnd, CARDFILE_NOCREATE);
        return;
    }
    RememberCardFolder();
    KeepCardListAsSaved();
    written = true;
}

int FileMessage(HWND hwnd) {
    int answer = MessageBox(hwnd, "Save current card list?", fc.applicationname, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        written = false;
        SendMessage(hwnd, WM_COMMAND, IDM_SAVE, 0);
        // A save cancelled, declined or failed: the list was not saved, so it is not given up.
        if (!written) return IDCANCEL;
    }
    return answer;
}
