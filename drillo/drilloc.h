// The card list: the records of the drill, in one movable block of global memory.
#pragma once

#include <cstddef>

#include "wndclass.h"

// Gives typed access to a list of fixed-size card records whose storage, locking and current
// position belong to the base class. A caller locks the list, selects a record, as CommandRun does
// with Setpnt, and then reads or writes its fields through the accessors. Text accessors return
// pointers into the block itself, so these hold only while it stays locked. The assertions at the
// end pin the record's layout, because the same bytes make up the card list file.
class CARD_CLASS : public GLOBALSTRUCT_CLASS {
public:
#pragma pack(push, 1)
    // One card, front fields first; also the record of the card list file, byte for byte.
    struct CARD_STRUCT {
        BYTE frontcolor;  // index into cardcolors
        BYTE frontflag;   // bit 0: italics
        // Room for 20 characters and the terminating zero; the file name fields below hold 12 and
        // the zero.
        char fronttext[21];
        char frontbmp[13];
        char frontwav[13];
        // The back repeats the front's layout 49 bytes further on: 1 + 1 + 21 + 13 + 13 = 49.
        BYTE backcolor;
        BYTE backflag;
        char backtext[21];
        char backbmp[13];
        char backwav[13];
    };
#pragma pack(pop)
    typedef CARD_STRUCT* LPCARDSTRUCT;

    // The base class learns the record size only from here.
    CARD_CLASS() : GLOBALSTRUCT_CLASS(int16_t(sizeof(CARD_STRUCT))) {}

    // The qualified name reaches the base method; without it the call would recurse.
    void LockUp() { GLOBALSTRUCT_CLASS::LockUp(); }
    void LockDown() { GLOBALSTRUCT_CLASS::LockDown(); }

    // Fields of the current record (p_struct). With no current record the getters give 0 and the
    // setters do nothing.
    BYTE Getfrontcolor() { return Current() ? Current()->frontcolor : 0; }
    BYTE Getfrontflag() { return Current() ? Current()->frontflag : 0; }
    BYTE Getbackcolor() { return Current() ? Current()->backcolor : 0; }
    BYTE Getbackflag() { return Current() ? Current()->backflag : 0; }
    // Keeps the low eight bits only, so 256 would be stored as 0.
    void Setfrontcolor(int16_t value) {
        if (Current()) Current()->frontcolor = BYTE(value);
    }
    void Setbackcolor(int16_t value) {
        if (Current()) Current()->backcolor = BYTE(value);
    }
    // Any nonzero value is stored as 1, so passing 2 also turns italics on.
    void Setfrontflag(int16_t value) {
        if (Current()) Current()->frontflag = value ? 1 : 0;
    }
    void Setbackflag(int16_t value) {
        if (Current()) Current()->backflag = value ? 1 : 0;
    }
    // Masked because a record read from a file may carry other bits, though the setters store only
    // 0 or 1.
    int GetfrontITALICS() { return Getfrontflag() & 1; }
    int GetbackITALICS() { return Getbackflag() & 1; }
    // Null without a current record, which differs from an empty text. Writing through the pointer
    // changes the card and must stay within the field's 21 bytes.
    LPSTR Getfronttext() { return Current() ? Current()->fronttext : 0; }
    LPSTR Getfrontbmp() { return Current() ? Current()->frontbmp : 0; }
    LPSTR Getfrontwav() { return Current() ? Current()->frontwav : 0; }
    LPSTR Getbacktext() { return Current() ? Current()->backtext : 0; }
    LPSTR Getbackbmp() { return Current() ? Current()->backbmp : 0; }
    LPSTR Getbackwav() { return Current() ? Current()->backwav : 0; }

    // The same fields of record i, addressed without moving the cursor (the list must be locked).
    BYTE Getfrontcolor(int16_t i) { return At(i) ? Getfrontcolor() : 0; }
    BYTE Getfrontflag(int16_t i) { return At(i) ? Getfrontflag() : 0; }
    BYTE Getbackcolor(int16_t i) { return At(i) ? Getbackcolor() : 0; }
    BYTE Getbackflag(int16_t i) { return At(i) ? Getbackflag() : 0; }
    // A missing record counts as not italic, since the flag getter gives 0 for it.
    int GetfrontITALICS(int16_t i) { return Getfrontflag(i) & 1; }
    int GetbackITALICS(int16_t i) { return Getbackflag(i) & 1; }
    LPSTR Getfronttext(int16_t i) { return At(i) ? Getfronttext() : 0; }
    LPSTR Getfrontbmp(int16_t i) { return At(i) ? Getfrontbmp() : 0; }
    LPSTR Getfrontwav(int16_t i) { return At(i) ? Getfrontwav() : 0; }
    LPSTR Getbacktext(int16_t i) { return At(i) ? Getbacktext() : 0; }
    LPSTR Getbackbmp(int16_t i) { return At(i) ? Getbackbmp() : 0; }
    LPSTR Getbackwav(int16_t i) { return At(i) ? Getbackwav() : 0; }

    // The record in place, not a copy, or null when none is current.
    LPCARDSTRUCT Getcard() { return Current(); }

private:
    LPCARDSTRUCT Current() { return (LPCARDSTRUCT)p_struct; }
    LPCARDSTRUCT At(int16_t i) { return (LPCARDSTRUCT)Getp_struct(i); }
};

// Two sides of 49 bytes. Changing a field's size would make existing card files unreadable.
static_assert(sizeof(CARD_CLASS::CARD_STRUCT) == 98, "a card is 98 bytes");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, frontcolor) == 0, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, frontflag) == 1, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, fronttext) == 2, "card layout");
// Each offset is the previous one plus that field's size: 2 + 21 = 23, then 23 + 13 = 36.
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, frontbmp) == 23, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, frontwav) == 36, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, backcolor) == 49, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, backflag) == 50, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, backtext) == 51, "card layout");
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, backbmp) == 72, "card layout");
// The last field ends the record: 85 + 13 = 98.
static_assert(offsetof(CARD_CLASS::CARD_STRUCT, backwav) == 85, "card layout");

// The program's one card list.
extern CARD_CLASS card;
