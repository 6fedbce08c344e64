// The memory block and the record array: allocation, the 16-bit size limit, and what happens when the
// platform has no memory to give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform_spy.h"
#include "prefix_test.h"
#include "wndmem.h"

namespace {

using MemoryTest = PrefixTest;

// Checks two layers: GLOBALMEMORY_CLASS, which owns one global block, and GLOBALSTRUCT_CLASS,
// which keeps fixed-size records in such a block along with a length, a current record and a
// nested lock count. State is read both from the object and from the platform (GlobalSize,
// GlobalFlags), so the two must agree. The failure tests set a spy flag around the calls under
// test, clear it, and then check what is left. Record pointers are used between LockUp and
// LockDown.
TEST_F(MemoryTest, BlockIsZeroFilledAndKeepsItsAddressWhenUnlocked) {
    GLOBALMEMORY_CLASS block;
    ASSERT_TRUE(block.Alloc(300));
    EXPECT_EQ(block.Getnum(), 300u);
    EXPECT_EQ(GlobalSize(block.Gethmem()), 300u);
    block.Lock();
    char* p = block.Getp_mem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 300), std::string(300, '\0'));
    // The low byte of GlobalFlags is the platform's lock count.
    EXPECT_EQ(GlobalFlags(block.Gethmem()) & 0xFF, 1u);
    block.Unlock();
    EXPECT_EQ(GlobalFlags(block.Gethmem()) & 0xFF, 0u);
    EXPECT_EQ(block.Getp_mem(), p);

    const HGLOBAL handle = block.Gethmem();
    block.Free();
    EXPECT_EQ(block.Gethmem(), 0);
    EXPECT_EQ(block.Getp_mem(), nullptr);
    EXPECT_EQ(block.Getnum(), 0u);
    EXPECT_EQ(GlobalLock(handle), nullptr);  // the block is gone
}

TEST_F(MemoryTest, BlockThatCannotBeHadLeavesNone) {
    GLOBALMEMORY_CLASS block;
    ASSERT_TRUE(block.Alloc(16));
    spy::fail_global_alloc = true;
    // The old 16-byte block is given up even though the new one cannot be had, so a caller has
    // nothing to fall back on.
    EXPECT_FALSE(block.Alloc(32));
    spy::fail_global_alloc = false;
    EXPECT_EQ(block.Gethmem(), 0);
    EXPECT_EQ(block.Getnum(), 0u);
    block.Lock();
    EXPECT_EQ(block.Getp_mem(), nullptr);
}

TEST_F(MemoryTest, DestructionFreesTheBlock) {
    HGLOBAL handle;
    {
        GLOBALMEMORY_CLASS block;
        ASSERT_TRUE(block.Alloc(10));
        handle = block.Gethmem();
    }
    EXPECT_EQ(GlobalLock(handle), nullptr);
}

