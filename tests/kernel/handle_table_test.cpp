/*
 * Checks that a handle leads to its object only while the object lives, and only in the table that
 * gave it out. Emplace returns a nonzero 16-bit handle, which Get, Remove and Take then accept or
 * refuse. A handle kept too long must give null, not whatever object came later.
 */
#include "kernel/handle_table.h"

#include <set>
#include <string>

#include "prefix_test.h"

using kernel::HandleTable;

class HandleTableTest : public PrefixTest {};

TEST_F(HandleTableTest, LiveHandlesFindTheirObjects) {
    HandleTable<std::string> table;
    uint16_t a = table.Emplace("a");
    uint16_t b = table.Emplace("b");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    ASSERT_NE(table.Get(a), nullptr);
    EXPECT_EQ(*table.Get(a), "a");
    EXPECT_EQ(*table.Get(b), "b");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Get(0), nullptr);
}

TEST_F(HandleTableTest, FreedHandleStaysStaleWhenItsSlotIsReused) {
    HandleTable<int> table;
    uint16_t first = table.Emplace(1);
    EXPECT_TRUE(table.Remove(first));
    EXPECT_EQ(table.Get(first), nullptr);
    EXPECT_FALSE(table.Remove(first));
    uint16_t second = table.Emplace(2);  // takes the freed slot
    // Were the handle only a slot number, both would be equal and the stale one would reach the
    // value 2.
    EXPECT_NE(second, first);
    EXPECT_EQ(table.Get(first), nullptr);
    ASSERT_NE(table.Get(second), nullptr);
    EXPECT_EQ(*table.Get(second), 2);
}

TEST_F(HandleTableTest, HandlesOfAnotherTableAreRefused) {
    HandleTable<int> windows;
    HandleTable<int> menus;
    uint16_t w = windows.Emplace(1);
    uint16_t m = menus.Emplace(2);
    // Each object is the first in its table, so a slot number alone could not tell the two handles
    // apart.
    EXPECT_EQ(menus.Get(w), nullptr);
    EXPECT_EQ(windows.Get(m), nullptr);
    EXPECT_FALSE(menus.Remove(w));
    EXPECT_NE(windows.Get(w), nullptr);
}

TEST_F(HandleTableTest, ManyObjectsGetDistinctHandlesAndTakeGivesTheObjectBack) {
    HandleTable<int> table;
    std::set<uint16_t> seen;
    for (int i = 0; i < 1000; ++i) {
        uint16_t h = table.Emplace(i);
        ASSERT_NE(h, 0);
        EXPECT_TRUE(seen.insert(h).second);
    }
    int sum = 0;
    table.ForEach([&](uint16_t, const int& v) { sum += v; });
    EXPECT_EQ(sum, 999 * 1000 / 2);
    uint16_t some = *seen.begin();
    int expected = *table.Get(some);
    // Take moves ownership to the caller, so the object outlives its entry in the table.
    std::unique_ptr<int> taken = table.Take(some);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, expected);
    EXPECT_EQ(table.Get(some), nullptr);
    EXPECT_EQ(table.Size(), 999u);
}

TEST_F(HandleTableTest, ShortLivedTablesDoNotUseUpTheOwners) {
    uint16_t old_handle = 0;
    for (int i = 0; i < 1000; ++i) {
        HandleTable<int> table;
        uint16_t h = table.Emplace(i);
        ASSERT_NE(h, 0) << "table " << i;
        // On the first pass old_handle is 0, which is refused as well; later it comes from the
        // table destroyed one pass before.
        EXPECT_EQ(table.Get(old_handle), nullptr);  // a handle of a destroyed table means nothing
        old_handle = h;
    }
}
