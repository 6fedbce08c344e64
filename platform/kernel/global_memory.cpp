// Global memory blocks. A handle and the address of its block are different things: the address is
// known only from GlobalLock, and a reallocation may move the block. Debug builds move a block on
// every reallocation that allows a move, so code that keeps an address across one fails its tests.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/handle_table.h"
#include "win16/kernel.h"

namespace {

// The largest block Windows 3.1 hands out in enhanced mode (16 MB less 64 KB).
const DWORD kMaxBlock = 0x00FF0000;

#ifdef NDEBUG
const bool kMoveOnEveryRealloc = false;
#else
const bool kMoveOnEveryRealloc = true;
#endif

struct Block {
    std::unique_ptr<unsigned char[]> data;  // null when discarded (or allocated with no size)
    DWORD size = 0;
    DWORD capacity = 0;
    UINT flags = 0;  // the GMEM_ flags it was allocated with
    int locks = 0;
};

kernel::HandleTable<Block>& Blocks() {
    static kernel::HandleTable<Block> blocks;
    return blocks;
}

// Fresh bytes of a block. Without GMEM_ZEROINIT their contents are undefined; debug builds fill them
// with a pattern so that code relying on zeros shows itself.
void FillFresh(unsigned char* at, DWORD bytes, bool zero) {
    memset(at, zero || !kMoveOnEveryRealloc ? 0 : 0xCC, bytes);
}

std::unique_ptr<unsigned char[]> NewStorage(DWORD bytes, bool zero) {
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (data) FillFresh(data.get(), bytes, zero);
    return data;
}

UINT KeptFlags(UINT flags) { return flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_NOT_BANKED); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > kMaxBlock) return 0;
    auto block = std::make_unique<Block>();
    block->flags = KeptFlags(flags);
    if (bytes == 0) {
        // A moveable block of no size starts out discarded; a fixed one cannot exist.
        if (!(flags & GMEM_MOVEABLE)) return 0;
    } else {
        block->data = NewStorage(bytes, flags & GMEM_ZEROINIT);
        if (!block->data) return 0;
        block->size = block->capacity = bytes;
    }
    return Blocks().Add(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL hmem, DWORD bytes, UINT flags) {
    Block* block = Blocks().Get(hmem);
    if (!block) return 0;
    if (flags & GMEM_MODIFY) {
        // Only the discardable state changes (and a fixed block may become moveable).
        block->flags = (block->flags & ~UINT(GMEM_DISCARDABLE)) | (flags & GMEM_DISCARDABLE);
        if (flags & GMEM_MOVEABLE) block->flags |= GMEM_MOVEABLE;
        return hmem;
    }
    if (bytes > kMaxBlock) return 0;
    if (bytes == 0) {
        // Discards the block's contents; the handle stays valid.
        if (block->locks > 0 || !(block->flags & GMEM_MOVEABLE)) return 0;
        block->data.reset();
        block->size = block->capacity = 0;
        return hmem;
    }
    bool may_move = (flags & GMEM_MOVEABLE) || ((block->flags & GMEM_MOVEABLE) && block->locks == 0);
    bool zero = flags & GMEM_ZEROINIT;
    if (block->data && bytes <= block->capacity && !(may_move && kMoveOnEveryRealloc)) {
        if (bytes > block->size) FillFresh(block->data.get() + block->size, bytes - block->size, zero);
        block->size = bytes;
        return hmem;
    }
    if (!may_move && block->data) return 0;
    // A block that grows by moving gets room for half as much again, so that one grown a record at a
    // time (a card list) moves a few times in all, not at every record; the room is not part of its
    // size. (Debug builds move at every reallocation anyway.)
    DWORD room = bytes;
    if (block->data && bytes > block->size && !kMoveOnEveryRealloc)
        room = DWORD(std::min<uint64_t>(kMaxBlock, uint64_t(bytes) + bytes / 2));
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[room]);
    if (!data && room > bytes) data.reset(new (std::nothrow) unsigned char[room = bytes]);
    if (!data) return 0;
    const DWORD kept = block->data ? std::min(bytes, block->size) : 0;
    if (kept) memcpy(data.get(), block->data.get(), kept);
    FillFresh(data.get() + kept, bytes - kept, zero);  // the room beyond the size is filled when it is used
    block->data = std::move(data);
    block->size = bytes;
    block->capacity = room;
    return hmem;
}

HGLOBAL GlobalFree(HGLOBAL hmem) { return Blocks().Remove(hmem) ? 0 : hmem; }

void* GlobalLock(HGLOBAL hmem) {
    Block* block = Blocks().Get(hmem);
    if (!block || !block->data) return nullptr;
    ++block->locks;
    return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL hmem) {
    Block* block = Blocks().Get(hmem);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0;
}

DWORD GlobalSize(HGLOBAL hmem) {
    Block* block = Blocks().Get(hmem);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL hmem) {
    Block* block = Blocks().Get(hmem);
    if (!block) return 0;
    UINT flags = UINT(block->locks > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : block->locks);
    flags |= block->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_NOT_BANKED);
    if (!block->data) flags |= GMEM_DISCARDED;
    return flags;
}

HGLOBAL GlobalHandle(const void* p) {
    if (!p) return 0;
    const unsigned char* address = static_cast<const unsigned char*>(p);
    HGLOBAL found = 0;
    Blocks().ForEach([&](uint16_t handle, const Block& block) {
        const unsigned char* start = block.data.get();
        if (start && address >= start && address < start + block.size) found = handle;
    });
    return found;
}
