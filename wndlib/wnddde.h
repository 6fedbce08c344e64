// The blocks and atoms of a DDE conversation.
#pragma once

#include "win16.h"
#include "wndmem.h"

// A shareable global block (GMEM_DDESHARE) that carries a DDE request to another window.
class DDEMEMORY_CLASS : public GLOBALMEMORY_CLASS {
public:
    // Frees the block held and allocates a new one of size bytes; its contents are not cleared.
    // Nonzero when the block was obtained.
    BOOL Alloc(DWORD size) {
        Free();
        num = size;
        hmem = GlobalAlloc(GMEM_DDESHARE, size);
        if (!hmem) num = 0;
        return hmem != 0;
    }
};

// One global atom, deleted when the object is done with it.
class ATOM_CLASS {
public:
    ATOM atom;

    ATOM_CLASS() : atom(0) {}
    ~ATOM_CLASS() { Delete(); }
    ATOM_CLASS(const ATOM_CLASS&) = delete;
    ATOM_CLASS& operator=(const ATOM_CLASS&) = delete;

    // Deletes the atom held, then adds one for text; returns it (0 when it could not be added).
    ATOM Add(LPCSTR text) {
        Delete();
        atom = GlobalAddAtom(text);
        return atom;
    }
    void Delete() {
        if (atom) {
            GlobalDeleteAtom(atom);
            atom = 0;
        }
    }
    ATOM Getatom() { return atom; }
};
