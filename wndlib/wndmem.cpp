// The record array's operations that resize its block.
#include "wndmem.h"

#include <cstring>

namespace {
const UINT kResizeFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
}

void GLOBALSTRUCT_CLASS::UnlockForResize() {
    // A locked block cannot move, so the resize happens unlocked; the depth comes back in Relock.
    tmp = lck;
    if (lck) {
        GlobalUnlock(hmem);
        lck = 0;
    }
}

void GLOBALSTRUCT_CLASS::Relock() {
    if (tmp) p_mem = (char*)GlobalLock(hmem);
    lck = tmp;
}

BOOL GLOBALSTRUCT_CLASS::Alloc(int16_t n) {
    if (n == 0) {
        Free();
        return 1;
    }
    if (n < 0 || !Fits(WORD(n))) {
        Free();
        return 0;
    }
    if (!GLOBALMEMORY_CLASS::Alloc(DWORD(WORD(n)) * sze)) {
        Free();
        return 0;
    }
    len = WORD(n);
    p_struct = 0;
    return 1;
}

BOOL GLOBALSTRUCT_CLASS::Add() {
    if (!Fits(DWORD(len) + 1)) return 0;
    if (!hmem) {
        HGLOBAL block = GlobalAlloc(kResizeFlags, sze);
        if (!block) return 0;
        hmem = block;
        p_mem = 0;
        p_struct = 0;
        lck = 0;
        len = 1;
        pnt = 0;
        return 1;
    }
    const long offset = (p_struct && p_mem) ? long(p_struct - p_mem) : -1;
    UnlockForResize();
    HGLOBAL block = GlobalReAlloc(hmem, DWORD(len + 1) * sze, kResizeFlags);
    if (!block) {
        // The old block is untouched: relock it as it was and point where the caller pointed.
        Relock();
        if (tmp && offset >= 0) p_struct = p_mem ? p_mem + offset : 0;
        return 0;
    }
    hmem = block;
    pnt = len;
    len++;
    LockUp();
    if (p_struct) std::memset(p_struct, 0, sze);
    LockDown();
    Relock();
    if (tmp) p_struct = Record(pnt);
    return 1;
}

BOOL GLOBALSTRUCT_CLASS::Insert(int16_t i) {
    if (i < 0 || WORD(i) > len) return 0;
    const WORD oldlen = len;
    if (!Add()) return 0;
    if (WORD(i) < oldlen) {
        LockUp();
        if (p_mem) {
            char* at = p_mem + WORD(i * sze);
            std::memmove(at + sze, at, size_t(oldlen - i) * sze);
            std::memset(at, 0, sze);
        }
        LockDown();
    }
    Setpnt(i);
    return 1;
}

BOOL GLOBALSTRUCT_CLASS::Delete(int16_t i) {
    if (i < 0 || WORD(i) >= len) return 0;
    pnt = WORD(i);
    len--;
    if (len == 0) {
        Free();
        return 1;
    }
    if (WORD(i) < len) {
        LockUp();
        if (p_mem) {
            char* at = p_mem + WORD(i * sze);
            std::memmove(at, at + sze, size_t(len - i) * sze);
        }
        LockDown();
    }
    UnlockForResize();
    HGLOBAL block = GlobalReAlloc(hmem, DWORD(len) * sze, kResizeFlags);
    if (block) {
        hmem = block;
    } else {
        // The block keeps its old size: clear the record that no longer belongs to the list.
        char* base = (char*)GlobalLock(hmem);
        if (base) std::memset(base + WORD(len * sze), 0, sze);
        GlobalUnlock(hmem);
    }
    Relock();
    p_struct = tmp ? Record(pnt) : 0;
    return 1;
}
