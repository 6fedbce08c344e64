// The resource table of the process's one instance and the lookups over it.
#include "win16/resources.h"

#include "win16/kernel.h"
#include "user/resource_lookup.h"

namespace {
// Just the pointer is kept, so the table must stay alive while lookups run. While it is null, the
// lookups answer null.
const RESOURCETABLE* registered = nullptr;

// Scans in table order and returns the first match, so an earlier entry hides a later one of the
// same name. The result points into the table itself.
template <typename T>
const T* FindByName(const T* entries, int count, LPCSTR name) {
    if (!entries || !name) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (ResourceNameMatches(entries[i].name, name)) return &entries[i];
    }
    return nullptr;
}
}  // namespace

void RegisterResources(const RESOURCETABLE* table) { registered = table; }

const RESOURCETABLE* GetRegisteredResources() { return registered; }

bool ResourceNameMatches(LPCSTR have, LPCSTR want) {
    if (!have || !want) return false;
    bool have_number = IS_INTRESOURCE(have);
    bool want_number = IS_INTRESOURCE(want);
    // "#12" names the number 12, as the resource compiler reads it.
    auto number_of = [](LPCSTR s, bool is_number) -> long {
        if (is_number) return long(uintptr_t(s));
        if (s[0] != '#') return -1;
        long n = 0;
        for (const char* p = s + 1; *p; ++p) {
            // The size of n is tested before the next digit is added, so a long run of digits
            // gives -1 well before n could overflow.
            if (*p < '0' || *p > '9' || n > 0xFFFF) return -1;
            n = n * 10 + (*p - '0');
        }
        return n;
    };
    // "#12" is read as a number just when the other side is one: it matches MAKEINTRESOURCE(12),
    // but "#12" and "#012" are compared as text and differ.
    if (have_number || want_number) {
        long a = number_of(have, have_number);
        long b = number_of(want, want_number);
        return a >= 0 && a == b;
    }
    return lstrcmpi(have, want) == 0;
}

const MENURESDEF* FindMenuResource(LPCSTR name) {
    return registered ? FindByName(registered->menus, registered->menucount, name) : nullptr;
}

const ACCELRESDEF* FindAcceleratorResource(LPCSTR name) {
    return registered ? FindByName(registered->accelerators, registered->accelcount, name) : nullptr;
}

// A dialog entry wraps its template, so the inner pointer is returned, not the entry as in the
// other named lookups.
const DLGTEMPLATEDEF* FindDialogResource(LPCSTR name) {
    const DIALOGRESDEF* entry = registered ? FindByName(registered->dialogs, registered->dialogcount, name) : nullptr;
    return entry ? entry->dialog : nullptr;
}

const IMAGERESDEF* FindBitmapResource(LPCSTR name) {
    return registered ? FindByName(registered->bitmaps, registered->bitmapcount, name) : nullptr;
}

const IMAGERESDEF* FindIconResource(LPCSTR name) {
    return registered ? FindByName(registered->icons, registered->iconcount, name) : nullptr;
}

LPCSTR FindStringResource(UINT id) {
    if (!registered || !registered->strings) return nullptr;
    for (int i = 0; i < registered->stringcount; ++i) {
        // String ids are plain numbers and need no name matching; the first entry with the id
        // wins.
        if (registered->strings[i].id == id) return registered->strings[i].text;
    }
    return nullptr;
}
