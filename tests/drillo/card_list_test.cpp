// The card list: the cursor, lock-depth and layout rules of Add, Insert and Delete, indexed access,
// Alloc and Free, and the card field accessors.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "drilloc.h"
#include "prefix_test.h"

namespace {

const int kCard = 98;

// Every byte of a tagged card derives from its tag and position, so a misplaced or half-moved record
// shows; tag 0 stands for the zero-filled card.
char CardByte(char tag, int k) { return tag ? char(tag + k * 3) : 0; }

class CardListTest : public PrefixTest {
protected:
    // Builds the list from tags ('0' is a zero card).
    void Build(const std::string& tags) {
        for (char tag : tags) {
            ASSERT_TRUE(list.Add());
            list.LockUp();
            char* record = list.Getp_struct();
            ASSERT_NE(record, nullptr);
            for (int k = 0; k < kCard; k++) record[k] = CardByte(tag == '0' ? 0 : tag, k);
            list.LockDown();
        }
    }
    // The list's cards as tags, each checked byte for byte; "?" for a card that matches no tag.
    std::string Tags() {
        std::string tags;
        list.LockUp();
        for (int16_t i = 0; i < int16_t(list.Getlen()); i++) {
            const char* record = list.Getp_struct(i);
            char tag = record[0];
            for (int k = 0; k < kCard; k++) {
                if (record[k] != CardByte(tag, k)) tag = '?';
            }
            tags += tag ? tag : '0';
        }
        list.LockDown();
        return tags;
    }

