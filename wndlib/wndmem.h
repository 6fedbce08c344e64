// Movable global memory blocks and growable arrays of fixed-size records kept in one.
#pragma once

#include "win16.h"

// One movable block of global memory. Its address is known only while it is locked; p_mem keeps the
// last address after unlocking, so it must be refreshed by the next Lock.
class GLOBALMEMORY_CLASS {
public:
    HGLOBAL hmem;
    char* p_mem;
    DWORD num;  // bytes asked for by the last Alloc; the record array resizes without updating it

    GLOBALMEMORY_CLASS() : hmem(0), p_mem(0), num(0) {}
    GLOBALMEMORY_CLASS(const GLOBALMEMORY_CLASS&) = delete;
    GLOBALMEMORY_CLASS& operator=(const GLOBALMEMORY_CLASS&) = delete;
    ~GLOBALMEMORY_CLASS() { Free(); }

    // Nonzero when the zero-filled block was obtained; 0 leaves no block.
    BOOL Alloc(DWORD size) {
        Free();
        hmem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        num = hmem ? size : 0;
        return hmem != 0;
    }
    void Lock() {
        if (hmem) p_mem = (char*)GlobalLock(hmem);
    }
    void Unlock() {
        if (hmem) GlobalUnlock(hmem);
    }
    void Free() {
        if (hmem) {
            GlobalFree(hmem);
            hmem = 0;
        }
        p_mem = 0;
        num = 0;
    }
    char* Getp_mem() { return p_mem; }
    HGLOBAL Gethmem() { return hmem; }
    DWORD Getnum() { return num; }
};

// An array of sze-byte records, contiguous in one block, with a cursor (pnt), a count (len) and a
// lock depth (lck): only the outermost LockUp/LockDown touch the platform. All offsets are 16-bit,
// so the array never holds more than 65,535 bytes.
class GLOBALSTRUCT_CLASS : public virtual GLOBALMEMORY_CLASS {
public:
    char* p_struct;  // the current record while the block is locked; 0 when none is addressable
    WORD pnt;
    WORD len;
    WORD lck;
    WORD sze;
    WORD tmp;  // the lock depth held across a reallocation

    // A size below 1 makes an array that takes no records.
    explicit GLOBALSTRUCT_CLASS(int16_t size)
        : p_struct(0), pnt(0), len(0), lck(0), sze(size > 0 ? WORD(size) : 0), tmp(0) {}

    void LockUp() {
        if (!hmem) {
            lck = 0;
        } else {
            if (lck == 0) p_mem = (char*)GlobalLock(hmem);
            lck++;
        }
        p_struct = Record(pnt);
    }
    void LockDown() {
        if (!hmem) {
            lck = 0;
            return;
        }
        if (lck > 0 && --lck == 0) GlobalUnlock(hmem);
    }

    // n zero-filled records replace the old ones; the cursor and the lock depth are kept. Nonzero on
    // success; on failure (no memory, more than 16-bit offsets can address) the list is empty.
    BOOL Alloc(int16_t n);
    void Free() {
        GLOBALMEMORY_CLASS::Free();
        p_struct = 0;
        lck = len = pnt = 0;
    }
    // Appends a zero-filled record and makes it current. Returns 1, or 0 with the list exactly as it
    // was when the record would not fit 16-bit offsets or no memory could be had.
    BOOL Add();
    // A zero-filled record at i (0 <= i <= len) becomes current; results as Add.
    BOOL Insert(int16_t i);
    // Removes record i (0 <= i < len); the cursor stays at i. 0 for an index outside the list.
    BOOL Delete(int16_t i);

    void Setpnt(int16_t i) {
        pnt = WORD(i);
        if (p_mem) p_struct = Record(pnt);
    }
    WORD Getpnt() { return pnt; }
    WORD Getlen() { return len; }
    WORD Getlck() { return lck; }
    WORD Getsze() { return sze; }
    char* Getp_struct() { return p_struct; }
    // Addresses record i without moving the cursor; 0 when the list is not locked or i is outside it.
    char* Getp_struct(int16_t i) {
        p_struct = lck ? Record(WORD(i)) : 0;
        return p_struct;
    }

protected:
    // Address of record i from the last locked address, or 0 when there is none.
    char* Record(WORD i) {
        if (!p_mem || i >= len) return 0;
        return p_mem + WORD(i * sze);
    }
    BOOL Fits(DWORD count) const { return sze != 0 && count * sze <= 0xFFFFu; }
    // Unlocks the block for a resize, keeping the depth in tmp; Relock restores it.
    void UnlockForResize();
    void Relock();
};