// The largest array whose bytes 16-bit offsets reach: 65,535 / size records.
TEST_F(MemoryTest, ArraysStopAtSixtyFourKilobytes) {
    // For 98-byte records, 668 * 98 = 65,464 bytes fit, while 669 * 98 = 65,562 do not.
    const struct {
        int16_t size;
        WORD most;
    } cases[] = {{98, 668}, {1000, 65}, {30000, 2}, {32767, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("record size " + std::to_string(c.size));
        GLOBALSTRUCT_CLASS array(c.size);
        for (WORD n = 0; n < c.most; n++) ASSERT_TRUE(array.Add()) << "record " << n;
        // Locked here so that the refused calls can be seen to leave the lock count and the base
        // address alone.
        array.LockUp();
        const char* base = array.Getp_mem();
        EXPECT_FALSE(array.Add());
        EXPECT_FALSE(array.Insert(0));
        EXPECT_EQ(array.Getlen(), c.most);
        EXPECT_EQ(array.Getpnt(), c.most - 1);
        EXPECT_EQ(array.Getlck(), 1);
        EXPECT_EQ(array.Getp_mem(), base);
        EXPECT_EQ(GlobalSize(array.Gethmem()), DWORD(c.most) * WORD(c.size));
        array.LockDown();

        // Unlike a refused Add, a refused Alloc drops the records already held, leaving length 0
        // and no block.
        EXPECT_FALSE(array.Alloc(int16_t(c.most + 1)));
        EXPECT_EQ(array.Getlen(), 0);
        EXPECT_EQ(array.Gethmem(), 0);
        EXPECT_TRUE(array.Alloc(int16_t(c.most)));
        EXPECT_EQ(array.Getlen(), c.most);
    }
}

TEST_F(MemoryTest, RecordsOfNoSizeAreRefused) {
    for (int16_t size : {int16_t(0), int16_t(-5)}) {
        GLOBALSTRUCT_CLASS array(size);
        EXPECT_FALSE(array.Add()) << size;
        EXPECT_FALSE(array.Insert(0)) << size;
        EXPECT_FALSE(array.Alloc(3)) << size;
        // An empty list needs no block, so a count of 0 succeeds even where the record size is
        // refused.
        EXPECT_TRUE(array.Alloc(0)) << size;
        EXPECT_EQ(array.Getlen(), 0) << size;
        EXPECT_EQ(array.Gethmem(), 0) << size;
    }
}

// A list of three tagged records; the tests fail the platform's memory calls in the middle of it.
class ThreeRecords : public PrefixTest {
protected:
    static constexpr int16_t kSize = 98;

    void SetUp() override {
        PrefixTest::SetUp();
        for (char tag : std::string("ABC")) {
            ASSERT_TRUE(array.Add());
            array.LockUp();
            // Add makes the new record the current one, which is the record Getp_struct() returns
            // when given no index.
            std::memset(array.Getp_struct(), tag, kSize);
            array.LockDown();
        }
    }
    void TearDown() override {
        // The flags are globals shared with the other tests, so they are cleared here in case a
        // test ends before doing so itself.
        spy::fail_global_alloc = spy::fail_global_realloc = false;
        PrefixTest::TearDown();
    }
    // The records as tags: each must be kSize copies of one byte ('0' for zeros).
    std::string Tags() {
        std::string tags;
        array.LockUp();
        for (int16_t i = 0; i < int16_t(array.Getlen()); i++) {
            const char* record = array.Getp_struct(i);
            const char tag = record[0];
            EXPECT_EQ(std::string(record, kSize), std::string(kSize, tag)) << "record " << i;
            tags += tag ? tag : '0';
        }
        array.LockDown();
        return tags;
    }
    void Lock(int depth) {
        for (int i = 0; i < depth; i++) array.LockUp();
    }
    // The state a failed call must leave: as on entry.
    void ExpectAsOnEntry(int depth, WORD pnt) {
        EXPECT_EQ(array.Getlck(), depth);
        // At depth 2 the platform still counts one lock: the array locks the block once and counts
        // the nesting itself.
        EXPECT_EQ(GlobalFlags(array.Gethmem()) & 0xFF, depth ? 1u : 0u);
        EXPECT_EQ(array.Getpnt(), pnt);
        EXPECT_EQ(GlobalSize(array.Gethmem()), 3u * kSize);
        if (depth) {
            EXPECT_EQ(array.Getp_struct(), array.Getp_mem() + pnt * kSize);
        }
        // Undoes the test's own Lock(depth), so that Tags starts from an unlocked array.
        for (int i = 0; i < depth; i++) array.LockDown();
        EXPECT_EQ(Tags(), "ABC");
    }

    GLOBALSTRUCT_CLASS array{kSize};
};

// The same at lock depth 0, 1 and 2.
class ArrayFailureTest : public ThreeRecords, public ::testing::WithParamInterface<int> {};

TEST_P(ArrayFailureTest, AddWithoutMemoryChangesNothing) {
    const int depth = GetParam();
    // After three Adds the current record is 2. Moving it to 1 lets the check tell an untouched
    // position from one set to the last record.
    array.Setpnt(1);
    Lock(depth);
    spy::fail_global_realloc = true;
    EXPECT_FALSE(array.Add());
    spy::fail_global_realloc = false;
    ExpectAsOnEntry(depth, 1);
}

TEST_P(ArrayFailureTest, InsertWithoutMemoryChangesNothing) {
    const int depth = GetParam();
    array.Setpnt(2);
    Lock(depth);
    spy::fail_global_realloc = true;
    EXPECT_FALSE(array.Insert(0));
    spy::fail_global_realloc = false;
    ExpectAsOnEntry(depth, 2);
}

TEST_P(ArrayFailureTest, DeleteWhoseShrinkFailsStillRemovesTheRecord) {
    const int depth = GetParam();
    Lock(depth);
    spy::fail_global_realloc = true;
    // Removing the record does not depend on the resize: a failed shrink just leaves 98 spare
    // bytes at the end of the block, and the call still reports success.
    EXPECT_TRUE(array.Delete(0));
    spy::fail_global_realloc = false;
    EXPECT_EQ(array.Getlck(), depth);
    EXPECT_EQ(GlobalFlags(array.Gethmem()) & 0xFF, depth ? 1u : 0u);
    EXPECT_EQ(array.Getlen(), 2);
    for (int i = 0; i < depth; i++) array.LockDown();
    EXPECT_EQ(Tags(), "BC");
    // The next resize brings the block back to the records it holds.
    EXPECT_TRUE(array.Add());
    EXPECT_EQ(GlobalSize(array.Gethmem()), 3u * kSize);
    // The third place was in use before the delete and the block never shrank, so the '0' shows
    // that Add clears the record it hands out.
    EXPECT_EQ(Tags(), "BC0");
}

TEST_F(ThreeRecords, AllocWithoutMemoryLeavesTheEmptyList) {
    spy::fail_global_alloc = true;
    EXPECT_FALSE(array.Alloc(5));
    spy::fail_global_alloc = false;
    EXPECT_EQ(array.Getlen(), 0);
    EXPECT_EQ(array.Gethmem(), 0);
    EXPECT_EQ(array.Getpnt(), 0);
    // With no block there is nothing to lock, so the count has to stay at 0.
    array.LockUp();
    EXPECT_EQ(array.Getlck(), 0);
    EXPECT_EQ(array.Getp_struct(), nullptr);
    // The empty list takes records again once memory comes back.
    EXPECT_TRUE(array.Add());
    EXPECT_EQ(Tags(), "0");
}

TEST_F(MemoryTest, FirstRecordWithoutMemoryLeavesTheEmptyList) {
    GLOBALSTRUCT_CLASS array(98);
    spy::fail_global_alloc = true;
    // The first record is obtained with GlobalAlloc, not GlobalReAlloc, so this is the flag that
    // reaches it.
    EXPECT_FALSE(array.Add());
    EXPECT_FALSE(array.Insert(0));
    spy::fail_global_alloc = false;
    EXPECT_EQ(array.Getlen(), 0);
    EXPECT_EQ(array.Gethmem(), 0);
    EXPECT_EQ(array.Getpnt(), 0);
}

INSTANTIATE_TEST_SUITE_P(LockDepths, ArrayFailureTest, ::testing::Values(0, 1, 2));

}  // namespace
