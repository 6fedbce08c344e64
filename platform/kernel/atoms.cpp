// Atoms: one table for the global and the local forms. String atoms lie in 0xC000..0xFFFF and are
// reference counted; names match without regard to case. "#123" and MAKEINTATOM(123) are integer
// atoms, the number itself (1..0xBFFF), neither stored nor counted.
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "win16/kernel.h"

namespace {

const ATOM kFirstStringAtom = 0xC000;
const size_t kMaxAtomName = 255;

struct Entry {
    std::string name;  // empty: the slot is free
    unsigned count = 0;
};

std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

// Whether a name is an integer form (MAKEINTATOM or "#123"); if so *atom is the atom, or 0 for a
// number outside 1..0xBFFF.
bool IntegerAtom(LPCSTR name, ATOM* atom) {
    unsigned long value = 0;
    if (IS_INTRESOURCE(name)) {
        value = reinterpret_cast<uintptr_t>(name);
    } else {
        const char* p = name + 1;
        if (name[0] != '#' || *p < '0' || *p > '9') return false;  // "#name" is an ordinary string
        for (; *p >= '0' && *p <= '9'; ++p) {
            if (value < 0x10000) value = value * 10 + unsigned(*p - '0');
        }
        if (*p != '\0') return false;
    }
    *atom = value != 0 && value < kFirstStringAtom ? ATOM(value) : 0;
    return true;
}

int FindName(const std::string& name) {
    std::vector<Entry>& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].count > 0 && kernel::AnsiEqualNoCase(table[i].name, name)) return int(i);
    }
    return -1;
}

Entry* StringEntry(ATOM atom) {
    if (atom < kFirstStringAtom) return nullptr;
    size_t index = atom - kFirstStringAtom;
    std::vector<Entry>& table = Table();
    return index < table.size() && table[index].count > 0 ? &table[index] : nullptr;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) {
    ATOM integer;
    if (!name) return 0;
    if (IntegerAtom(name, &integer)) return integer;
    std::string text = name;
    if (text.empty() || text.size() > kMaxAtomName) return 0;
    int found = FindName(text);
    std::vector<Entry>& table = Table();
    if (found >= 0) {
        ++table[size_t(found)].count;
        return ATOM(kFirstStringAtom + found);
    }
    size_t index = 0;
    while (index < table.size() && table[index].count > 0) ++index;
    if (index >= size_t(0x10000 - kFirstStringAtom)) return 0;
    if (index == table.size()) table.push_back(Entry{});
    table[index] = Entry{text, 1};
    return ATOM(kFirstStringAtom + index);
}

ATOM GlobalFindAtom(LPCSTR name) {
    ATOM integer;
    if (!name) return 0;
    if (IntegerAtom(name, &integer)) return integer;
    int found = FindName(name);
    return found < 0 ? 0 : ATOM(kFirstStringAtom + found);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom != 0 && atom < kFirstStringAtom) return 0;  // integer atoms are never stored
    Entry* entry = StringEntry(atom);
    if (!entry) return atom;
    if (--entry->count == 0) entry->name.clear();
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string name;
    if (atom != 0 && atom < kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else if (Entry* entry = StringEntry(atom)) {
        name = entry->name;
    } else {
        buffer[0] = '\0';
        return 0;
    }
    lstrcpyn(buffer, name.c_str(), size);
    return UINT(lstrlen(buffer));
}

ATOM AddAtom(LPCSTR name) { return GlobalAddAtom(name); }
ATOM FindAtom(LPCSTR name) { return GlobalFindAtom(name); }
ATOM DeleteAtom(ATOM atom) { return GlobalDeleteAtom(atom); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return GlobalGetAtomName(atom, buffer, size); }