    CARD_CLASS list;
};

TEST(CardLayout, GlobalCardListStartsEmpty) {
    EXPECT_EQ(card.Getlen(), 0);
    EXPECT_EQ(card.Getpnt(), 0);
    EXPECT_EQ(card.Getlck(), 0);
    EXPECT_EQ(card.Getsze(), kCard);
    EXPECT_EQ(card.Gethmem(), 0);
}

TEST_F(CardListTest, FreshListLocksToNothing) {
    list.LockUp();
    EXPECT_EQ(list.Getlck(), 0);
    EXPECT_EQ(list.Getp_struct(), nullptr);
    EXPECT_EQ(list.Getfronttext(), nullptr);
    EXPECT_EQ(list.Getfrontcolor(), 0);
    list.LockDown();
    EXPECT_EQ(list.Getlck(), 0);
}

enum class Op { Add, Insert, Delete };

struct EditCase {
    const char* name;
    const char* before;
    Op op;
    int16_t index;
    const char* after;
    WORD pnt;
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEditCases[] = {
    {"AddToEmpty", "", Op::Add, 0, "0", 0},
    {"Add", "ABC", Op::Add, 0, "ABC0", 3},
    {"InsertInside", "ABC", Op::Insert, 1, "A0BC", 1},
    {"InsertFirst", "A", Op::Insert, 0, "0A", 0},
    {"InsertAtEnd", "AB", Op::Insert, 2, "AB0", 2},
    {"DeleteInside", "ABCD", Op::Delete, 1, "ACD", 1},
    {"DeleteFirst", "ABCD", Op::Delete, 0, "BCD", 0},
    {"DeleteLastLeavesCursorPastTheEnd", "ABCD", Op::Delete, 3, "ABC", 3},
    {"DeleteOnly", "A", Op::Delete, 0, "", 0},
};

// Each edit at lock depth 0, 1 and 2.
class CardEditTest : public CardListTest, public ::testing::WithParamInterface<std::tuple<EditCase, int>> {};

TEST_P(CardEditTest, KeepsOrderCursorAndLockDepth) {
    const EditCase& c = std::get<0>(GetParam());
    const int depth = std::get<1>(GetParam());
    Build(c.before);
    list.Setpnt(0);
    for (int i = 0; i < depth; i++) list.LockUp();
    // Locking an empty list holds nothing; emptying a list unlocks it.
    const bool held = *c.before && *c.after;
    const WORD depth_after = held ? WORD(depth) : 0;

    BOOL done = 0;
    switch (c.op) {
    case Op::Add: done = list.Add(); break;
    case Op::Insert: done = list.Insert(c.index); break;
    case Op::Delete: done = list.Delete(c.index); break;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(list.Getpnt(), c.pnt);
    EXPECT_EQ(list.Getlen(), std::strlen(c.after));
    EXPECT_EQ(list.Getlck(), depth_after);
    if (*c.after) {
        EXPECT_EQ(GlobalSize(list.Gethmem()), std::strlen(c.after) * kCard);
        EXPECT_EQ(GlobalFlags(list.Gethmem()) & 0xFF, depth_after ? 1u : 0u);
    } else {
        EXPECT_EQ(list.Gethmem(), 0);
    }
    if (depth_after && c.pnt < list.Getlen()) {
        // Still locked: the current record is addressable at once, without a new LockUp.
        EXPECT_EQ(list.Getp_struct(), list.Getp_mem() + c.pnt * kCard);
        EXPECT_EQ(GlobalHandle(list.Getp_mem()), list.Gethmem());
    }
    for (int i = 0; i < depth_after; i++) list.LockDown();
    EXPECT_EQ(Tags(), c.after);
    EXPECT_EQ(list.Getlck(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, CardEditTest,
                         ::testing::Combine(::testing::ValuesIn(kEditCases), ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<CardEditTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_Depth" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(CardListTest, IndexesOutsideTheListAreRefused) {
    Build("ABC");
    list.Setpnt(1);
    const struct {
        Op op;
        int16_t index;
    } cases[] = {{Op::Delete, -1}, {Op::Delete, 3}, {Op::Insert, -1}, {Op::Insert, 4}};
    for (const auto& c : cases) {
        EXPECT_FALSE(c.op == Op::Delete ? list.Delete(c.index) : list.Insert(c.index)) << c.index;
        EXPECT_EQ(list.Getpnt(), 1);
    }
    EXPECT_EQ(Tags(), "ABC");
}

TEST_F(CardListTest, IndexedAccessLeavesTheCursor) {
    Build("ABC");
    list.Setpnt(0);
    list.LockUp();
    std::strcpy(list.Getbacktext(), "zero");
    std::strcpy(list.Getbacktext(2), "two");
    EXPECT_STREQ(list.Getbacktext(2), "two");
    EXPECT_EQ(list.Getp_struct(), list.Getp_mem() + 2 * kCard);
    EXPECT_EQ(list.Getpnt(), 0);
    list.LockDown();
    // The next LockUp addresses the cursor's record again.
    list.LockUp();
    EXPECT_STREQ(list.Getbacktext(), "zero");
    EXPECT_EQ(list.Getbacktext(3), nullptr);
    list.LockDown();
    // Unlocked, no record is addressed by index.
    EXPECT_EQ(list.Getbacktext(1), nullptr);
}

TEST_F(CardListTest, AllocReplacesTheCardsAndFreeEmpties) {
    Build("ABC");
    list.Setpnt(2);
    ASSERT_TRUE(list.Alloc(5));
    EXPECT_EQ(list.Getlen(), 5);
    EXPECT_EQ(list.Getpnt(), 2);
    EXPECT_EQ(GlobalSize(list.Gethmem()), 5u * kCard);
    EXPECT_EQ(Tags(), "00000");
    list.Free();
    EXPECT_EQ(list.Getlen(), 0);
    EXPECT_EQ(list.Getpnt(), 0);
    EXPECT_EQ(list.Getlck(), 0);
    EXPECT_EQ(list.Gethmem(), 0);
    EXPECT_EQ(list.Getp_struct(), nullptr);
}

TEST_F(CardListTest, TheSixHundredSixtyNinthCardIsRefused) {
    for (int locked = 0; locked < 2; locked++) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        list.Free();
        for (int n = 0; n < 667; n++) ASSERT_TRUE(list.Add());
        Build("Z");  // card 668
        list.Setpnt(5);
        if (locked) list.LockUp();
        EXPECT_FALSE(list.Add());
        EXPECT_FALSE(list.Insert(0));
        EXPECT_EQ(list.Getlen(), 668);
        EXPECT_EQ(list.Getpnt(), 5);
        EXPECT_EQ(list.Getlck(), locked);
        if (locked) list.LockDown();
        EXPECT_EQ(GlobalSize(list.Gethmem()), 65464u);
        EXPECT_EQ(Tags(), std::string(667, '0') + "Z");
    }
}

TEST_F(CardListTest, FieldsOfTheCurrentCard) {
    Build("00");
    list.Setpnt(1);
    list.LockUp();
    list.Setfrontcolor(0x1234);  // the low byte is kept
    list.Setbackcolor(-1);
    list.Setfrontflag(6);  // any nonzero value is the italics flag 1
    list.Setbackflag(0);
    std::strcpy(list.Getfronttext(), "uno");
    std::strcpy(list.Getbackwav(), "ONE.WAV");
    const CARD_CLASS::CARD_STRUCT* record = list.Getcard();
    EXPECT_EQ(record->frontcolor, 0x34);
    EXPECT_EQ(record->backcolor, 0xFF);
    EXPECT_EQ(record->frontflag, 1);
    EXPECT_EQ(record->backflag, 0);
    EXPECT_EQ(list.GetfrontITALICS(), 1);
    EXPECT_EQ(list.GetbackITALICS(), 0);
    EXPECT_EQ(list.Getfrontcolor(1), 0x34);
    EXPECT_EQ(list.Getfrontcolor(0), 0);
    EXPECT_STREQ(list.Getfronttext(1), "uno");
    EXPECT_STREQ(list.Getbackwav(1), "ONE.WAV");
    EXPECT_EQ(list.Getfrontflag(0), 0);
    list.LockDown();
    // The bytes sit at the record's file offsets.
    list.LockUp();
    const char* bytes = list.Getp_struct(1);
    EXPECT_EQ(BYTE(bytes[0]), 0x34);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_STREQ(bytes + 2, "uno");
    EXPECT_EQ(BYTE(bytes[49]), 0xFF);
    EXPECT_STREQ(bytes + 85, "ONE.WAV");
    list.LockDown();
}

}  // namespace
