// SZDD expansion by libmspack, with an mspack_system whose "files" are the platform's own HFILEs
// (and, for expansion into memory, a vector). LZStart keeps one decompressor for the copies that
// follow; without it each expansion makes its own.
#include <mspack.h>

#include <cstdlib>
#include <cstring>

#include "lz/szdd.h"
#include "win16/lzexpand.h"

namespace lz {
namespace {

// What a "file name" handed to libmspack stands for: the source file, or the sink.
struct Channel {
    HFILE source = HFILE_ERROR;
    Sink* sink = nullptr;
};

Channel* ChannelOf(mspack_file* file) { return reinterpret_cast<Channel*>(file); }

mspack_file* Open(mspack_system*, const char* name, int mode) {
    Channel* channel = reinterpret_cast<Channel*>(const_cast<char*>(name));
    if (mode == MSPACK_SYS_OPEN_READ) {
        if (channel->source == HFILE_ERROR) return nullptr;
        if (_llseek(channel->source, 0, 0) == HFILE_ERROR) return nullptr;
    } else if (!channel->sink) {
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(channel);
}

void Close(mspack_file*) {}

int Read(mspack_file* file, void* buffer, int bytes) {
    LONG n = _hread(ChannelOf(file)->source, buffer, bytes);
    return n == HFILE_ERROR ? -1 : int(n);
}

int Write(mspack_file* file, void* buffer, int bytes) {
    Sink* sink = ChannelOf(file)->sink;
    if (bytes < 0 || DWORD(bytes) > sink->limit - sink->written) {
        sink->overflow = true;
        return -1;
    }
    if (sink->file != HFILE_ERROR) {
        if (_hwrite(sink->file, buffer, bytes) != bytes) {
            sink->write_failed = true;
            return -1;
        }
    } else {
        const BYTE* bytes_in = static_cast<const BYTE*>(buffer);
        sink->memory->insert(sink->memory->end(), bytes_in, bytes_in + bytes);
    }
    sink->written += DWORD(bytes);
    return bytes;
}

int Seek(mspack_file* file, off_t offset, int mode) {
    HFILE source = ChannelOf(file)->source;
    if (source == HFILE_ERROR || offset < -0x7FFFFFFF || offset > 0x7FFFFFFF) return -1;
    return _llseek(source, LONG(offset), mode) == HFILE_ERROR ? -1 : 0;
}

off_t Tell(mspack_file* file) {
    HFILE source = ChannelOf(file)->source;
    return source == HFILE_ERROR ? -1 : off_t(_llseek(source, 0, 1));
}

void Message(mspack_file*, const char*, ...) {}

void* Alloc(mspack_system*, size_t bytes) { return malloc(bytes); }

void Free(void* p) { free(p); }

void Copy(void* from, void* to, size_t bytes) { memmove(to, from, bytes); }

mspack_system platform_files = {Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};

msszdd_decompressor* started = nullptr;  // from LZStart to LZDone

msszdd_decompressor* NewDecompressor() {
    int selftest;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK) return nullptr;
    return mspack_create_szdd_decompressor(&platform_files);
}

}  // namespace

LONG ExpandSzdd(HFILE source, const SzddHeader& header, Sink* sink) {
    msszdd_decompressor* own = started ? nullptr : NewDecompressor();
    msszdd_decompressor* decompressor = started ? started : own;
    if (!decompressor) return LZERROR_GLOBALLOC;
    Channel in, out;
    in.source = source;
    out.sink = sink;
    sink->limit = header.length;
    LONG result;
    msszddd_header* opened = decompressor->open(decompressor, reinterpret_cast<const char*>(&in));
    if (!opened) {
        result = decompressor->last_error(decompressor) == MSPACK_ERR_NOMEMORY ? LZERROR_GLOBALLOC : LZERROR_READ;
    } else {
        int error = decompressor->extract(decompressor, opened, reinterpret_cast<const char*>(&out));
        decompressor->close(decompressor, opened);
        if (sink->write_failed) {
            result = LZERROR_WRITE;
        } else if (error == MSPACK_ERR_NOMEMORY) {
            result = LZERROR_GLOBALLOC;
        } else if (error != MSPACK_ERR_OK || sink->overflow || sink->written != header.length ||
                   sink->written > 0x7FFFFFFF) {
            result = LZERROR_READ;
        } else {
            result = LONG(sink->written);
        }
    }
    if (own) mspack_destroy_szdd_decompressor(own);
    return result;
}

}  // namespace lz

int LZStart() {
    if (!lz::started) lz::started = lz::NewDecompressor();
    return lz::started ? 1 : LZERROR_GLOBALLOC;
}

void LZDone() {
    if (lz::started) mspack_destroy_szdd_decompressor(lz::started);
    lz::started = nullptr;
}
