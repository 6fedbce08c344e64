// SZDD expansion by libmspack, with an mspack_system whose "files" are the platform's own HFILEs
// (and, for expansion into memory, a vector). LZStart keeps one decompressor for the copies that
// follow; without it each expansion makes its own.
#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lz/szdd.h"
#include "win16/lzexpand.h"

namespace lz {
namespace {

// What a "file name" handed to libmspack stands for: the source file, or the sink. The expander
// writes a byte or a match at a time, so writes to a file are gathered here first.
struct Channel {
    // Set in the input channel alone; HFILE_ERROR makes Open and Seek refuse the channel as a
    // source.
    HFILE source = HFILE_ERROR;
    Sink* sink = nullptr;
    BYTE pending[0x10000];
    // Bytes of pending not yet handed to the file; a memory sink leaves this at 0.
    size_t used = 0;
};

// True while the sink can still take bytes. After one failure nothing more is written. Expanding
// 100000 bytes to a file gives two pieces, 65536 and 34464, and progress is told running totals of
// 65536 and 100000.
bool Flush(Channel* channel) {
    Sink* sink = channel->sink;
    if (channel->used == 0 || sink->write_failed) return !sink->write_failed;
    if (_hwrite(sink->file, channel->pending, LONG(channel->used)) != LONG(channel->used)) sink->write_failed = true;
    sink->flushed += DWORD(channel->used);
    const LONG size = LONG(channel->used);
    channel->used = 0;
    // Emptying the channel resets only the count, so pending still holds the piece that progress
    // is shown.
    if (!sink->write_failed && sink->progress &&
        !sink->progress(channel->pending, size, LONG(sink->flushed), sink->data)) {
        // An abort also counts as a failed write, which makes Write return -1 and so stops
        // libmspack; aborted keeps the cause apart for ExpandSzdd.
        sink->aborted = true;
        sink->write_failed = true;
    }
    return !sink->write_failed;
}

Channel* ChannelOf(mspack_file* file) { return reinterpret_cast<Channel*>(file); }

// The name is really a Channel pointer passed through libmspack's string argument. Reading starts
// from the file's beginning, because libmspack parses the header again itself.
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

// Nothing to release: the HFILEs stay the caller's, and the channels are static.
void Close(mspack_file*) {}

int Read(mspack_file* file, void* buffer, int bytes) {
    LONG n = _hread(ChannelOf(file)->source, buffer, bytes);
    return n == HFILE_ERROR ? -1 : int(n);
}

// Takes all the bytes or none. With limit 100 and written 98, a write of 3 is refused as an
// overflow. Since written stays at or below limit, the subtraction cannot wrap.
int Write(mspack_file* file, void* buffer, int bytes) {
    Channel* channel = ChannelOf(file);
    Sink* sink = channel->sink;
    if (bytes < 0 || DWORD(bytes) > sink->limit - sink->written) {
        sink->overflow = true;
        return -1;
    }
    const BYTE* from = static_cast<const BYTE*>(buffer);
    if (sink->file == HFILE_ERROR) {
        sink->memory->insert(sink->memory->end(), from, from + bytes);
    } else {
        for (size_t left = size_t(bytes); left > 0;) {
            // A full buffer is flushed only when another byte arrives, so the last piece, even a
            // full one, is left for ExpandSzdd to flush.
            if (channel->used == sizeof channel->pending && !Flush(channel)) return -1;
            size_t n = std::min(left, sizeof channel->pending - channel->used);
            memcpy(channel->pending + channel->used, from, n);
            channel->used += n;
            from += n;
            left -= n;
        }
    }
    sink->written += DWORD(bytes);
    return bytes;
}

// The mode goes straight through because libmspack numbers start, current and end 0, 1 and 2 as
// _llseek does. Offsets are held to what a LONG can carry.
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

// libmspack passes the source first, the reverse of memmove.
void Copy(void* from, void* to, size_t bytes) { memmove(to, from, bytes); }

// Positional, so the order must follow the members of mspack_system. Decompressors keep a pointer
// to this table, hence its static storage.
mspack_system platform_files = {Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};

msszdd_decompressor* started = nullptr;  // from LZStart to LZDone

// The self-test catches a libmspack built with a different off_t size, which would break the Seek
// and Tell callbacks. Null makes the callers report LZERROR_GLOBALLOC.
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
    // Static also keeps two 64 KB buffers off the stack; the fields that matter are set afresh for
    // each call.
    static Channel in, out;  // one expansion at a time, as the platform has one thread
    in.source = source;
    out.sink = sink;
    out.used = 0;
    sink->limit = header.length;
    // The length is only the header's claim, up to 4 GB, so at most 1 MB is reserved ahead and the
    // vector grows as data really arrives.
    if (sink->memory) sink->memory->reserve(std::min<DWORD>(header.length, 0x100000));
    LONG result;
    msszddd_header* opened = decompressor->open(decompressor, reinterpret_cast<const char*>(&in));
    if (!opened) {
        result = decompressor->last_error(decompressor) == MSPACK_ERR_NOMEMORY ? LZERROR_GLOBALLOC : LZERROR_READ;
    } else {
        int error = decompressor->extract(decompressor, opened, reinterpret_cast<const char*>(&out));
        decompressor->close(decompressor, opened);
        // Must come before the results are judged, since this last write can itself fail or be
        // aborted.
        if (sink->file != HFILE_ERROR) Flush(&out);
        // The order matters: an abort also sets write_failed, and either one makes extract return
        // an error that would otherwise pass for damaged data.
        if (sink->aborted) {
            result = LZERROR_ABORTED;
        } else if (sink->write_failed) {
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

// Calls are not counted: a second LZStart keeps the same decompressor, and a single LZDone
// releases it.
int LZStart() {
    if (!lz::started) lz::started = lz::NewDecompressor();
    return lz::started ? 1 : LZERROR_GLOBALLOC;
}

void LZDone() {
    if (lz::started) mspack_destroy_szdd_decompressor(lz::started);
    lz::started = nullptr;
}
