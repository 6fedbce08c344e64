// The LZ handles: compressed files opened for reading, read and copied expanded. Plain files pass
// through to the kernel's own calls.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "lz/szdd.h"
#include "win16/lzexpand.h"

namespace {

// Gives compressed files handles of their own, so callers can read, seek and copy them as if
// expanded. LZInit puts a compressed file in a slot of open_files and returns the slot's index
// plus LZ_TABLE_BIAS; a plain file keeps its kernel handle. Reading, seeking and copying ask Find
// for the slot and turn to the kernel's calls when there is none. The first LZRead expands the
// whole file into memory, and the entry lasts until LZClose.
struct Compressed {
    HFILE file = HFILE_ERROR;
    lz::SzddHeader header;
    bool expanded = false;  // bytes hold the whole expanded file (for LZRead)
    LONG expand_error = 0;
    std::vector<BYTE> bytes;
    DWORD position = 0;
};

std::unique_ptr<Compressed> open_files[LZ_MAX_OPEN];

bool InLzRange(HFILE h) { return h >= LZ_TABLE_BIAS && h < LZ_TABLE_BIAS + LZ_MAX_OPEN; }

Compressed* Find(HFILE h) { return InLzRange(h) ? open_files[h - LZ_TABLE_BIAS].get() : nullptr; }

// Seeking by 0 from the current position tests the handle without moving it.
bool IsOpenFile(HFILE h) { return h >= 0 && !InLzRange(h) && _llseek(h, 0, 1) != HFILE_ERROR; }

// The expanded bytes in memory, made at the first read; 0 or an LZERROR_ value.
LONG Expand(Compressed* c) {
    if (c->header.error) return c->header.error;
    if (!c->expanded) {
        // Set before the attempt, so a failed expansion is not tried again; later reads get
        // expand_error.
        c->expanded = true;
        lz::Sink sink;
        sink.memory = &c->bytes;
        LONG result = lz::ExpandSzdd(c->file, c->header, &sink);
        if (result < 0) {
            c->expand_error = result;
            std::vector<BYTE>().swap(c->bytes);
        }
    }
    return c->expand_error;
}

// Told after each piece written; FALSE stops the copy.
struct Progress {
    LZPROGRESSPROC proc = nullptr;
    LPARAM data = 0;
    bool Goes(const void* piece, LONG size, LONG written) const { return !proc || proc(piece, size, written, data); }
};

LONG WriteAll(HFILE to, const BYTE* bytes, size_t count, const Progress& progress) {
    LONG total = 0;
    while (count > 0) {
        // 150000 bytes go out as 65536, 65536 and 18928, and the progress call sees totals of
        // 65536, 131072 and 150000.
        LONG chunk = LONG(std::min<size_t>(count, 0x10000));
        if (_hwrite(to, bytes, chunk) != chunk) return LZERROR_WRITE;
        total += chunk;
        if (!progress.Goes(bytes, chunk, total)) return LZERROR_ABORTED;
        bytes += chunk;
        count -= size_t(chunk);
    }
    return total;
}

LONG CopyPlain(HFILE from, HFILE to, const Progress& progress) {
    static BYTE buffer[0x10000];
    LONG total = 0;
    for (;;) {
        LONG n = _hread(from, buffer, sizeof buffer);
        if (n == HFILE_ERROR) return LZERROR_READ;
        if (n == 0) return total;
        if (_hwrite(to, buffer, n) != n) return LZERROR_WRITE;
        if (total > 0x7FFFFFFF - n) return LZERROR_WRITE;
        total += n;
        if (!progress.Goes(buffer, n, total)) return LZERROR_ABORTED;
    }
}

// Whether a style asks for reading only (share flags aside): the case an LZ handle serves.
bool ReadsOnly(UINT style) { return (style & ~UINT(0x0070)) == OF_READ; }

}  // namespace

// Once a compressed file has its slot, LZClose closes source; on an error source stays open for
// the caller to close. A compressed file whose header carries an error still gets a handle, and
// reads, seeks and copies then return that error.
HFILE LZInit(HFILE source) {
    if (!IsOpenFile(source)) return LZERROR_BADINHANDLE;
    lz::SzddHeader header;
    if (!lz::ReadSzddHeader(source, &header)) return LZERROR_READ;
    if (!header.compressed) return source;
    for (int i = 0; i < LZ_MAX_OPEN; ++i) {
        if (open_files[i]) continue;
        open_files[i].reset(new Compressed);
        open_files[i]->file = source;
        open_files[i]->header = header;
        return HFILE(LZ_TABLE_BIAS + i);
    }
    return LZERROR_GLOBALLOC;
}

HFILE LZOpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
    OFSTRUCT own;
    if (!of) of = &own;
    HFILE file = OpenFile(name, of, style);
    if (!ReadsOnly(style)) return file;
    if (file == HFILE_ERROR && of->nErrCode == DOSERR_FILE_NOT_FOUND && name && name[0]) {
        std::string compressed_name = name;
        // SETUP.EXE is tried again as SETUP.EX_, but only when it was not found, so other failures
        // to open it are reported as they are.
        compressed_name.back() = '_';
        file = OpenFile(compressed_name.c_str(), of, style);
    }
    if (file == HFILE_ERROR) return HFILE_ERROR;
    HFILE lz = LZInit(file);
    if (lz < 0) _lclose(file);
    return lz;
}

