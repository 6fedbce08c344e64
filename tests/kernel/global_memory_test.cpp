/*
 * Checks global memory blocks through their handles: the sizes and flags reported, how locks
 * count, when a block may move, and what remains of a discarded or freed one. The tests go from
 * handle to address with GlobalLock and back with GlobalHandle. The handle outlives a reallocation
 * but the address may not, so tests that resize a block and then look at its memory lock it again
 * first.
 */
#include <cstring>
#include <vector>

#include "prefix_test.h"

class GlobalMemoryTest : public PrefixTest {};

TEST_F(GlobalMemoryTest, AllocationsByFlags) {
    struct Case {
        UINT flags;
        DWORD bytes;
        // Where false, the contents are not looked at, since without GMEM_ZEROINIT a new block may
        // hold anything.
        bool zeroed;
        UINT kept_flags;  // what GlobalFlags reports besides the lock count
    };
    const Case cases[] = {
        {GMEM_FIXED, 16, false, 0},
        {GMEM_MOVEABLE | GMEM_ZEROINIT, 100, true, 0},
        {GHND | GMEM_DDESHARE, 2048, true, GMEM_DDESHARE},
        {GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_ZEROINIT, 1, true, GMEM_DISCARDABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HGLOBAL h = GlobalAlloc(c.flags, c.bytes);
        ASSERT_NE(h, 0);
        EXPECT_EQ(GlobalSize(h), c.bytes);
        EXPECT_EQ(GlobalFlags(h), c.kept_flags);
        unsigned char* p = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        // Even a fixed block's handle is not its address, unlike in Win32, so the address has to
        // come from GlobalLock.
        EXPECT_NE(reinterpret_cast<uintptr_t>(p), uintptr_t(h));
        if (c.zeroed) {
            EXPECT_EQ(std::vector<unsigned char>(p, p + c.bytes), std::vector<unsigned char>(c.bytes, 0));
        }
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
        EXPECT_EQ(GlobalHandle(p), h);
        // An address inside the block leads back to the handle too, here that of its last byte.
        EXPECT_EQ(GlobalHandle(p + c.bytes - 1), h);
        // False here means that no lock is left, not that the call failed.
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalFree(h), 0);
    }
}

TEST_F(GlobalMemoryTest, AbsurdSizesAndStaleHandlesFail) {
    // Adding a header of 16 bytes to this size would wrap to 15 in 32 bits, a request that could
    // succeed.
    EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFF), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalReAlloc(h, 0x7FFFFFFF, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 10u);  // a failed reallocation keeps the block
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), 0);
    // GlobalFree gives 0 for success and hands the handle back for failure.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(0), nullptr);
    int outside = 0;
    EXPECT_EQ(GlobalHandle(&outside), 0);
}

TEST_F(GlobalMemoryTest, LockCountsNest) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    void* first = GlobalLock(h);
    void* second = GlobalLock(h);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    // True while a lock remains: the count goes 2, 1, 0, and the extra unlock below leaves it at
    // 0.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));  // no lock left to release
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(h);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsContentsAndZeroFillsGrowth) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    unsigned char* p = static_cast<unsigned char*>(GlobalLock(h));
    memcpy(p, "\x01\x02\x03\x04", 4);
    GlobalUnlock(h);
    for (DWORD size : {DWORD(9), DWORD(3000), DWORD(70000)}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
        EXPECT_EQ(GlobalSize(h), size);
        p = static_cast<unsigned char*>(GlobalLock(h));
        EXPECT_EQ(memcmp(p, "\x01\x02\x03\x04", 4), 0);
        EXPECT_EQ(std::vector<unsigned char>(p + 4, p + size), std::vector<unsigned char>(size - 4, 0));
        memset(p + 4, 0x55, size - 4);  // the next growth must zero fresh bytes, not reuse these
        GlobalUnlock(h);
        // Back to 4 bytes, so that each size in turn is a growth and the 0x55 bytes lie past the
        // end.
        ASSERT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), h);
    }
    GlobalFree(h);
}

#ifndef NDEBUG
TEST_F(GlobalMemoryTest, DebugBuildsMoveTheBlockOnEveryReAlloc) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    void* before = GlobalLock(h);
    GlobalUnlock(h);
    // The same size, a smaller and a larger one: the address changes even where the block would
    // still fit, so a stale pointer shows up early.
    for (DWORD size : {DWORD(64), DWORD(32), DWORD(128)}) {
        ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE), h);
        void* after = GlobalLock(h);
        EXPECT_NE(after, before) << "size " << size;
        EXPECT_EQ(GlobalHandle(before), 0);  // the old address belongs to no block now
        GlobalUnlock(h);
        before = after;
    }
    GlobalFree(h);
}
#endif

TEST_F(GlobalMemoryTest, LockedOrFixedBlockMovesOnlyWhenAllowed) {
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalReAlloc(fixed, 4096, 0), 0);  // must move to grow, and may not
    EXPECT_EQ(GlobalSize(fixed), 16u);
    // Here GMEM_MOVEABLE is leave to move for this call, and a fixed block can use it too.
    EXPECT_EQ(GlobalReAlloc(fixed, 4096, GMEM_MOVEABLE), fixed);
    EXPECT_EQ(GlobalSize(fixed), 4096u);
    GlobalFree(fixed);

    HGLOBAL locked = GlobalAlloc(GHND, 16);
    void* p = GlobalLock(locked);
    EXPECT_EQ(GlobalReAlloc(locked, 4096, 0), 0);
    EXPECT_EQ(GlobalReAlloc(locked, 8, 0), locked);  // shrinking stays in place
    EXPECT_EQ(GlobalLock(locked), p);
    GlobalFree(locked);
}

TEST_F(GlobalMemoryTest, ModifyChangesFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GHND, 32);
    void* p = GlobalLock(h);
    GlobalUnlock(h);
    // With GMEM_MODIFY the size is ignored: 999 leaves 32 bytes, and the 0 further down discards
    // nothing.
    EXPECT_EQ(GlobalReAlloc(h, 999, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalSize(h), 32u);
    EXPECT_EQ(GlobalFlags(h), UINT(GMEM_DISCARDABLE));
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    // The flags are replaced, not added to, so leaving GMEM_DISCARDABLE out clears it.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
    EXPECT_EQ(GlobalFlags(h), 0u);
    GlobalFree(h);
}

TEST_F(GlobalMemoryTest, DiscardedBlockKeepsItsHandle) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 32);
    GlobalLock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), 0);  // not while locked
    GlobalUnlock(h);
    // Size 0 with GMEM_MOVEABLE gives up the memory but keeps the handle, which the later call
    // with 10 bytes makes usable again.
    ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalFree(h);
}