// buffer must hold OFS_MAXPATHNAME bytes. It gets the source name before the file is opened and
// keeps it when opening fails.
int GetExpandedName(LPCSTR source, LPSTR buffer) {
    if (!buffer) return LZERROR_BADVALUE;
    buffer[0] = '\0';
    if (!source) return LZERROR_BADINHANDLE;
    size_t length = strlen(source);
    size_t n = std::min<size_t>(length, OFS_MAXPATHNAME - 1);
    memcpy(buffer, source, n);
    buffer[n] = '\0';
    OFSTRUCT of;
    HFILE file = OpenFile(source, &of, OF_READ);
    if (file == HFILE_ERROR) return LZERROR_BADINHANDLE;
    lz::SzddHeader header;
    bool read = lz::ReadSzddHeader(file, &header);
    _lclose(file);
    if (!read) return LZERROR_BADINHANDLE;
    // n == length makes sure that the last '_' ends the name itself and is not where a long name
    // was cut.
    if (header.compressed && !header.error && header.missing && n == length && n > 0 && buffer[n - 1] == '_') {
        // The character takes the case of the name's last letter before it.
        char c = header.missing;
        // Starts before the '_' and stops at the folder part: with 'E' missing, setup.ex_ gives
        // setup.exe. Without a letter the character stays as the header has it.
        for (size_t i = n - 1; i-- > 0 && buffer[i] != '\\' && buffer[i] != '/' && buffer[i] != ':';) {
            if (!IsCharAlpha(buffer[i])) continue;
            if (IsCharLower(buffer[i])) AnsiLowerBuff(&c, 1);
            else AnsiUpperBuff(&c, 1);
            break;
        }
        buffer[n - 1] = c;
    }
    return 1;
}

LONG LZCopy(HFILE source, HFILE destination) { return LZCopyProgress(source, destination, nullptr, 0); }

LONG LZCopyProgress(HFILE source, HFILE destination, LZPROGRESSPROC proc, LPARAM data) {
    if (!IsOpenFile(destination)) return LZERROR_BADOUTHANDLE;
    const Progress progress{proc, data};
    Compressed* c = Find(source);
    if (!c) return IsOpenFile(source) ? CopyPlain(source, destination, progress) : LZERROR_BADINHANDLE;
    if (c->header.error) return c->header.error;
    // Bytes that a read has expanded are written from the first one, whatever the read position;
    // otherwise the file is expanded straight into the destination.
    if (c->expanded) {
        return c->expand_error ? c->expand_error : WriteAll(destination, c->bytes.data(), c->bytes.size(), progress);
    }
    lz::Sink sink;
    sink.file = destination;
    sink.progress = proc;
    sink.data = data;
    return lz::ExpandSzdd(c->file, c->header, &sink);
}

int LZRead(HFILE file, void* buffer, int count) {
    if (count < 0 || (!buffer && count > 0)) return LZERROR_BADVALUE;
    Compressed* c = Find(file);
    if (!c) {
        if (!IsOpenFile(file)) return LZERROR_BADINHANDLE;
        LONG n = _hread(file, buffer, count);
        return n == HFILE_ERROR ? LZERROR_READ : int(n);
    }
    LONG error = Expand(c);
    if (error) return int(error);
    // The min keeps the subtraction from wrapping, since LZSeek checks against the header's length
    // and not the bytes really expanded. With 100 bytes, position 90 and count 20, 10 are read.
    DWORD left = DWORD(c->bytes.size()) - std::min<DWORD>(c->position, DWORD(c->bytes.size()));
    DWORD n = std::min<DWORD>(DWORD(count), left);
    if (n > 0) memcpy(buffer, c->bytes.data() + c->position, n);
    c->position += n;
    return int(n);
}

LONG LZSeek(HFILE file, LONG offset, int origin) {
    Compressed* c = Find(file);
    if (!c) {
        if (!IsOpenFile(file)) return LZERROR_BADINHANDLE;
        if (origin < 0 || origin > 2) return LZERROR_BADVALUE;
        LONG at = _llseek(file, offset, origin);
        return at == HFILE_ERROR ? LZERROR_BADVALUE : at;
    }
    if (c->header.error) return c->header.error;
    long long base = origin == 0 ? 0 : origin == 1 ? c->position : origin == 2 ? c->header.length : -1;
    if (base < 0) return LZERROR_BADVALUE;
    // The 64-bit sum cannot overflow. With a length of 100, origin 2 and offset -10 lead to 90;
    // 100 itself is allowed, 101 is not.
    long long at = base + offset;
    if (at < 0 || at > c->header.length || at > 0x7FFFFFFF) return LZERROR_BADVALUE;
    c->position = DWORD(at);
    return LONG(at);
}

void LZClose(HFILE file) {
    Compressed* c = Find(file);
    if (c) {
        // The kernel handle is closed first because it is stored in the entry that reset deletes.
        // A second close finds the slot empty and does nothing.
        _lclose(c->file);
        open_files[file - LZ_TABLE_BIAS].reset();
    } else if (!InLzRange(file) && file >= 0) {
        _lclose(file);
    }
}
